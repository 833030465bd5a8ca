#pragma once

#include "SeatClient.h"

#include <memory>
#include <string>

struct zwlr_virtual_pointer_manager_v1;
struct zwlr_virtual_pointer_v1;

// A pointer device of the test's own on a compositor that has none: moves
// and clicks reach whatever surface lies under the cursor, as a mouse's do.
class VirtualPointer {
public:
    // Null, with the reason in *error, when the compositor at socketPath
    // (the socket's full path) cannot be reached or makes no virtual
    // pointers.
    static std::unique_ptr<VirtualPointer> Connect(const std::string& socketPath,
                                                   std::string* error);
    ~VirtualPointer();
    VirtualPointer(const VirtualPointer&) = delete;
    VirtualPointer& operator=(const VirtualPointer&) = delete;

    // Each waits until the compositor has taken the request in; false when
    // the connection failed.
    bool Move(double dx, double dy);
    bool Click();

private:
    VirtualPointer() = default;
    bool Sent();

    SeatClient client;
    zwlr_virtual_pointer_manager_v1* manager = nullptr;
    zwlr_virtual_pointer_v1* pointer = nullptr;
    unsigned time = 0;
};
