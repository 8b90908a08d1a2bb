/*
 * When a component is added, its fields and its entity's position are copied into a scene record,
 * which goes to the procedural terrain of the current grid world. The component is only read, and
 * no state is kept here.
 */
#include "component_updators/world_props/pixel_scene_system.h"

#include "component_framework/entity.h"
#include "gameplay_utils/contexts/physics_context.h"
#include "grid/world/grid_world.h"
#include "procedural_utils/biome/biome_terrain.h"
#include "procedural_utils/pixel_scenes/pixel_scene.h"

worldgen::PixelScene MakePixelSceneRecord(const kuvo::math::CVector2<float>& position,
                                          const PixelSceneComponent& component)
{
    worldgen::PixelScene scene;
    scene.mGridWorld = GetPhysicsContext().grid_world;
    // Offset and position are added as floats before the cast, so their fractions combine: 10.6
    // plus 0.5 gives 11, not 10.
    scene.pos_x = static_cast<int32_t>(component.offset_x + position.x);
    scene.pos_y = static_cast<int32_t>(component.offset_y + position.y);
    scene.material_filename = component.pixel_scene;
    scene.colors_filename = component.pixel_scene_visual;
    scene.background_filename = component.pixel_scene_background;
    scene.skip_biome_checks = component.skip_biome_checks;
    scene.skip_edge_textures = component.skip_edge_textures;
    return scene;
}

void PixelSceneSystem::OnComponentAddedToEntity(ZEF::Entity* entity, PixelSceneComponent* component)
{
    grid::GridWorld* world = GetPhysicsContext().grid_world;
    // Null without a world or when its terrain is of another type; the request is then dropped and
    // not repeated.
    auto* terrain = world ? dynamic_cast<worldgen::BiomeTerrain*>(world->GetProceduralTerrain()) : nullptr;
    if (!terrain) {
        return;
    }
    terrain->AddPixelScene(MakePixelSceneRecord(entity->GetPosition(), *component));
}
