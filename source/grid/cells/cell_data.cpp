/*
 * Reads and writes a material with its graphics and edge rules. Each XmlSerialize first lets its
 * record base handle the reflected members, then visits the members of other types. CellData then
 * settles values that depend on several members, which is why those rules come after all the
 * visits.
 */
#include "grid/cells/cell_data.h"

#include "utils/logger/logger.h"

// The records' reflected operations, compiled here once.
namespace grid {
KUVO_DEFINE_REFLECTED_RECORD(EdgeGraphicsImage);
KUVO_DEFINE_REFLECTED_RECORD(EdgeGraphicsRecord);
KUVO_DEFINE_REFLECTED_RECORD(CellGraphicsRecord);
KUVO_DEFINE_REFLECTED_RECORD(CellDataRecord);
} // namespace grid

namespace grid {

namespace {

// A marker colour of world-generation images, as written in the document.
constexpr uint32_t kReservedWangColorText = 0xFFC0FFEEu;

} // namespace

void EdgeGraphics::XmlSerialize(kuvo::CXmlArchive* archive)
{
    EdgeGraphicsRecord::XmlSerialize(archive);
    XmlEdgeStyle(archive, VoidPtr(&type), "type");
    XmlEdgeImages(archive, VoidPtr(&images), "images");
}

void CellGraphics::XmlSerialize(kuvo::CXmlArchive* archive)
{
    CellGraphicsRecord::XmlSerialize(archive);
    XmlEdges(archive, VoidPtr(&edges), "edges");
}

void CellData::XmlSerialize(kuvo::CXmlArchive* archive)
{
    const bool reading = archive->IsReading();
    // Asked before the visit, because afterwards an explicit false and an absent attribute both
    // leave the member false.
    const bool has_conductivity = reading && archive->GetNode()->HasAttribute("electrical_conductivity");
    CellDataRecord::XmlSerialize(archive);
    XmlGraphics(archive, VoidPtr(&graphics), "graphics");
    XmlExplosion(archive, VoidPtr(&explosion), "explosion");
    XmlMaterialAudio(archive, VoidPtr(&audio_materialaudio_type), "audio_materialaudio_type");
    XmlBreakAudio(archive, VoidPtr(&audio_materialbreakaudio_type), "audio_materialbreakaudio_type");
    XmlParticleEffect(archive, VoidPtr(&particle_effect), "particle_effect");
    if (SwapRedBlue(wang_color) == kReservedWangColorText) {
        logger_error
            << "materials.xml error - please don't use the color 0xFFC0FFEE, because it has a special "
               "meaning in the wang map. Thank you. Was used in: "
            << name << "\n";
    }
    // An autoignition_temperature of 30 gives a chance of 70; the default of 100 gives 0. This
    // runs when writing too.
    ignition_chance = 100 - autoignition_temperature;
    if (!reading) {
        return;
    }
    if (ui_name.empty()) {
        ui_name = name;
    }
    // A record that started as a copy of another already has that one's colour here, so its own
    // wang_color is used only if the copied colour was 0.
    if (graphics.color == 0) {
        graphics.color = wang_color;
    }
    // A non-powder liquid conducts unless its own attribute says otherwise.
    if (!has_conductivity && cell_type == kCellTypeLiquid && !liquid_sand) {
        electrical_conductivity = true;
    }
}

void CellData::DeleteOwnedSettings()
{
    // Copying a record copies these pointers, not the settings, so just one of the copies may
    // delete them. Clearing them makes a second call on the same record harmless.
    delete explosion;
    explosion = nullptr;
    delete particle_effect;
    particle_effect = nullptr;
}

} // namespace grid
