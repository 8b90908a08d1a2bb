#pragma once
// Where a test finds the shipped data set and its own folder's fixtures: absolute paths, which the build
// writes into one small source file per test program.

const char* TolvekDataDir();
const char* TolvekTestDataDir();

#define TOLVEK_DATA_DIR TolvekDataDir()
#define TOLVEK_TEST_DATA TolvekTestDataDir()
