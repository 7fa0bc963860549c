#pragma once

// SIGINT and SIGTERM, taken as a request to end: the program finishes what
// it is doing (a frame, a row, a snapshot) and ends, with the status a shell
// gives for the signal. A second such signal ends the program at once, as it
// would have ended without this.

// From here on the two signals are noted instead of ending the program.
void noteStopSignals();
// The signal that asked the program to end; 0 while none has.
int stopSignal();
// The exit status for that signal: 128 + its number (130 for SIGINT, 143
// for SIGTERM).
int stopStatus();
