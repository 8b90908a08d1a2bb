#pragma once
// Crash reports: on a fatal signal the program writes a short report (the build comment, the signal
// and a stack trace) into a file prepared in advance, then dies of the same signal. Nothing is
// installed while a debugger is attached, so the debugger sees the fault itself.

#include <string>

// True when a tracer is attached to the process (/proc/self/status "TracerPid" not 0).
bool IsDebuggerPresent();

// The text that starts every report.
std::string CrashReportComment();

// Installs the handler for SIGSEGV, SIGBUS, SIGFPE, SIGILL and SIGABRT with the report file's path
// (copied now: the handler itself only makes async-signal-safe calls).
void InstallCrashHandler(const std::string& report_path);
