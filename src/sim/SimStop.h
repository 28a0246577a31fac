#pragma once
// How lum-meter-sim is told to stop (SimStop_posix.cpp, SimStop_win.cpp): an interrupt, a
// termination or a hang-up on Linux, Ctrl+C, Ctrl+Break or the console closing on Windows.

// Holds the stop requests for WaitForSimStop; called before any thread starts, so that none of
// them takes a request meant for the main thread.
void HoldSimStopRequests();
// Waits for a stop request; its signal number, or the console event's.
int WaitForSimStop();
