/*
 * Reads a shot's word list from left to right and sets down a converter for each complete pair
 * around the link word. Words that are neither a link nor a material are passed over. The list is
 * emptied at the end, however the run went.
 */
#include "component_updators/wands/word_instructions.h"

#include "component_framework/entity_manager_templates.h"
#include "component_framework/entityserializer/entity_loading.h"
#include "components/material_interaction/magic_convert_material_component.h"
#include "grid/cells/cell_factory.h"
#include "grid/cells/serialize_material.h"

namespace {

constexpr const char* kLinkWord = "is";
constexpr const char* kAnyMaterialWord = "all";
constexpr const char* kNoMaterialWord = "empty";

// The id of a material's name, without the log line of an unknown one (-1 then).
int32_t MaterialIdOf(const std::string& name)
{
    const CellFactory* factory = grid::GetMaterialRegistry();
    for (int32_t type = 0; factory && type < factory->GetTypeCount(); ++type) {
        if (factory->GetName(type) == name) {
            return type;
        }
    }
    // Also the answer when there is no material registry.
    return -1;
}

} // namespace

bool IsBaabMaterialWord(const std::string& word)
{
    return word == kNoMaterialWord || word == kAnyMaterialWord || MaterialIdOf(word) >= 0;
}

ZEF::Entity* SpawnMaterialConverter(ZEF::EntityManager& manager, const std::string& from,
                                    const std::string& to, float x, float y)
{
    ZEF::Entity* converter = LoadEntity(kMaterialConverterFile, &manager, kuvo::math::CVector2<float>(x, y));
    auto* convert = converter ? manager.GetFirstComponent<MagicConvertMaterialComponent>(converter) : nullptr;
    if (!convert) {
        return nullptr;
    }
    // The source word is not checked here, so an unknown one would store -1; the instruction
    // runner tests its words first. With "empty" neither source member is touched.
    if (from == kAnyMaterialWord) {
        convert->from_any_material = true;
    } else if (from != kNoMaterialWord) {
        convert->from_material = MaterialIdOf(from);
    }
    // "empty" as the target has no material of its name: the converter's own default stays.
    const int32_t to_id = MaterialIdOf(to);
    if (to_id >= 0) {
        convert->to_material = to_id;
    }
    return converter;
}

void RunBaabInstructions(ZEF::EntityManager& manager, std::vector<std::string>& words, float x, float y)
{
    std::vector<std::string> pending;
    for (size_t i = 0; i < words.size(); ++i) {
        if (words[i] != kLinkWord) {
            if (IsBaabMaterialWord(words[i])) {
                pending.push_back(words[i]);
            }
            continue;
        }
        if (pending.empty() || i + 1 >= words.size() || !IsBaabMaterialWord(words[i + 1])) {
            break;
        }
        // The nearest material before the link is the source: "water oil is lava" converts oil.
        SpawnMaterialConverter(manager, pending.back(), words[i + 1], x, y);
        // Clearing the list and stepping past the target mean a target can't serve as the next
        // source. In "water is lava is gold" the second link finds nothing pending and ends the
        // run.
        pending.clear();
        ++i;
    }
    words.clear();
}
