// Every registered component type is used by the shipped data set: an entity file, a biome file or a
// script names it (as a whole word), unless it is one of the few types that only the engine or the
// developer tools make, each listed with the reason.
#include "component_framework/component_registry.h"
#include "component_updators/component_registrations.h"
#include "support/test_paths.h"

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <map>
#include <set>
#include <sstream>
#include <string>

namespace {

// The types no shipped file names, and why.
const std::map<std::string, std::string>& ToolOnlyComponents()
{
    static const std::map<std::string, std::string> kTypes = {
        {"DebugFollowMouseComponent", "a developer tool of the debug layer"},
        {"DebugLogMessagesComponent", "a developer tool of the debug layer"},
        {"DebugSpatialVisualizerComponent", "a developer tool of the debug layer"},
        {"WorldStateComponent", "the game makes it for the run's world-state entity"},
        {"WormPlayerComponent", "the player's polymorph adds it by name to the worm it becomes"},
        {"AudioListenerComponent", "the camera places the listener itself every frame"},
        {"CharacterStatsComponent",
         "a run-time stats record that no game code fills or reads; it is never saved"},
        {"AIComponent", "its system refreshes timed slots that no other code reads"},
        {"PhysicsRagdollComponent",
         "no code hands it bodies to follow: the ragdoll loader makes a death's bodies itself"},
        {"InventoryComponent", "the old inventory's record: the game's inventory is Inventory2Component"},
        {"GodInfoComponent", "a record no system reads"},
        {"FogOfWarRemoverComponent", "a record no system reads"},
    };
    return kTypes;
}

bool IsShippedText(const std::filesystem::path& path)
{
    const std::string extension = path.extension().string();
    return extension == ".xml" || extension == ".lua" || extension == ".csv" || extension == ".txt";
}

// The words (runs of letters, digits and underscores) of every shipped text file.
std::set<std::string> ShippedWords()
{
    std::set<std::string> words;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(TOLVEK_DATA_DIR)) {
        if (!entry.is_regular_file() || !IsShippedText(entry.path())) {
            continue;
        }
        std::ifstream file(entry.path(), std::ios::binary);
        std::ostringstream text;
        text << file.rdbuf();
        std::string word;
        for (const char c : text.str() + " ") {
            if (std::isalnum(static_cast<unsigned char>(c)) || c == '_') {
                word += c;
            } else if (!word.empty()) {
                words.insert(word);
                word.clear();
            }
        }
    }
    return words;
}

// The component classes the game declares (a test program registers probe types of its own as well).
std::set<std::string> GameComponentClasses()
{
    std::set<std::string> names;
    const std::filesystem::path root =
        std::filesystem::path(TOLVEK_DATA_DIR).parent_path() / "source/components";
    for (const auto& entry : std::filesystem::recursive_directory_iterator(root)) {
        if (entry.path().extension() != ".h") {
            continue;
        }
        std::ifstream file(entry.path());
        std::string line;
        while (std::getline(file, line)) {
            const std::string marker = "class ";
            if (line.rfind(marker, 0) == 0 && line.find("Component") != std::string::npos) {
                const std::string rest = line.substr(marker.size());
                names.insert(rest.substr(0, rest.find_first_of(" :;{")));
            }
        }
    }
    return names;
}

} // namespace

TEST(ShippedComponents, EveryRegisteredTypeIsUsedByTheDataSetOrListedAsToolOnly)
{
    RegisterGameComponents();
    const std::set<std::string> words = ShippedWords();
    const std::set<std::string> game = GameComponentClasses();
    int registered = 0;
    for (const auto& [name, entry] : ComponentTypeRegistry::Get()) {
        if (game.count(name) == 0) {
            continue;
        }
        ++registered;
        const bool listed = ToolOnlyComponents().count(name) != 0;
        const bool used = words.count(name) != 0;
        EXPECT_TRUE(used || listed) << name << " is used by no shipped file";
        EXPECT_FALSE(used && listed) << name << " is listed as tool-only but a shipped file uses it";
    }
    // The list names registered types only.
    for (const auto& [name, reason] : ToolOnlyComponents()) {
        EXPECT_NE(ComponentTypeRegistry::Get().Find(name), nullptr) << name << " (" << reason << ")";
    }
    EXPECT_GT(registered, 100);
}
