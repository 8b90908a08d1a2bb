#include "game/application/session/program_entry.h"
#include "utils/logger/logger.h"

#include <cstdio>
#include <cstdlib>
#include <exception>
#include <new>

namespace {

// A failure that left the frame: the game's state may be half built, so nothing more runs, and above
// all nothing is saved. The statics' destructors are skipped too: some would write files, and the
// world's would free what the failure may have left inconsistent.
[[noreturn]] void EndAfterFailure(const char* what)
{
    logger_error << "Fatal error, quitting without saving: " << what << "\n";
    std::fflush(nullptr);
    std::_Exit(EXIT_FAILURE);
}

} // namespace

int main(int argc, char** argv)
{
    try {
        return RunProgramEntry(argc, argv);
    } catch (const std::bad_alloc&) {
        EndAfterFailure("out of memory");
    } catch (const std::exception& failure) {
        EndAfterFailure(failure.what());
    } catch (...) {
        EndAfterFailure("unknown exception");
    }
}
