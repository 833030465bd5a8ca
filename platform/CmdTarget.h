#pragma once

// Something that can be offered a menu or accelerator command by its id.
class CCmdTarget {
public:
    CCmdTarget() = default;
    virtual ~CCmdTarget() = default;
    CCmdTarget(const CCmdTarget&) = delete;
    CCmdTarget& operator=(const CCmdTarget&) = delete;

    // True when the command was taken.
    virtual bool OnCmdMsg(unsigned nID);
};
