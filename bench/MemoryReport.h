#pragma once

// The program's resident memory with the benchmark register open: the real MainWindow started over a copy of the
// database (logging in through the prompter), the register shown, then a few pages, a query and the expired view.
// With onServer, the same over the benchmark register copied to a server of the run's own.
// Prints the figures; returns the process exit code (0 when the resident size stays under the limit).
int memoryReport(bool onServer);
