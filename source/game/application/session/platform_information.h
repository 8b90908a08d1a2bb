#pragma once
// The lines the game application logs at its construction: the operating-system release, the
// processor count and the CPU feature flags.

void LogPlatformInformation();
