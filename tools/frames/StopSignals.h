#pragma once

// SIGINT and SIGTERM, caught so that a long job can end cleanly instead of
// dying with its file half-written.
void CatchStopSignals();

// The stop signal that arrived since CatchStopSignals, or 0.
int StopSignal();
