#pragma once

#include "PrivateDisplay.h"

#include <gtest/gtest.h>

#include <QApplication>

#include <chrono>
#include <functional>
#include <memory>

// For tests that run Qt in the test process: a private X server, the
// environment the program would see there, and one QApplication on it for
// the whole run. Set up before the first test, so listing tests needs none.
// For Wayland, Qt goes on a compositor in that X server instead.
class QtOnXvfb : public ::testing::Environment {
public:
    QtOnXvfb(int argc, char** argv, DisplayKind kind);
    void SetUp() override;
    void TearDown() override;

    static XScreen& Screen() { return display->Screen(); }
    static DisplayKind Kind() { return display->Kind(); }
    // The whole of what the programs show on: the X screen, or the
    // compositor's output.
    static WindowRect ScreenRect();

private:
    int argc;
    char** argv;
    DisplayKind kind;
    std::unique_ptr<QApplication> application;
    static std::unique_ptr<PrivateDisplay> display;
};

// Lets Qt work until done() holds or timeout passes; done()'s last answer.
bool WaitUntil(const std::function<bool()>& done, std::chrono::milliseconds timeout);
// Lets Qt work for a while.
void Pump(std::chrono::milliseconds duration);
