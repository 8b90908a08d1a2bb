#pragma once
// Where a test finds the shipped data set and its own folder's fixtures. The paths are absolute and
// differ between checkouts, so the build writes them into one small source file per test program
// instead of every file's compile line: the other files then compile alike in every checkout, and a
// compiler cache can share them.

const char* TolvekDataDir();
const char* TolvekTestDataDir();

#define TOLVEK_DATA_DIR TolvekDataDir()
#define TOLVEK_TEST_DATA TolvekTestDataDir()
