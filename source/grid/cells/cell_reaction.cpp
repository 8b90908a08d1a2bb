/*
 * Carries a reaction between its XML element, where materials, direction and entity are names, and
 * the numeric record the grid reacts with. XmlSerialize runs the same member list for reading and
 * writing: it fills the names from the current ids, passes them through the archive, then converts
 * back what it can. Reading leaves the material names in the definition and does not touch the
 * input and output ids. Entity names go through two process-wide converters, which must be
 * installed before the reactions are read.
 */
#include "grid/cells/cell_reaction.h"

#include "grid/cells/cell_factory.h"
#include "grid/cells/material_xml.h"

#include <atomic>
#include <cmath>

namespace {

// Null until SetReactionEntityConverters runs. Each pointer is atomic by itself; the pair is not
// exchanged as one.
std::atomic<EntityIdFromName> gEntityIdFromName{nullptr};
std::atomic<EntityNameFromId> gEntityNameFromId{nullptr};

// The index is the direction id, so this order must match LiesOnSide and the offset tables in
// CheckRequiredReactions.
const char* const kDirectionNames[] = {"top", "bottom", "left", "right"};

template <typename T> void XmlText(kuvo::CXmlArchive* archive, T& value, const std::string& name)
{
    grid::XmlPlainMember(archive, value, name);
}

} // namespace

bool CellReaction::SameAs(const CellReaction& o) const
{
    return fast == o.fast && probability == o.probability && input1 == o.input1 && input2 == o.input2 &&
           input3 == o.input3 && output1 == o.output1 && output2 == o.output2 && output3 == o.output3 &&
           has_input3 == o.has_input3 && req_lifetime == o.req_lifetime && blob_radius1 == o.blob_radius1 &&
           blob_radius2 == o.blob_radius2 &&
           blob_restrict_to_input_material1 == o.blob_restrict_to_input_material1 &&
           blob_restrict_to_input_material2 == o.blob_restrict_to_input_material2 &&
           destroy_horizontally_lonely_pixels == o.destroy_horizontally_lonely_pixels &&
           direction == o.direction && convert_all == o.convert_all && entity == o.entity &&
           explosion == o.explosion && audio_fx_volume_1 == o.audio_fx_volume_1;
}

void SetReactionEntityConverters(EntityIdFromName from_name, EntityNameFromId to_name)
{
    gEntityIdFromName = from_name;
    gEntityNameFromId = to_name;
}

std::string ReactionDirectionName(int32_t direction)
{
    return (direction >= 0 && direction <= 3) ? kDirectionNames[direction] : "none";
}

int32_t ReactionDirectionFromName(const std::string& name)
{
    for (int32_t i = 0; i < 4; ++i) {
        if (name == kDirectionNames[i]) {
            return i;
        }
    }
    // "none" and any other text, including a different letter case, mean no direction.
    return -1;
}

void CellReactionDef::XmlSerialize(kuvo::CXmlArchive* archive, CellFactory* factory)
{
    CellReaction& r = reaction;
    XmlText(archive, r.fast, "fast_reaction");
    const auto name_of = [factory](int32_t id) {
        return factory ? factory->GetName(id) : std::string("unknown");
    };
    inputs = {name_of(r.input1), name_of(r.input2), name_of(r.input3), name_of(r.cosmetic_particle)};
    outputs = {name_of(r.output1), name_of(r.output2), name_of(r.output3)};
    // An unset optional material must be empty text: a leftover "unknown" for the third input
    // would set has_input3 further down.
    for (std::string* optional : {&inputs[kInput3], &inputs[kCosmetic], &outputs[2]}) {
        if (*optional == "unknown") {
            optional->clear();
        }
    }
    // The element holds percent, the record hundredths of it: 2550 is written as 25.5, and 12.345
    // is read as 1234 because the rest is cut off.
    float percent = static_cast<float>(r.probability) / 100.0f;
    XmlText(archive, percent, "probability");
    if (archive->IsReading()) {
        r.probability = static_cast<int32_t>(std::trunc(percent * 100.0f));
    }
    XmlText(archive, inputs[kInput1], "input_cell1");
    XmlText(archive, inputs[kInput2], "input_cell2");
    XmlText(archive, inputs[kInput3], "input_cell3");
    XmlText(archive, outputs[0], "output_cell1");
    XmlText(archive, outputs[1], "output_cell2");
    XmlText(archive, outputs[2], "output_cell3");
    XmlText(archive, inputs[kCosmetic], "cosmetic_particle");
    XmlText(archive, r.req_lifetime, "req_lifetime");
    XmlText(archive, r.blob_radius1, "blob_radius1");
    XmlText(archive, r.blob_radius2, "blob_radius2");
    XmlText(archive, r.blob_restrict_to_input_material1, "blob_restrict_to_input_material1");
    XmlText(archive, r.blob_restrict_to_input_material2, "blob_restrict_to_input_material2");
    XmlText(archive, r.destroy_horizontally_lonely_pixels, "destroy_horizontally_lonely_pixels");
    std::string direction = ReactionDirectionName(r.direction);
    XmlText(archive, direction, "direction");
    // Runs when writing too, where ids 0 to 3 come back unchanged and any other id becomes -1.
    r.direction = ReactionDirectionFromName(direction);
    XmlText(archive, r.convert_all, "convert_all");
    if (archive->IsWriting() && gEntityNameFromId.load()) {
        entity_file = gEntityNameFromId.load()(r.entity);
    }
    XmlText(archive, entity_file, "entity");
    // The file name stays in entity_file even when no converter is installed and the id becomes 0.
    if (archive->IsReading()) {
        const EntityIdFromName from_name = gEntityIdFromName;
        r.entity = (entity_file.empty() || !from_name) ? 0 : from_name(entity_file);
    }
    // The flag is only raised here, not cleared, so a definition used for a second read keeps it.
    if (!inputs[kInput3].empty()) {
        r.has_input3 = true;
    }
    grid::XmlExplosion(archive, VoidPtr(&r.explosion), "ExplosionConfig");
    XmlText(archive, r.audio_fx_volume_1, "audio_fx_volume_1");
}
