/*
 * Reads a start position and a biome out of comma-separated file names and decides which listed
 * paths count as entries of a folder. TestSaveSpawn splits the name, checks and reads its number
 * parts, moves the result and tests it against the world's bounds; at whichever step it refuses,
 * the start passed in comes back unchanged.
 */
#include "game/application/menus/test_save_names.h"

#include "utils/logger/logger.h"
#include "utils/math/world_reach.h"
#include "utils/string/string_utils.h"

#include <algorithm>
#include <climits>
#include <cstdlib>
#include <vector>

namespace {

constexpr const char* kNumberCharacters = "0123456789.+-";
constexpr float kBossOffsetX = 150.0f;
constexpr float kBossOffsetY = -200.0f;
// A start beyond the world's reach would put the player where no chunk can be streamed.
constexpr float kWorldBound = kuvo::math::kWorldReach;

bool IsInsideWorld(const kuvo::math::CVector2<float>& p)
{
    return p.x > -kWorldBound && p.x < kWorldBound && p.y > -kWorldBound && p.y < kWorldBound;
}

bool IsNumberText(const std::string& text)
{
    // Only the characters are checked, so "1-2" passes and WholeNumber then reads 1.
    return !text.empty() && text.find_first_not_of(kNumberCharacters) == std::string::npos;
}

// The leading whole number of the text, held to the int range.
float WholeNumber(const std::string& text)
{
    // Reading stops at the first character after the sign that is no digit: "12.7" gives 12.
    const long long value = std::strtoll(text.c_str(), nullptr, 10);
    return static_cast<float>(std::clamp<long long>(value, INT_MIN, INT_MAX));
}

} // namespace

std::string TestSaveBiome(const std::string& name)
{
    const std::vector<std::string> parts = kuvo::Split(",", name, true);
    return parts.size() >= 3 ? parts[2] : std::string();
}

std::optional<kuvo::math::CVector2<float>>
TestSaveSpawn(const std::string& name, std::optional<kuvo::math::CVector2<float>> current, float spawn_x)
{
    const std::vector<std::string> parts = kuvo::Split(",", name, true);
    if (parts.size() != 5 || !IsNumberText(parts[3]) || !IsNumberText(parts[4])) {
        return current;
    }
    kuvo::math::CVector2<float> spawn(WholeNumber(parts[3]), WholeNumber(parts[4]));
    if (parts[2].find("boss") != std::string::npos) {
        // With the parts "boss_arena", "100" and "300" the start is (250, 100); under a biome
        // without "boss" in it, it is (spawn_x, 300).
        spawn.x += kBossOffsetX;
        spawn.y += kBossOffsetY;
    } else {
        spawn.x = spawn_x;
    }
    if (!IsInsideWorld(spawn)) {
        logger_error << "Test save '" << name << "': the start (" << spawn.x << ", " << spawn.y
                     << ") lies outside the world (" << -static_cast<long long>(kWorldBound) << " to "
                     << static_cast<long long>(kWorldBound) << " cells each way); the start is left as it was\n";
        return current;
    }
    return spawn;
}

std::string TestSaveName(const std::string& path)
{
    const size_t slash = path.find_last_of('/');
    const std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
    return name.substr(0, name.find_last_of('.'));
}

bool IsEntryOfFolder(const std::string& folder, const std::string& path)
{
    // The folder's own path is refused too, as no name would follow it. The folder must end in
    // "/", or the rest would begin with one and be refused.
    if (path.size() <= folder.size() || path.compare(0, folder.size(), folder) != 0) {
        return false;
    }
    const std::string name = path.substr(folder.size());
    return name != "." && name != ".." && name.find_first_of("/\\") == std::string::npos;
}
