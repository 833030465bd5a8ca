#pragma once

#include "cgl/GLMotionControl.h"

#include <string>
#include <utility>
#include <vector>

// A motion control that notes every Apply in a shared log and reports its
// own deletion, so tests can see draw order and lifetimes.
class RecordingControl : public CGLMotionControl {
public:
    explicit RecordingControl(std::string name, std::vector<std::string>* log = nullptr,
                              bool* deleted = nullptr)
        : name(std::move(name)), log(log), deleted(deleted)
    {
    }
    ~RecordingControl() override
    {
        if (deleted != nullptr)
            *deleted = true;
    }

    void Apply() override
    {
        if (log != nullptr)
            log->push_back(name);
    }

private:
    std::string name;
    std::vector<std::string>* log;
    bool* deleted;
};
