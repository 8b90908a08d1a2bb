// Termination requests from outside are only noted, for the frame loop to end as on a window close.

#include "zoru/desktop/quit_signal.h"

#include <csignal>
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

// In a child process, so that the noted request stays out of this one's other tests.
TEST(QuitSignal, TermAndInterruptAreNotedInsteadOfEndingTheProcess)
{
    for (const int signal : {SIGTERM, SIGINT}) {
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            const bool before = zoru::QuitSignalReceived();
            zoru::InstallQuitSignalHandler();
            raise(signal);
            _exit(!before && zoru::QuitSignalReceived() ? 0 : 1);
        }
        int status = 0;
        ASSERT_EQ(waitpid(child, &status, 0), child);
        EXPECT_TRUE(WIFEXITED(status)) << "ended by signal " << signal;
        EXPECT_EQ(WEXITSTATUS(status), 0) << signal;
    }
}
