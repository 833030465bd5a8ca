#pragma once

#include <QCoreApplication>

#include <chrono>
#include <functional>

// Runs Qt's loop until done says so or timeout passes; whether it did.
inline bool Await(std::chrono::milliseconds timeout, const std::function<bool()>& done)
{
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    while (!done()) {
        if (std::chrono::steady_clock::now() >= deadline)
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    }
    return true;
}

// Runs Qt's loop for span.
inline void Spend(std::chrono::milliseconds span)
{
    Await(span, [] { return false; });
}
