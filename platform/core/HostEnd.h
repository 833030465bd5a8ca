#pragma once

// Why a host's loop ended.
enum class HostEnd {
    // SIGTERM, SIGINT or SIGHUP (a daemon's or a user's stop).
    StopSignal,
    // The window drawn into was destroyed by its owner.
    WindowGone,
    // The user touched the input that was watched.
    Touched,
    // The window system's connection broke.
    ConnectionLost,
    // The wait itself failed.
    WaitFailed,
};
