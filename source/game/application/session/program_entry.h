#pragma once
// The program's main sequence: the command line, the path roots, the tool modes, the configuration
// read (and written back at the end), the overriding options, and the application run on the platform.

// Returns the program's exit code: 0 on every normal path; 1 when a tool mode failed or measured
// nothing, or an application that is not built was asked for.
int RunProgramEntry(int argc, char** argv);
