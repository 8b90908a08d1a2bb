/*
 * Runs altars in two stages joined by a shared list of world positions. An update that finds all
 * the wanted tags inside the altar's box writes the pixels and body cells of the victims to that
 * list, kills them and spends a use. The next pre-update turns the positions into particles and
 * empties the list. Tag names are resolved to a bit mask once, when the component is added, so the
 * per-frame search compares bits, not strings.
 */
#include "component_updators/world_props/altar_system.h"

#include "component_framework/entity_manager_templates.h"
#include "component_framework/tag_manager.h"
#include "component_updators/world_props/sprite_rasterizer.h"
#include "components/physics/physics_body_component.h"
#include "components/sprites/sprite_component.h"
#include "gameplay_utils/contexts/physics_context.h"
#include "gameplay_utils/hooks/game_text_hooks.h"
#include "gameplay_utils/queries/entity_queries.h"
#include "gameplay_utils/services/live_bodies.h"
#include "grid/cells/cell.h"
#include "grid/cells/cell_data.h"
#include "grid/cells/cell_factory.h"
#include "grid/particles/grid_particles.h"
#include "grid/world/grid_world.h"
#include "physics/bridge/physics_bridge.h"
#include "physics/rigid_bodies/physics_world.h"
#include "utils/random/random.h"
#include "utils/string/string_utils.h"

#include <box2d/box2d.h>

namespace {

constexpr const char* kSparkMaterial = "spark_green";
constexpr const char* kSacrificeChild = "on_sacrifice";
// One in this many of the altar's own pixels glitter; one in this many positions also throws a spark.
constexpr int kAltarGlitterOneIn = 10;
constexpr int kSparkOneIn = 10;
// A sacrifice's green glitter drifts for 5 to 10 seconds.
constexpr float kSparkLifeMin = 5.0f;
constexpr float kSparkLifeMax = 10.0f;

void AppendBodyCells(ZEF::EntityManager& manager, ZEF::Entity* victim)
{
    PhysicsBodyComponent* body = manager.GetFirstComponent<PhysicsBodyComponent>(victim);
    grid::PhysicsBridge* bridge = GetLivePhysicsBridge(body);
    // A victim without a live body adds no cells here; its sprites can still give sparks.
    if (!bridge) {
        return;
    }
    for (const grid::CSolidCell* cell : bridge->mCells) {
        const grid::IntPoint at = bridge->PlaceOf(*cell);
        AltarSparkPositions().push_back({static_cast<float>(at.x), static_cast<float>(at.y)});
    }
}

void AppendSpritesOf(ZEF::EntityManager& manager, ZEF::Entity* entity, int one_in)
{
    ZEF::ComponentIterator<SpriteComponent> sprites = manager.GetComponentIterator<SpriteComponent>(entity);
    while (SpriteComponent* sprite = sprites.NextEnabled()) {
        AppendSpriteSparkPositions(*sprite, one_in);
    }
}

} // namespace

std::vector<kuvo::math::CVector2<float>>& AltarSparkPositions()
{
    static std::vector<kuvo::math::CVector2<float>> positions;
    return positions;
}

void AppendSpriteSparkPositions(const SpriteComponent& sprite, int one_in)
{
    if (!sprite.mSprite) {
        return;
    }
    RenderState state;
    RasterizeRequest request;
    request.object = sprite.mSprite;
    request.state = &state;
    request.callback = [one_in](void*, int x, int y, const as::SpriteImage& image, int) {
        for (int row = 0; row < image.GetHeight(); ++row) {
            for (int column = 0; column < image.GetWidth(); ++column) {
                // The top byte is the alpha, so only fully transparent pixels are skipped; a faint
                // one still counts.
                if ((image.Get(column, row) & 0xff000000u) == 0) {
                    continue;
                }
                // Each pixel draws on its own, so a value of 10 keeps about 10 of 100 opaque
                // pixels, not an exact number. At 1 or below every opaque pixel is kept and no
                // random number is used.
                if (one_in > 1 && RandomInRange(1, one_in) != 1) {
                    continue;
                }
                AltarSparkPositions().push_back(
                    {static_cast<float>(x + column), static_cast<float>(y + row)});
            }
        }
    };
    RasterizeSprite(request);
}

// [SECTION] Sparks

namespace {

// A spark drifts on the air, does not fall, and fades out over its life.
void DriftAndFade(grid::CellParticle& p)
{
    p.mFlags2 |= grid::particle_flags2::kOnGrid;
    p.mNoiseStrength = 0.2f;
    p.mNoiseScale = 0.05f;
    p.mGravityX = 0.0f;
    p.mGravityY = 0.0f;
    // The fourth channel is alpha. A life of 5 seconds gives a rate of -0.2 per second, which
    // reaches zero just as the particle ends; a life of 0 gets no fade, which avoids the division.
    p.mColorRate[3] = p.mLifetime > 0.0f ? -1.0f / p.mLifetime : 0.0f;
}

} // namespace

void AltarSystem::PreUpdate()
{
    ComponentUpdator::PreUpdate();
    std::vector<kuvo::math::CVector2<float>>& positions = AltarSparkPositions();
    grid::GridWorld* world = GetPhysicsContext().grid_world;
    GridParticles* particles = world ? world->GetGridParticles() : nullptr;
    CellFactory* materials = world ? world->GetCellFactory() : nullptr;
    // Stays -1 without a world or its materials, and then no particle is made below.
    const int32_t material = materials ? materials->GetType(kSparkMaterial) : -1;
    if (particles && material >= 0) {
        const uint32_t colour = materials->GetCellData(material)->graphics.color;
        for (const kuvo::math::CVector2<float>& at : positions) {
            if (RandomInRange(1, kSparkOneIn) == 1) {
                particles->AddSpark(at.x, at.y, 0.0f, 0.0f, colour, -1, -1);
            }
            // Sparks rise from the pixels of sprites, over solid ground as much as over air.
            grid::CellParticle* p = particles->CreateCosmeticParticle(
                material, at.x, at.y, 0.0f, 0.0f, 0, kSparkLifeMin, kSparkLifeMax, true, false, true);
            if (p) {
                DriftAndFade(*p);
            }
        }
    }
    // Emptied even when nothing could be drawn; otherwise old positions would pile up and burst
    // out in a later frame.
    positions.clear();
}

// [SECTION] Sacrifices

void AltarSystem::OnComponentAddedToEntity(ZEF::Entity* /*entity*/, AltarComponent* altar)
{
    // The sums start from zero so that adding the component again does not build on earlier
    // values.
    altar->m_recognized_entity_tags = 0;
    altar->m_recognized_entity_tags_count = 0;
    for (const std::string& name : SplitString(",", altar->recognized_entity_tags, true)) {
        if (!name.empty()) {
            altar->m_recognized_entity_tags |= GetEntityTagManager()->GetTag(name);
        }
        // Counts names, not distinct bits. A list that names the same tag twice has a count of 2
        // but sets one bit, so the match can never reach the count.
        ++altar->m_recognized_entity_tags_count;
    }
}

bool AltarSystem::MatchVictims(const AltarComponent& altar)
{
    mVictims.clear();
    uint64_t found = 0;
    for (int bit = 0; bit < 64; ++bit) {
        const uint64_t mask = uint64_t{1} << bit;
        if ((altar.m_recognized_entity_tags & mask) == 0) {
            continue;
        }
        // The first entity with the tag is taken and the search moves to the next bit, so further
        // entities with the same tag in the box are not picked for it.
        for (ZEF::Entity* present : mPresent) {
            if (present->HasAnyTag(mask)) {
                mVictims.push_back(present);
                ++found;
                break;
            }
        }
    }
    // A missing tag, or an empty or repeated name in the list, leaves the count short.
    return found == altar.m_recognized_entity_tags_count;
}

void AltarSystem::Sacrifice(ZEF::Entity* victim)
{
    // The cells and sprites are read before Kill, while the victim they belong to is still alive.
    AppendBodyCells(*mEntityManager, victim);
    AppendSpritesOf(*mEntityManager, victim, 1);
    victim->Kill();
}

void AltarSystem::UpdateComponent(ZEF::Entity* entity, AltarComponent* altar)
{
    // An altar made with no uses left takes nothing (a negative count keeps it working without end).
    if (altar->uses_remaining == 0) {
        return;
    }
    kuvo::math::CVector2<float> min;
    kuvo::math::CVector2<float> max;
    if (!GetEntityHitboxAabb(mEntityManager, entity, min, max)) {
        return;
    }
    // The lists are members reused by every altar, so each update starts by clearing what the
    // previous altar left.
    mPresent.clear();
    mEntityManager->GetEntitiesInBox(min, max, mPresent);
    // The whole set is matched before the first victim is killed, so an altar with one tag missing
    // takes nothing at all.
    if (mPresent.empty() || !MatchVictims(*altar)) {
        return;
    }
    for (ZEF::Entity* victim : mVictims) {
        Sacrifice(victim);
    }
    // The altar's own sprites are thinned to about a tenth of their pixels, while a victim gives
    // up all of its own.
    AppendSpritesOf(*mEntityManager, entity, kAltarGlitterOneIn);
    if (ZEF::Entity* reward = ZEF::FindChildEntityByName(entity, kSacrificeChild)) {
        mEntityManager->SetAllComponentsEnabled(reward, true);
    }
    PrintToGameLog(kAltarThanks);
    // A count of 1 drops to 0 and the component goes; -1 becomes -2 and moves away from 0. The
    // removal stays last because the altar pointer is not to be used after it.
    if (--altar->uses_remaining == 0) {
        mEntityManager->RemoveComponent(entity, altar);
    }
}
