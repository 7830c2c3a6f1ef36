// SIGTERM and SIGINT end a run cleanly: the handler only notes the signal, and the frame loops,
// the console and the autopilot stop at the next frame boundary, so the process exits through
// its normal path with the store closed.
#pragma once

// Installs the handlers (before SDL starts, so that SDL keeps its own away).
void installStopSignals();
// The signal that asked the run to stop, or 0.
int stopSignal();
