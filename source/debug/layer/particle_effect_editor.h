#pragma once
// The material panel's particle-effect editor: Shift and a click on a material's button open that
// material's particle-effect settings in the debug layer's panel, where the sliders edit the live
// settings, and write them once to "temptemp/_particle_effect.xml" (root "ParticleEffect") for the
// developer to copy into the materials file. Main thread only.

#include <cstdint>

class CellFactory;
namespace grid {
class CosmeticParticleConfig;
}
class DebugLayer;

inline constexpr const char* kParticleEffectEditorFile = "temptemp/_particle_effect.xml";

// The particle-effect settings of the material id; null for an id out of range or a material without.
grid::CosmeticParticleConfig* MaterialParticleEffect(const CellFactory& cells, int32_t material);
// Opens the settings in the layer's panel slot and writes their file.
void OpenParticleEffectEditor(DebugLayer& layer, grid::CosmeticParticleConfig& effect);
