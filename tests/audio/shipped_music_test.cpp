// The music banks of our data set, as the director indexes them.
#include "audio/audio_engine.h"
#include "audio/audio_engine_impl.h"
#include "audio_test_bank.h"

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace {

// Reads the numbered music banks through an engine without a sound device and compares them with
// the biome files. The directory part of each event name is gathered into a set, which must
// contain each directory that a biome asks for. The first track found is then played and rendered
// by hand until its timeline has counted beats and bars. The path here is the parent of the data
// directory, because bank names already begin with "data/".
const std::filesystem::path kRepo = std::filesystem::path(TOLVEK_DATA_DIR).parent_path();

// The music directories that our biome files name.
std::set<std::string> BiomeMusicDirectories()
{
    std::set<std::string> directories;
    // The group captures the text between the quotes; an empty attribute does not match.
    const std::regex attribute("audio_music_2=\"([^\"]+)\"");
    for (const auto& entry : std::filesystem::directory_iterator(kRepo / "data/biome")) {
        std::ifstream file(entry.path());
        std::stringstream text;
        text << file.rdbuf();
        const std::string content = text.str();
        // The iterator points into content, so that string must outlive the loop.
        for (std::sregex_iterator it(content.begin(), content.end(), attribute), end; it != end; ++it) {
            directories.insert((*it)[1]);
        }
    }
    return directories;
}

} // namespace

TEST(ShippedMusic, TheNumberedBanksHoldEveryBiomesTracksWithAGroupAndBeatsAndBarsArrive)
{
    AudioEngineDef def;
    def.root = kRepo.string() + "/";
    def.open_device = false;
    AudioEngine audio(true, def);
    std::set<std::string> directories;
    std::string first_track;
    for (int32_t i = 1; i <= 10; ++i) {
        // Pads to two digits: 1 gives music01.snd, 10 gives music10.snd.
        const std::string bank =
            std::string("data/audio/Desktop/music") + (i < 10 ? "0" : "") + std::to_string(i) + ".snd";
        std::vector<std::string> names;
        audio.GetBankEventNames(bank, names);
        ASSERT_FALSE(names.empty()) << bank;
        for (const std::string& name : names) {
            int32_t group = 0;
            EXPECT_TRUE(audio.GetEventUserPropertyInt(bank, name, "group", group)) << name;
            // The search starts after the six characters of "music/": "music/cave/a" finds the
            // slash at 10, and substr(6, 4) yields "cave".
            const std::size_t slash = name.find('/', 6);
            ASSERT_EQ(name.rfind("music/", 0), 0u) << name;
            directories.insert(name.substr(6, slash - 6));
        }
        if (first_track.empty()) {
            first_track = names.front();
        }
    }
    for (const std::string& directory : BiomeMusicDirectories()) {
        EXPECT_EQ(directories.count(directory), 1u) << "no tracks for the biome music " << directory;
    }

    // Played as the director plays it, through the main music bank's name.
    const int32_t handle = audio.PlayEvent("data/audio/Desktop/music.snd", first_track, AudioPlayParams());
    ASSERT_NE(handle, -1) << first_track;
    audio.Update(1.0f / 60.0f);
    for (int32_t block = 0; block < 141; ++block) { // 141 x 1024 frames: just over 3 s
        // No device pulls the sound, so the test renders it itself.
        audio_test::RenderPeak(*audio.GetImpl(), 1024);
    }
    audio.Update(1.0f / 60.0f);
    audio.Update(1.0f / 60.0f);
    const AudioTimeline* timeline = audio.GetEventTimeline(handle);
    ASSERT_NE(timeline, nullptr);
    EXPECT_GE(timeline->beat_count, 4) << first_track;
    EXPECT_GE(timeline->bar_count, 1) << first_track;
}
