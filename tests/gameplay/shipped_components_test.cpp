// Every registered component type is in play: a shipped entity carries it (an entity or biome file holds
// its element, or a shipped script adds it) and the game reads it (code outside the component's own
// declaration and registration names it, or a shipped script looks it up). The few types the game's
// code puts on entities itself, and the types no shipped entity uses in play, are listed with the
// reason.
#include "component_framework/component_registry.h"
#include "component_updators/component_registrations.h"
#include "support/test_paths.h"

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <map>
#include <regex>
#include <set>
#include <sstream>
#include <string>

namespace {

// Types that no entity file carries because the game's code gives them to entities it makes.
const std::map<std::string, std::string>& MadeByTheGame()
{
    static const std::map<std::string, std::string> kTypes = {
        {"WorldStateComponent", "the game makes it for the run's world-state entity"},
        {"WormPlayerComponent", "the player's polymorph adds it by name to the worm it becomes"},
        {"AudioListenerComponent", "the camera places the listener itself every frame"},
    };
    return kTypes;
}

// Types with no use in play: no shipped entity carries them, or nothing of the game reads them.
const std::map<std::string, std::string>& Dormant()
{
    static const std::map<std::string, std::string> kTypes = {
        {"DebugFollowMouseComponent", "a developer tool of the debug layer"},
        {"DebugLogMessagesComponent", "a developer tool of the debug layer"},
        {"DebugSpatialVisualizerComponent", "a developer tool of the debug layer"},
        {"CharacterStatsComponent",
         "a run-time stats record that no game code fills or reads; it is never saved"},
        {"PhysicsRagdollComponent",
         "no code hands it bodies to follow: the ragdoll loader makes a death's bodies itself"},
        {"InventoryComponent", "the old inventory's record: the game's inventory is Inventory2Component"},
        {"FogOfWarRemoverComponent", "a record no system reads"},
        {"LocationMarkerComponent", "a marker id that nothing reads, carried by no entity"},
        {"TextLogComponent", "only the inventory reads it, of items that carry it, and no item does"},
        {"PositionSeedComponent", "its system writes where its entity was made, and no entity carries it"},
        {"GodInfoComponent", "the player carries its mana pool and gold, but nothing of the game reads it"},
        {"LiquidDisplacerComponent", "the ward stone carries it, but nothing reads the record"},
        {"NinjaRopeComponent", "the hung rope carries it, but nothing reads the record"},
    };
    return kTypes;
}

std::string ReadWhole(const std::filesystem::path& path)
{
    std::ifstream file(path, std::ios::binary);
    std::ostringstream text;
    text << file.rdbuf();
    return text.str();
}

std::vector<std::filesystem::path> FilesUnder(const std::filesystem::path& root,
                                              const std::set<std::string>& kinds)
{
    std::vector<std::filesystem::path> files;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(root)) {
        if (entry.is_regular_file() && kinds.count(entry.path().extension().string()) != 0) {
            files.push_back(entry.path());
        }
    }
    return files;
}

void AddMatches(const std::string& text, const std::regex& pattern, std::set<std::string>& names)
{
    for (std::sregex_iterator it(text.begin(), text.end(), pattern), end; it != end; ++it) {
        names.insert((*it)[1].str());
    }
}

struct ShippedUse
{
    std::set<std::string> carried;   // an element of an entity or biome file, or a script's added component
    std::set<std::string> looked_up; // a script names the type in a string
};

ShippedUse ShippedData()
{
    const std::regex element("<([A-Za-z0-9_]+Component)[\\s/>]");
    const std::regex added("EntityAddComponent2?\\s*\\([^,]*,\\s*\"([A-Za-z0-9_]+Component)\"");
    const std::regex named("\"([A-Za-z0-9_]+Component)\"");
    ShippedUse use;
    for (const auto& path : FilesUnder(TOLVEK_DATA_DIR, {".xml"})) {
        AddMatches(ReadWhole(path), element, use.carried);
    }
    for (const auto& path : FilesUnder(TOLVEK_DATA_DIR, {".lua"})) {
        const std::string text = ReadWhole(path);
        AddMatches(text, added, use.carried);
        AddMatches(text, named, use.looked_up);
    }
    return use;
}

std::filesystem::path SourceRoot()
{
    return std::filesystem::path(TOLVEK_DATA_DIR).parent_path() / "source";
}

// A source file that only declares or registers components.
bool DeclaresOnly(const std::filesystem::path& path)
{
    const std::string text = path.generic_string();
    return text.find("/source/components/") != std::string::npos ||
           text.find("component_registrations.") != std::string::npos ||
           text.find("system_registrations.") != std::string::npos;
}

// The component types the game's code names outside their declarations, registrations, the line that
// declares their system and the explicit instantiations of templates over them.
std::set<std::string> ReadByTheCode()
{
    const std::regex type("\\b([A-Za-z0-9_]+Component)\\b");
    std::set<std::string> names;
    for (const auto& path : FilesUnder(SourceRoot(), {".cpp", ".h"})) {
        if (DeclaresOnly(path)) {
            continue;
        }
        std::ifstream file(path);
        std::string line;
        while (std::getline(file, line)) {
            if (line.find("ComponentUpdator<") != std::string::npos || line.rfind("template ", 0) == 0) {
                continue;
            }
            AddMatches(line, type, names);
        }
    }
    return names;
}

// The component classes the game declares (a test program registers probe types of its own as well).
std::set<std::string> GameComponentClasses()
{
    std::set<std::string> names;
    for (const auto& path : FilesUnder(SourceRoot() / "components", {".h"})) {
        std::ifstream file(path);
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

TEST(ShippedComponents, EveryRegisteredTypeIsInPlayOrListedWithItsReason)
{
    RegisterGameComponents();
    const ShippedUse shipped = ShippedData();
    const std::set<std::string> code = ReadByTheCode();
    const std::set<std::string> game = GameComponentClasses();
    int registered = 0;
    for (const auto& [name, entry] : ComponentTypeRegistry::Get()) {
        if (game.count(name) == 0) {
            continue;
        }
        ++registered;
        const bool carried = shipped.carried.count(name) != 0;
        const bool read = code.count(name) != 0 || shipped.looked_up.count(name) != 0;
        const bool made = MadeByTheGame().count(name) != 0;
        const bool dormant = Dormant().count(name) != 0;
        const bool in_play = carried && read;
        EXPECT_TRUE(in_play || made || dormant)
            << name << (carried ? " is read by nothing of the game" : " is carried by no shipped entity");
        EXPECT_FALSE(in_play && dormant) << name << " is listed as dormant but is in play";
        EXPECT_FALSE(made && !read) << name << " is listed as made by the game but nothing reads it";
    }
    for (const auto& list : {MadeByTheGame(), Dormant()}) {
        for (const auto& [name, reason] : list) {
            EXPECT_NE(ComponentTypeRegistry::Get().Find(name), nullptr) << name << " (" << reason << ")";
        }
    }
    EXPECT_GT(registered, 100);
}
