#pragma once
// Termination requests from outside (SIGTERM, SIGINT): the handler only notes the request, and the
// frame loop ends at its next turn as if the window were closed, so the game quits and saves as usual.
// Installed before the window system starts, which then leaves these signals to us.

namespace zoru {

// Replaces the handlers of SIGTERM and SIGINT; again is harmless.
void InstallQuitSignalHandler();
// Whether a termination request came since the handler was installed.
bool QuitSignalReceived();

} // namespace zoru
