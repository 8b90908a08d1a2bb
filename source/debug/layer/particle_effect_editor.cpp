/*
 * Looks up a material's particle-effect settings and opens them for live editing. The panel opens
 * before the file is written, so a failed write costs only a logged warning and the editing goes
 * on.
 */
#include "debug/layer/particle_effect_editor.h"

#include "debug/layer/debug_layer.h"
#include "grid/cells/cell_data.h"
#include "grid/cells/cell_factory.h"
#include "grid/cells/cosmetic_particle_config.h"
#include "reflection/xml_file.h"
#include "utils/logger/logger.h"

grid::CosmeticParticleConfig* MaterialParticleEffect(const CellFactory& cells, int32_t material)
{
    // Checked before the lookup, so an id from outside the table gives null.
    if (material < 0 || material >= cells.GetTypeCount()) {
        return nullptr;
    }
    const grid::CellData* data = cells.GetCellData(material);
    return data ? data->particle_effect : nullptr;
}

void OpenParticleEffectEditor(DebugLayer& layer, grid::CosmeticParticleConfig& effect)
{
    layer.OpenConfigPanel(&effect);
    if (!SaveXmlFile(effect, kParticleEffectEditorFile, "ParticleEffect", false)) {
        logger_warning << "The particle effect could not be written to " << kParticleEffectEditorFile << "\n";
    }
}
