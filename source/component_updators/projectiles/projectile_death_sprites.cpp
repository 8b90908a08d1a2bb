#include "component_updators/projectiles/projectile_death_sprites.h"

#include "component_framework/entity_manager_templates.h"
#include "components/sprites/sprite_component.h"
#include "game_utils/actionscript/sprite_loader.h"
#include "gameplay_utils/contexts/physics_context.h"
#include "gameplay_utils/entries/sprite_entries.h"
#include "gameplay_utils/sprites/sprite_layers.h"
#include "gameplay_utils/sprites/sprite_programs.h"
#include "gameplay_utils/sprites/world_sprites.h"
#include "grid/cells/cell.h"
#include "grid/cells/cell_data.h"
#include "grid/cells/cell_factory.h"
#include "grid/cells/serialize_material.h"
#include "grid/world/grid_world.h"
#include "utils/random/random.h"

namespace {

using Vec2 = kuvo::math::CVector2<float>;

constexpr const char* kSparkFile = "data/particles/explosion_016_electric.xml";
constexpr int kSparkChildIndex = 3; // in the world container, among the effects over the cells
constexpr float kSparkSeconds = 0.05f;
constexpr float kQuarterTurn = 1.5707963f;
constexpr const char* kLeftSpriteMaterial = "plant_material";
constexpr const char* kPlantLayerName = "background";
constexpr const char* kOnGroundAnimation = "on_ground";

grid::CLiquidCell* AsPowder(grid::ICell* cell)
{
    if (!cell || cell->GetCellKind() != grid::kCellTypeLiquid) {
        return nullptr;
    }
    auto* powder = static_cast<grid::CLiquidCell*>(cell);
    return powder->IsSand() ? powder : nullptr;
}

as::Sprite* DetachFirstSprite(ZEF::EntityManager& manager, ZEF::Entity* entity)
{
    auto it = manager.GetComponentIterator<SpriteComponent>(entity);
    while (SpriteComponent* sprite = it.NextEnabled()) {
        if (sprite->mSprite) {
            return SpriteEntries().DetachSprite(sprite);
        }
    }
    return nullptr;
}

// Drawn as the world's plain sprites are: the first program of the table and the current filter mode.
void DrawAsWorldSprite(as::Sprite& sprite)
{
    if (auto* shaded = dynamic_cast<ShadedSprite*>(&sprite)) {
        shaded->program = 0;
        shaded->filter = 0; // the current filter mode at each draw
        return;
    }
    ISpritePrograms* programs = GetSpritePrograms();
    sprite.shader = programs ? programs->GetProgram(0) : nullptr;
    sprite.texture_filter_mode = programs ? programs->GetDefaultFilterMode() : 2;
}

} // namespace

void ShowProjectileDeathSpark(const Vec2& at)
{
    // Drawn before anything is looked at: the calling system's stream steps the same with or without a
    // sprite, so a run without graphics plays the same world.
    const bool mirror_x = RandomInRange(0, 100) < 50;
    const bool mirror_y = RandomInRange(0, 100) < 50;
    const int quarter_turns = RandomInRange(0, 3);
    as::Sprite* world = GetSpriteLayers().world;
    if (!world) {
        return;
    }
    // The world's own sprites are shaded sprites; a run without a graphics device gets a plain one.
    as::Sprite* spark = GetSpriteLayers().MakeSprite(kSparkFile, 0, 0);
    if (!spark) {
        return;
    }
    spark->SetPosition(at.x, at.y);
    world->AddChildAt(spark, kSparkChildIndex);
    if (mirror_x) {
        spark->SetScaleX(-spark->GetScaleX());
    }
    if (mirror_y) {
        spark->SetScaleY(-spark->GetScaleY());
    }
    spark->SetRotation(static_cast<float>(quarter_turns) * kQuarterTurn);
    as::NewSpriteAutoKiller(spark, kSparkSeconds);
}

void LeaveProjectileSprite(ZEF::EntityManager& manager, ZEF::Entity* entity, const Vec2& at)
{
    grid::GridWorld* world = GetPhysicsContext().grid_world;
    const CellFactory* materials = grid::GetMaterialRegistry();
    const int32_t material = materials ? materials->GetType(kLeftSpriteMaterial) : -1;
    if (!world || material < 0) {
        return;
    }
    const int32_t x = static_cast<int32_t>(at.x);
    const int32_t y = static_cast<int32_t>(at.y);
    grid::CLiquidCell* powder = AsPowder(world->CreateCell(x, y, material, true));
    as::Sprite* container = GetSpriteLayers().world;
    as::Sprite* plants = container ? container->GetChildByName(kPlantLayerName, false) : nullptr;
    if (!powder || !plants || !world->HasVegetationSprites()) {
        return;
    }
    as::Sprite* sprite = DetachFirstSprite(manager, entity);
    if (!sprite) {
        return;
    }
    sprite->SetPosition(0.0f, 0.0f);
    DrawAsWorldSprite(*sprite);
    if (sprite->HasRectAnimation(kOnGroundAnimation)) {
        sprite->PlayRectAnimation(kOnGroundAnimation);
    }
    // The cell holds a plant sprite, which clears the cell's hold should the layer delete it first; the
    // picture rides on it at the point, keeping its own turn and scale. A grain that falls away from the
    // point (a spear that ended in the air, in a creature) takes the picture with it rather than leave it
    // hanging there.
    VegetationSprite* holder = new VegetationSprite();
    holder->SetPosition(at.x, at.y);
    holder->SetHoldingCell(powder);
    holder->Attach(
        [holder, world, x, y](float& /*progress*/) {
            grid::ICell* cell = holder->GetHoldingCell();
            return cell == nullptr || world->GetChunkMap()->GetCell(x, y) == cell;
        },
        false);
    holder->AddChild(sprite);
    plants->AddChild(holder);
    powder->SetAttachedSprite(holder);
}
