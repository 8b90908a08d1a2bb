/*
 * Checks the text side of bank loading: how a requested name becomes a bank file, which paths
 * count as inside the audio folder, and how a bank's text turns into buses and events or into an
 * error. The tests write no files, so names and texts are given as literals. Tables of input and
 * expected answer are run in loops that print the failing input.
 */
#include "audio/bank_manifest.h"
#include "audio/bank_paths.h"

#include <gtest/gtest.h>

namespace {

TEST(BankPaths, BankFileIsTheNameCutAtItsLastDotWithBankAppended)
{
    // The last dot is searched for in the whole path, not in the file name.
    // "data/audio.v2/Desktop/ui" is therefore cut inside a folder name and gives
    // "data/audio.bank", while "Master Bank.strings.bank" loses ".bank" and gets it back.
    const std::pair<const char*, const char*> cases[] = {
        {"data/audio/Desktop/ui.snd", "data/audio/Desktop/ui.bank"},
        {"data/audio/Desktop/ui.bank", "data/audio/Desktop/ui.bank"},
        {"data/audio/Desktop/ui", "data/audio/Desktop/ui.bank"},
        {"data/audio.v2/Desktop/ui", "data/audio.bank"},
        {"data/audio/Desktop/Master Bank.strings.bank", "data/audio/Desktop/Master Bank.strings.bank"},
    };
    for (const auto& [name, file] : cases) {
        EXPECT_EQ(BankFileFromName(name), file) << name;
    }
}

TEST(BankPaths, OnlyPathsInsideTheAudioFolderAreOpened)
{
    // A path is judged part by part: "..", ".", an empty part, a backslash or a missing file name
    // each refuse it, even where the path starts with the right folder.
    const std::pair<const char*, bool> cases[] = {
        {"data/audio/Desktop/ui.bank", true},
        {"data/audio/Desktop/music/x.wav", true},
        {"data/audio/Desktop/../../config.bank", false},
        {"data/audio/Desktop/a/../../b.bank", false},
        {"data/audio/Desktop/./ui.bank", false},
        {"data/audio/Desktop//ui.bank", false},
        {"data/audio/Desktop/", false},
        {"/etc/passwd", false},
        {"data/audio/Desktop\\..\\x.bank", false},
        {"data/audio/ui.bank", false},
    };
    for (const auto& [path, inside] : cases) {
        EXPECT_EQ(IsInAudioFolder(path), inside) << path;
    }
    // A sound is named relative to the folder of its bank; a name that climbs out of that folder
    // yields no path.
    EXPECT_EQ(ResolveBankSound("data/audio/Desktop/ui.bank", "ui/click.wav"),
              "data/audio/Desktop/ui/click.wav");
    EXPECT_EQ(ResolveBankSound("data/audio/Desktop/ui.bank", "../../secret.wav"), "");
}

TEST(BankManifest, ReadsBusesEventsAndTheirItems)
{
    BankManifest bank;
    std::string error;
    // The comment line before the header and the one after the sound's name are both skipped, so
    // "music/a.wav" must come out without trailing spaces.
    ASSERT_TRUE(ParseBankManifest(
        "# a bank\ntolvek-bank 1\nbus bus:/game_sfx bus:/ambience+reverb\n"
        "event music/coalmine/01\n  sound music/a.wav  # the track\n  loop 1\n"
        "  spatial 0\n  distance 8 200\n  property group 3\n  marker end_fast 1200\n"
        "  tempo 96 3\n  parameter energy volume 0.5\nend\nevent fx/snap\n  snapshot\nend\n",
        bank, error))
        << error;
    ASSERT_EQ(bank.buses.size(), 1u);
    EXPECT_EQ(bank.buses[0].parent, "bus:/ambience+reverb");
    ASSERT_EQ(bank.events.size(), 2u);
    const BankEventDef& track = bank.events[0];
    EXPECT_EQ(track.path, "music/coalmine/01");
    EXPECT_EQ(track.sound, "music/a.wav");
    EXPECT_TRUE(track.loop);
    EXPECT_FALSE(track.spatial);
    EXPECT_EQ(track.max_distance, 200.0f);
    ASSERT_EQ(track.properties.size(), 1u);
    EXPECT_EQ(track.properties[0].value, 3.0f);
    ASSERT_EQ(track.markers.size(), 1u);
    EXPECT_EQ(track.markers[0].ms, 1200.0f);
    EXPECT_EQ(track.beats_per_bar, 3);
    ASSERT_EQ(track.parameters.size(), 1u);
    EXPECT_EQ(track.parameters[0].effect, ParameterEffect::Volume);
    // A snapshot event is accepted without a sound.
    EXPECT_TRUE(bank.events[1].snapshot);
}

TEST(BankManifest, RefusesDamagedBanksNamingTheLine)
{
    // Lines are counted from 1. An absent header or "end" shows only when the text runs out, so
    // those two messages carry no line number.
    const std::pair<const char*, const char*> cases[] = {
        {"", "no \"tolvek-bank 1\" line"},
        {"tolvek-bank 2\n", "line 1: expected \"tolvek-bank 1\""},
        {"tolvek-bank 1\nevent a\n", "event without \"end\""},
        {"tolvek-bank 1\nevent a\n  loop yes\nend\n", "line 3: bad flag"},
        {"tolvek-bank 1\nevent a\n  distance 10 5\nend\n", "line 3: bad distance"},
        {"tolvek-bank 1\nevent a\n  tempo 0 4\nend\n", "line 3: bad tempo"},
        {"tolvek-bank 1\nevent a\n  volume nan\nend\n", "line 3: bad volume"},
        {"tolvek-bank 1\nbus music\n", "line 2: bad bus"},
        {"tolvek-bank 1\nend\n", "line 2: unknown statement \"end\""},
        {"tolvek-bank 1\nevent a\n  parameter x loud 1\nend\n", "line 3: bad parameter"},
    };
    for (const auto& [text, expected] : cases) {
        BankManifest bank;
        std::string error;
        EXPECT_FALSE(ParseBankManifest(text, bank, error)) << text;
        EXPECT_EQ(error, expected) << text;
        // Several of these texts fail inside an event already begun; the half-read event must not
        // be left in the bank.
        EXPECT_TRUE(bank.events.empty());
    }
}

} // namespace
