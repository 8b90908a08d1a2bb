// libFuzzer target for the names of the developer's prepared player files, which come from a folder
// listing (scripts/fuzz-test-save-names.sh builds and runs it; the normal build replays its corpus). The
// input is a file name.
//
// Besides the sanitizers' own checks: a name accepted as an entry of the folder is a plain name that
// cannot leave it, the shown name has no folder, and a start read from a name is finite and within the
// int range (plus the arena offset); a name that is not five parts keeps the start before.

#include "game/application/menus/test_save_names.h"

#include "utils/math/world_reach.h"

#include <climits>
#include <cmath>
#include <cstdint>
#include <string>

namespace {

void Require(bool condition)
{
    if (!condition) {
        __builtin_trap();
    }
}

constexpr char kFolder[] = "_test_saves/";

void CheckEntry(const std::string& name)
{
    if (!IsEntryOfFolder(kFolder, kFolder + name)) {
        return;
    }
    Require(!name.empty() && name != "." && name != "..");
    Require(name.find('/') == std::string::npos && name.find('\\') == std::string::npos);
}

void CheckSpawn(const std::string& name)
{
    const kuvo::math::CVector2<float> before(7.0f, -9.0f);
    const auto spawn = TestSaveSpawn(name, before, 190.0f);
    Require(spawn.has_value());
    Require(std::isfinite(spawn->x) && std::isfinite(spawn->y));
    const float limit = kuvo::math::kWorldReach;
    Require(std::fabs(spawn->x) <= limit && std::fabs(spawn->y) <= limit);
    size_t commas = 0;
    for (char c : name) {
        commas += c == ',' ? 1 : 0;
    }
    if (commas != 4) {
        Require(spawn->x == before.x && spawn->y == before.y);
    }
    Require(!TestSaveSpawn(name, std::nullopt, 190.0f).has_value() || commas == 4);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string name(reinterpret_cast<const char*>(data), size);
    CheckEntry(name);
    CheckSpawn(name);
    Require(TestSaveName(kFolder + name).find('/') == std::string::npos);
    Require(!IsEntryOfFolder(kFolder, "other/" + name));
    return 0;
}
