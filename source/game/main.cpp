#include "game/application/program_entry.h"

#include <exception>

int main(int argc, char** argv)
{
    try {
        return RunProgramEntry(argc, argv);
    } catch (...) {
        return -1;
    }
}
