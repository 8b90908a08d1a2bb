#include "zoru/desktop/quit_signal.h"

#include <csignal>

namespace zoru {

namespace {

volatile std::sig_atomic_t gQuitRequested = 0;

void OnQuitSignal(int /*signal*/)
{
    gQuitRequested = 1;
}

} // namespace

void InstallQuitSignalHandler()
{
    struct sigaction action = {};
    action.sa_handler = OnQuitSignal;
    sigemptyset(&action.sa_mask);
    // Interrupted reads and waits go on; the loop looks at the flag once a frame.
    action.sa_flags = SA_RESTART;
    sigaction(SIGTERM, &action, nullptr);
    sigaction(SIGINT, &action, nullptr);
}

bool QuitSignalReceived()
{
    return gQuitRequested != 0;
}

} // namespace zoru
