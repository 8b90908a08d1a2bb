// Every switch of the three debug records is read somewhere in the game, apart from those the records
// keep for their sliders and files only. A switch that nothing reads looks like it works and does
// nothing.
#include <algorithm>
#include <cctype>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace {

// The members only the reflection operations (sliders, the settings file, get and set by name) use.
const std::set<std::string> kReflectionOnly = {"DEBUG_RAGDOLL_EXTRA_FORCE",
                                               "mCameraDisableCameraShake",
                                               "mAudioPerformanceDebug",
                                               "mRecordingCameraStartX",
                                               "mRecordingCameraStartY",
                                               "airflow_lo_time",
                                               "airflow_lo_scale",
                                               "airflow_lo_force",
                                               "airflow_hi_time",
                                               "airflow_hi_scale",
                                               "airflow_hi_force",
                                               "mDebugKeysEnabled",
                                               "draw_wang_colors",
                                               "mWangMapScale",
                                               "physics_impulse_limit",
                                               "physics_multiplier",
                                               "physics_pos_x",
                                               "physics_pos_y",
                                               "physics_throw_str",
                                               "physics_damage_frames",
                                               "physics_damage_coeff",
                                               "player_flying_frames",
                                               "mDoingVideoCapture",
                                               "DISABLE_ANIMAL_AI"};

// The whole file as one string, byte for byte because of the binary mode. A file that can't be
// opened gives an empty string, not an error, so the callers must notice missing text themselves.
std::string ReadText(const std::filesystem::path& path)
{
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// Picks the second argument out of each X(type, name, ...) entry, so "X(bool, mGuiDisabled, ..."
// gives mGuiDisabled. Only the four listed types match, with one space after the comma: a member
// of a new type stays out of the check until its type joins the pattern.
std::vector<std::string> DebugRecordMembers(const std::string& header)
{
    std::vector<std::string> members;
    const std::regex member(R"(X\((?:bool|float|int|std::vector<std::string>), (\w+),)");
    for (auto it = std::sregex_iterator(header.begin(), header.end(), member); it != std::sregex_iterator();
         ++it) {
        members.push_back((*it)[1]);
    }
    return members;
}

// Every name made of letters, digits and underscores in the text.
void AddIdentifiers(const std::string& text, std::set<std::string>& out)
{
    // The word being built. "a->mGuiDisabled = 1" adds a, mGuiDisabled and 1. Names match whole,
    // so a longer name that contains a member's name doesn't count as that member.
    std::string word;
    for (const char c : text) {
        // The cast matters: std::isalnum is undefined for a negative char, which a byte above 127
        // can be.
        if (std::isalnum(static_cast<unsigned char>(c)) || c == '_') {
            word += c;
        } else if (!word.empty()) {
            out.insert(word);
            word.clear();
        }
    }
    // A text that ends inside a word has no separator after it to store that word.
    if (!word.empty()) {
        out.insert(word);
    }
}

TEST(DebugSettingsReaders, EverySwitchOfTheDebugRecordsHasAReaderOrIsForTheSlidersOnly)
{
    const std::filesystem::path root(TOLVEK_CHECKOUT);
    const std::vector<std::string> members =
        DebugRecordMembers(ReadText(root / "source/debug/debug_settings.h"));
    // Guards against a check that passes on nothing: an unreadable header or a changed table
    // layout would leave the list empty and the loop below idle. The three records hold 27 + 6 +
    // 39 = 72 members.
    ASSERT_GT(members.size(), 60u);
    std::set<std::string> identifiers;
    for (const char* folder : {"source", "zoru/source"}) {
        for (const auto& entry : std::filesystem::recursive_directory_iterator(root / folder)) {
            const std::string name = entry.path().filename().string();
            const std::string extension = entry.path().extension().string();
            // The records' own files name each member, so they can't count as readers. The dot is
            // part of the prefix: debug_settings.cpp is skipped, while a file called
            // debug_settings_panel.cpp would be scanned.
            if (!entry.is_regular_file() || (extension != ".cpp" && extension != ".h") ||
                name.rfind("debug_settings.", 0) == 0) {
                continue;
            }
            AddIdentifiers(ReadText(entry.path()), identifiers);
        }
    }
    for (const std::string& member : members) {
        const bool read = identifiers.count(member) != 0;
        // The list is held to both ways: a listed member must have no reader and an unlisted one
        // must have one, so the list can't go stale in silence.
        if (kReflectionOnly.count(member) != 0) {
            EXPECT_FALSE(read) << member << " has a reader now: take it off the sliders-only list";
        } else {
            EXPECT_TRUE(read) << member << " is read by nothing";
        }
    }
    // The loop above walks the members only, so a misspelt or removed name in the list would go
    // unnoticed without this.
    for (const std::string& name : kReflectionOnly) {
        EXPECT_NE(std::find(members.begin(), members.end(), name), members.end()) << name << " is no member";
    }
}

} // namespace
