/*
 * Fills the shared sprite world context with pointers and callbacks into the loaded world and,
 * given a rendering, hooks up its layers and the stain atlas. The callbacks hold references, not
 * copies, so ReleaseSpriteWorld has to run while the world and its rendering still exist. With a
 * null rendering the context is still filled and emptied, but no layer is touched.
 */
#include "game/application/room_wiring/sprite_world_install.h"

#include "audio/material_sounds.h"
#include "component_framework/entity_manager.h"
#include "component_updators/sprites/light_system.h"
#include "component_updators/sprites/virtual_texture.h"
#include "game/application/game_state/game_globals.h"
#include "game/application/room_wiring/game_audio.h"
#include "game/application/view/world_rendering.h"
#include "game/application/world/game_world.h"
#include "game_utils/actionscript/sprite.h"
#include "gameplay_utils/contexts/sprite_world_context.h"
#include "gameplay_utils/sprites/sprite_layers.h"
#include "gameplay_utils/sprites/sprite_render_list.h"
#include "grid/world/grid_world.h"
#include "procedural_utils/biome/biome_terrain.h"
#include "zoru/iplatform.h"

void InstallSpriteWorld(GameWorld& world, WorldRendering* rendering)
{
    SpriteWorldContext& context = GetSpriteWorldContext();
    // Start from an empty context, so that no field of an earlier world survives in one that is
    // not set below.
    context = SpriteWorldContext();
    context.world_sim = &world.GetWorldSim();
    context.world_tree = &world.GetWorldTree();
    context.biome_at = [&world](float x, float y) -> const Biome* {
        return world.GetTerrain().GetBiomeAt(x, y);
    };
    context.path_grid = &world.GetGridWorld().GetPathFindingGrid();
    context.game_time = [] { return GetGameGlobals().game_time; };
    context.fire_sound = [](float x, float y, float weight) {
        if (MaterialSounds* sounds = GetMaterialSounds()) {
            sounds->AddFire(x, y, weight);
        }
    };
    if (rendering) {
        SpriteRenderList& list = rendering->GetRenderList();
        // The callback tells whether a texture is still in use: it is when some entry of the
        // render list has it as the tex3 of a slot. It keeps a reference to the list, so the atlas
        // must not outlive the rendering.
        CreateStainVirtualTexture(zoru::IPlatform::Instance()->GetGraphics(),
                                  [&list](zoru::ITexture* texture) {
                                      for (const SpriteRenderEntry& entry : list.GetEntries()) {
                                          for (const SpriteShaderSlot& slot : entry.slots) {
                                              if (slot.tex3 == texture) {
                                                  return true;
                                              }
                                          }
                                      }
                                      return false;
                                  });
        GetSpriteLayers().emissive = rendering->GetEmissiveLayer();
        GetSpriteLayers().lights = rendering->GetLightLayer();
        AttachLightSprites(GetGlobalEntityManager(), rendering->GetLightLayer());
    }
}

void ReleaseSpriteWorld(WorldRendering* rendering)
{
    if (rendering) {
        // The lights leave their layer while the rendering that owns it is still there to be
        // asked.
        DetachLightSprites(GetGlobalEntityManager(), rendering->GetLightLayer());
        // Sprite components and the particle list own the glowing sprites; the layer must not delete them.
        as::Sprite* emissive = rendering->GetEmissiveLayer();
        while (!emissive->GetChildren().empty()) {
            emissive->RemoveChild(emissive->GetChildren().back());
        }
    }
    // Emptying the context drops the callbacks that refer to the world.
    GetSpriteWorldContext() = SpriteWorldContext();
    FreeStainVirtualTextures();
}
