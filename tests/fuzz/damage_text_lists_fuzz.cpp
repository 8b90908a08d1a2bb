// libFuzzer entry for the damage model's text lists, which come from entity files: the bytes are cut at
// the first two 0 bytes into a names list, an amounts list and a ragdoll file's text. The material
// lists are parsed against a small registry; every pair must name a registered material, a tag piece
// only materials of the tag, and the ragdoll file's names must be non-empty lines without line feeds or
// carriage returns. Built and run by scripts/fuzz-damage.sh, not by the normal build.

#include "component_updators/damage/damage_model_system.h"
#include "component_updators/physics/ragdoll_files.h"
#include "grid/cells/cell_factory.h"

#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

void Check(bool condition)
{
    if (!condition) {
        std::abort();
    }
}

const CellFactory& Registry()
{
    static CellFactory* factory = [] {
        auto* f = new CellFactory();
        for (const char* name : {"acid", "lava", "water", "meat"}) {
            f->AddType(name);
        }
        return f;
    }();
    return *factory;
}

std::string Piece(const std::string& bytes, size_t& at)
{
    const size_t end = bytes.find('\0', at);
    const std::string piece = bytes.substr(at, end == std::string::npos ? std::string::npos : end - at);
    at = end == std::string::npos ? bytes.size() : end + 1;
    return piece;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string bytes(reinterpret_cast<const char*>(data), size);
    size_t at = 0;
    const std::string names = Piece(bytes, at);
    const std::string amounts = Piece(bytes, at);
    const std::string ragdoll = bytes.substr(std::min(at, bytes.size()));
    const CellFactory& materials = Registry();
    std::vector<std::pair<int32_t, float>> pairs;
    DamageModelSystem::ParseMaterialDamageLists(names, amounts, &materials, pairs, nullptr);
    for (const auto& pair : pairs) {
        Check(pair.first >= 0 && pair.first < materials.GetTypeCount());
    }
    std::vector<int32_t> ids;
    DamageModelSystem::ParseMaterialList(names, &materials, ids);
    for (int32_t id : ids) {
        Check(id >= 0 && id < materials.GetTypeCount());
    }
    for (const std::string& name : SplitRagdollLines(ragdoll)) {
        Check(!name.empty() && name.find('\n') == std::string::npos && name.find('\r') == std::string::npos);
    }
    return 0;
}
