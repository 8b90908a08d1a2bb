#pragma once
// CellReaction: one reaction between materials. While the document is read a reaction carries the
// material names (CellReactionDef); the registered copy holds type ids only.

#include "grid/cells/config_explosion.h"
#include "reflection/xml_archive.h"

#include <array>
#include <cstdint>
#include <string>

class CellFactory;

struct CellReaction
{
    bool fast = false;
    int32_t probability = 0; // hundredths of a percent
    int32_t input1 = -1;
    int32_t input2 = -1;
    int32_t output1 = -1;
    int32_t output2 = -1;
    bool has_input3 = false;
    int32_t input3 = -1;
    int32_t output3 = -1;
    int32_t cosmetic_particle = -1;
    int32_t req_lifetime = 0;
    uint8_t blob_radius1 = 0;
    uint8_t blob_radius2 = 0;
    bool blob_restrict_to_input_material1 = true;
    bool blob_restrict_to_input_material2 = true;
    bool destroy_horizontally_lonely_pixels = false;
    bool convert_all = false;
    int32_t entity = 0;                   // entity type id, 0 = none
    int32_t direction = -1;               // -1 none, 0 top, 1 bottom, 2 left, 3 right
    ConfigExplosion* explosion = nullptr; // shared by every reaction made from one element
    float audio_fx_volume_1 = 0.0f;

    // Every member but the cosmetic particle; explosions compare by pointer.
    bool SameAs(const CellReaction& other) const;
};

// A reaction as the document names it.
struct CellReactionDef
{
    enum InputName { kInput1, kInput2, kInput3, kCosmetic };

    CellReaction reaction;
    std::array<std::string, 4> inputs;  // input_cell1, input_cell2, input_cell3, cosmetic_particle
    std::array<std::string, 3> outputs; // output_cell1..3
    std::string entity_file;

    // Reads or writes one Reaction or ReqReaction element; names convert through the factory.
    void XmlSerialize(kuvo::CXmlArchive* archive, CellFactory* factory);
};

// Entity file names of reactions to entity type ids and back; the entity framework installs them.
// Without them a reaction's entity stays 0 and its file name is kept only in the definition.
using EntityIdFromName = int32_t (*)(const std::string& file_name);
using EntityNameFromId = std::string (*)(int32_t id);
void SetReactionEntityConverters(EntityIdFromName from_name, EntityNameFromId to_name);

std::string ReactionDirectionName(int32_t direction);
int32_t ReactionDirectionFromName(const std::string& name);
