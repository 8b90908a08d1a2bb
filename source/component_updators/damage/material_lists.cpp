// The material texts of a damage model turned into material ids: damaging materials with their amounts
// (a "[tag]" piece stands for every material carrying the tag), and the materials that report contact.

#include "component_framework/entity.h"
#include "component_framework/entityserializer/entity_template.h"
#include "component_updators/damage/damage_model_system.h"
#include "grid/cells/cell_data.h"
#include "grid/cells/cell_factory.h"
#include "utils/logger/logger.h"
#include "utils/string/string_cast.h"
#include "utils/string/string_utils.h"

namespace {

// The amount for a material whose position lies beyond the end of the amounts list.
constexpr float kMissingAmount = 0.03f;

std::string EntityFileName(ZEF::Entity* entity)
{
    if (!entity) {
        return "";
    }
    // Only the last part of the path is kept, for the warning text: "data/a/b.xml" gives "b.xml".
    const std::string path = GetEntityFileNameOfTypeId(entity->mEntityTypeId);
    const size_t slash = path.find_last_of("/\\");
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

float AmountAt(const std::vector<std::string>& amounts, size_t index, const std::string& piece,
               ZEF::Entity* entity)
{
    if (index < amounts.size()) {
        return kuvo::CastFromString<float>(amounts[index], 0.0f);
    }
    logger << "Warning, couldn't find damage for material: " << piece << " - " << EntityFileName(entity)
           << "\n";
    return kMissingAmount;
}

} // namespace

// Appends to out without clearing it. A material that is named directly and also carries a listed
// tag gets one entry for each.
void DamageModelSystem::ParseMaterialDamageLists(const std::string& names, const std::string& amounts,
                                                 const CellFactory* materials,
                                                 std::vector<std::pair<int32_t, float>>& out,
                                                 ZEF::Entity* entity)
{
    if (!materials) {
        return;
    }
    const std::vector<std::string> name_pieces = kuvo::Split(",", names);
    const std::vector<std::string> amount_pieces = kuvo::Split(",", amounts);
    for (size_t i = 0; i < name_pieces.size(); ++i) {
        const std::string name = TrimString(name_pieces[i]);
        // A blank piece is skipped, but i still counts it, so names and amounts stay paired by
        // position: in "lava, ,acid" with "0.1,0.2,0.3" acid takes 0.3.
        if (name.empty()) {
            continue;
        }
        if (name[0] == '[') {
            // The tag is looked up with its brackets and in its written case. All its materials
            // share the amount at the tag's own position; a tag without materials adds nothing and
            // gives no warning.
            for (const int32_t id : materials->GetMaterialsWithTag(name)) {
                out.emplace_back(id, AmountAt(amount_pieces, i, name_pieces[i], entity));
            }
            continue;
        }
        const int32_t id = materials->GetType(kuvo::StringLower(name));
        // An unknown name has a negative id and is dropped without a message.
        if (id >= 0) {
            out.emplace_back(id, AmountAt(amount_pieces, i, name_pieces[i], entity));
        }
    }
}

void DamageModelSystem::ParseMaterialList(const std::string& names, const CellFactory* materials,
                                          std::vector<int32_t>& out)
{
    if (!materials) {
        return;
    }
    // Pieces in brackets get no special treatment here: each piece is looked up as one lowercased
    // material name. Order and duplicates are kept, and out is not cleared.
    for (const std::string& piece : kuvo::Split(",", names)) {
        const std::string name = kuvo::StringLower(TrimString(piece));
        if (name.empty()) {
            continue;
        }
        const int32_t id = materials->GetType(name);
        if (id >= 0) {
            out.push_back(id);
        }
    }
}
