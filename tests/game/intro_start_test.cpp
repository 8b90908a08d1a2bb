// Whether the hand-over of a loaded world starts the intro: a new world plays it once, a continued one
// never, and the debug tunable plays it again in every new world.

#include "game/application/saves/entity_saves.h"
#include "game/application/start/intro_sequence.h"
#include "game/application/start/intro_world.h"
#include "persistence/magic_numbers.h"
#include "persistence/persistent_flags.h"
#include "support/scratch_working_folder.h"

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <string>

namespace {

TEST(IntroStart, ANewWorldPlaysTheIntroUnlessPlayedBeforeAndTheTunablePlaysItAgain)
{
    struct Case
    {
        const char* name;
        bool continued;
        bool played;
        bool play_always;
        bool starts;
    };
    const Case cases[] = {
        {"a first world", false, false, false, true},
        {"a new world after the intro played", false, true, false, false},
        {"the same with the tunable", false, true, true, true},
        {"a continued world", true, false, false, false},
        {"a continued world with the tunable", true, true, true, false},
    };
    // All rows share this scratch folder, so the save file is the one thing on disk that tells a
    // continued world from a new one.
    ScratchWorkingFolder folder("intro_start");
    const std::filesystem::path state = folder.Files().GetFullPath(kWorldStateSaveFile);
    std::filesystem::create_directories(state.parent_path());
    const bool kept = DEBUG_INTRO_PLAY_ALWAYS;
    int row = 0;
    for (const Case& c : cases) {
        // Clears what an earlier continued row wrote, so rows can be reordered; removing a file
        // that isn't there is no error.
        std::filesystem::remove(state);
        if (c.continued) {
            // The temporary stream closes at the end of this statement, so the file is complete
            // before the start call.
            std::ofstream(state) << "saved";
        }
        // Names run from intro_start_0 to intro_start_4, keeping the flag added in row 1 away from
        // row 3.
        PersistentFlagManager flags("intro_start_" + std::to_string(row++));
        if (c.played) {
            flags.AddFlag("intro_has_played");
        }
        DEBUG_INTRO_PLAY_ALWAYS = c.play_always;
        StartIntroIfNewGame(&flags);
        EXPECT_EQ(IsIntroSequenceRunning(), c.starts) << c.name;
        // The running state outlives the loop body: left on from row 0, it would fail row 1, which
        // expects no intro.
        EndIntro();
    }
    // EXPECT_EQ doesn't leave the test on a mismatch, so this global is put back for later tests.
    DEBUG_INTRO_PLAY_ALWAYS = kept;
}

} // namespace
