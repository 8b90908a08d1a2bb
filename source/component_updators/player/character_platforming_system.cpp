/*
 * Runs the parallel movement jobs of all characters, then turns what they recorded into particles,
 * sounds, animations and swaying sprites. PreLoop leads to UpdateAll, which empties the record
 * lists, runs one job per slot, waits, and hands over to ApplyRecordedEffects. Sorting there
 * matters because the effects share one random stream and one grid, so another order would give
 * another result. UpdateComponent handles jetpack sound and flying energy per character, and
 * OnMessage reacts to moved items. Sounds go out through hooks held in one file-wide object, and
 * an unset hook means silence.
 */
#include "component_updators/player/character_platforming_system.h"

#include "component_framework/entity_manager_templates.h"
#include "component_framework/message_types_world.h"
#include "component_framework/parallel_for.h"
#include "component_updators/player/player_functions.h"
#include "components/audio/audio_loop_component.h"
#include "components/items/item_stash_component.h"
#include "game_utils/actionscript/sprite.h"
#include "game_utils/tween/sprite_tweens.h"
#include "gameplay_utils/contexts/physics_context.h"
#include "gameplay_utils/services/ground_hit_dust.h"
#include "gameplay_utils/sprites/character_animation.h"
#include "grid/cells/cell.h"
#include "grid/cells/cell_data.h"
#include "grid/particles/cell_particle.h"
#include "grid/particles/grid_particles.h"
#include "grid/world/grid_world.h"
#include "utils/easing/easing.h"
#include "utils/random/random.h"

#include <algorithm>
#include <cmath>
#include <tuple>

float AUDIO_CHARACTER_LIQUID_SPLASH_INTENSITY_MIN = 0.0f;
float AUDIO_CHARACTER_LIQUID_SPLASH_INTENSITY_MAX = 0.3f;
// Divides the speed, so it must not be zero. It is the speed at which the intensity reaches MAX.
float AUDIO_CHARACTER_LIQUID_SPLASH_INTENSITY_SPEED_DIV = 250.0f;

namespace {

using Vec2f = kuvo::math::CVector2<float>;

// Shared by every instance of the system and replaced as a whole by SetCharacterSoundHooks.
CharacterSoundHooks gSoundHooks;

// One splash sound a frame, for the first splash: louder the faster the character fell in.
void PlaySplashSound(const CharacterSplashEvent& splash)
{
    // Calling an empty std::function throws, so an uninstalled hook has to be caught here.
    if (!gSoundHooks.liquid_splash) {
        return;
    }
    const float speed =
        std::sqrt(splash.velocity_x * splash.velocity_x + splash.velocity_y * splash.velocity_y);
    const float min = AUDIO_CHARACTER_LIQUID_SPLASH_INTENSITY_MIN;
    const float max = AUDIO_CHARACTER_LIQUID_SPLASH_INTENSITY_MAX;
    // With the default tunables a speed of 125 gives 0.3 * 0.5 = 0.15 and 250 gives 0.3. Nothing
    // clamps the result, so 500 gives 0.6.
    gSoundHooks.liquid_splash(
        splash.x, splash.y, (max - min) * (speed / AUDIO_CHARACTER_LIQUID_SPLASH_INTENSITY_SPEED_DIV) + min);
}

// A splash particle gets the streak flag with even odds, drawn no longer than this (pixels).
constexpr float kSplashStreakLength = 12.0f;
// Frames a character faces the stash it moved an item into.
constexpr int32_t kStashLookFrames = 20;

// Jobs append in the order the threads run; the effects draw random numbers and change cells, so they
// run in an order that does not depend on the threads.
void SortGroundActions(std::vector<CharacterGroundAction>& actions, int32_t count)
{
    // Only the first count records belong to this frame. The list never shrinks, so later ones are
    // left from earlier frames or still hold a null entity, which the comparison would
    // dereference.
    std::sort(actions.begin(), actions.begin() + count,
              [](const CharacterGroundAction& a, const CharacterGroundAction& b) {
                  return a.entity->mId < b.entity->mId;
              });
}

// Tries to throw up the cells in a square around the splash as particles; radius 2 covers 5 by 5
// cells, radius 0 a single one.
void Splash(GridParticles& particles, const CharacterSplashEvent& splash)
{
    for (int32_t dy = -splash.radius; dy <= splash.radius; ++dy) {
        for (int32_t dx = -splash.radius; dx <= splash.radius; ++dx) {
            const auto x = static_cast<int32_t>(splash.x + static_cast<float>(dx));
            const auto y = static_cast<int32_t>(splash.y + static_cast<float>(dy));
            // Speed share and angle are drawn for every square, whether or not a particle comes of
            // it. A recorded velocity of (0, -100) with a share of 0.5 gives (0, 50), which is
            // then turned by up to 0.2 radians either way.
            const float s = RandomFloat(0.1f, 0.8f);
            const float u = -splash.velocity_x * s;
            const float w = -splash.velocity_y * s;
            const float a = RandomFloat(-0.2f, 0.2f);
            grid::CellParticle* particle = particles.ReleaseCellAtAsParticle(
                x, y, u * std::cos(a) - w * std::sin(a), w * std::cos(a) + u * std::sin(a), true);
            // The pointer is null when no particle was released; the coin is then not tossed
            // either, so the number of random draws depends on the cells met.
            if (particle && RandomInRange(0, 1) == 0) {
                particle->mFlags |= grid::particle_flags::kStreak;
                particle->mStreakLength = kSplashStreakLength;
            }
        }
    }
}

} // namespace

void SortSplashes(std::vector<CharacterSplashEvent>& splashes, int32_t count)
{
    // Every field takes part: two characters splashing at one place with other speeds must still come
    // in one order, whichever job recorded its splash first.
    std::sort(splashes.begin(), splashes.begin() + count,
              [](const CharacterSplashEvent& a, const CharacterSplashEvent& b) {
                  return std::tie(a.x, a.y, a.velocity_x, a.velocity_y, a.radius) <
                         std::tie(b.x, b.y, b.velocity_x, b.velocity_y, b.radius);
              });
}

void SetCharacterSoundHooks(CharacterSoundHooks hooks)
{
    gSoundHooks = std::move(hooks);
}

void CharacterPlatformingSystem::OnComponentAddedToEntity(ZEF::Entity* entity,
                                                          CharacterPlatformingComponent* component)
{
    const int32_t frame = GetPhysicsContext().GetGameFrame();
    // A tenth of the current speed is the spread: 50 gives an offset between -5 and 5. It is added
    // once to the stored base value, so the character keeps its own slightly different flying
    // speed.
    const float d = component->fly_velocity_x.Get(frame) * 0.1f;
    component->fly_velocity_x.value += RandomFloat(-d, d);
    component->mExAnimationPos = entity->GetPosition();
}

void CharacterPlatformingSystem::PreLoop(ZEF::ComponentBuffer<CharacterPlatformingComponent>* buffer)
{
    UpdateAll(buffer);
}

void CharacterPlatformingSystem::UpdateAll(ZEF::ComponentBuffer<CharacterPlatformingComponent>* buffer)
{
    const size_t slots = buffer->mComponents.size();
    // Both lists need their room before any job starts, because Append writes by index and never
    // grows the vector. One record per slot is the capacity, so a job may append at most one to
    // each list.
    mSplashes.Reset(slots);
    mGroundActions.Reset(slots);
    // Resets every slot to "no change"; otherwise last frame's switch would be applied again.
    mJetpackSwitches.assign(slots, -1);
    ZEF::ParallelItemOperation<CharacterPlatformingComponent> job =
        [this, buffer](CharacterPlatformingComponent* component, uint32_t slot) {
            UpdateMovementAndAnimation(buffer, component, slot);
        };
    // Without a pool the same job runs slot by slot on the calling thread, and the effects are
    // still sorted afterwards.
    if (mUpdateJobPool) {
        ZEF::ParallelForAndWait<CharacterPlatformingComponent>(*mUpdateJobPool, buffer->mComponents, job,
                                                               "CharacterPlatformingSystem", 0);
    } else {
        for (size_t slot = 0; slot < slots; ++slot) {
            job(buffer->mComponents[slot], static_cast<uint32_t>(slot));
        }
    }
    // Must follow the wait above: the lists are read and sorted without a lock.
    ApplyRecordedEffects(buffer);
}

void CharacterPlatformingSystem::ApplyRecordedEffects(
    ZEF::ComponentBuffer<CharacterPlatformingComponent>* buffer)
{
    for (size_t slot = 0; slot < mJetpackSwitches.size(); ++slot) {
        // A slot can have no entity, and a switch recorded for it is dropped.
        if (mJetpackSwitches[slot] >= 0 && buffer->mEntities[slot]) {
            mEntityManager->SetComponentsWithTagEnabled(buffer->mEntities[slot], "jetpack",
                                                        mJetpackSwitches[slot] == 1);
        }
    }
    grid::GridWorld* world = GetPhysicsContext().grid_world;
    const int32_t splash_count = mSplashes.Size();
    SortSplashes(mSplashes.records, splash_count);
    // Without a world or its particles no cells are thrown up, but the sound below is still
    // played.
    for (int32_t i = 0; world && world->GetGridParticles() && i < splash_count; ++i) {
        Splash(*world->GetGridParticles(), mSplashes.records[static_cast<size_t>(i)]);
    }
    if (splash_count > 0) {
        // Record 0 is the first after sorting, the one with the smallest x, so the choice of sound
        // does not hang on thread timing.
        PlaySplashSound(mSplashes.records[0]);
    }
    const int32_t action_count = mGroundActions.Size();
    SortGroundActions(mGroundActions.records, action_count);
    const int32_t frame = GetPhysicsContext().GetGameFrame();
    for (int32_t i = 0; i < action_count; ++i) {
        const CharacterGroundAction& action = mGroundActions.records[static_cast<size_t>(i)];
        // Landing comes before swaying, so the sway looks at the cells as the landing dust left
        // them.
        if (action.hit_ground) {
            DoCharacterHitGroundEffect(mEntityManager, action.entity, *action.data);
        }
        if (action.moving) {
            SwayCellSpritesUnderCharacter(action.entity, *action.data, frame);
        }
    }
}

void CharacterPlatformingSystem::UpdateComponent(ZEF::Entity* entity,
                                                 CharacterPlatformingComponent* component)
{
    CharacterDataComponent* data = mEntityManager->GetFirstComponent<CharacterDataComponent>(entity);
    if (!data) {
        return;
    }
    const float fly_time_max = data->fly_time_max.Get(GetPhysicsContext().GetGameFrame());
    if (component->mJetpackEmitting != 0) {
        // With 1.5 of 3 seconds left the intensity is 0.5. A maximum of zero or less gives full
        // intensity instead of a division by zero.
        PlayJetpackLoop(entity, fly_time_max > 0.0f ? data->mFlyingTimeLeft / fly_time_max : 1.0f);
    }
    if (data->flying_needs_recharge) {
        // Only an upper cap, and only for characters whose flying runs on energy; it matters when
        // the maximum has dropped below what is left.
        data->mFlyingTimeLeft = std::min(data->mFlyingTimeLeft, fly_time_max);
    }
}

void CharacterPlatformingSystem::PlayJetpackLoop(ZEF::Entity* entity, float intensity)
{
    AudioLoopComponent* loop =
        mEntityManager->GetFirstComponentWithTag<AudioLoopComponent>(entity, "sound_jetpack");
    if (loop && gSoundHooks.jetpack_loop) {
        gSoundHooks.jetpack_loop(entity, loop, intensity);
    }
}

void CharacterPlatformingSystem::OnMessage(ZEF::Entity* entity, CharacterPlatformingComponent* component,
                                           Message_MoveItem* message)
{
    ZEF::Entity* container = message->entity_container;
    // A move without a container, or into one that is no stash, falls through to the plain
    // animation at the end.
    if (container && mEntityManager->GetFirstComponent<ItemStashComponent>(container)) {
        PlayCharacterAnimation(container, "shake", 2, "", -1, "");
        PlayCharacterAnimation(entity, "move_item_stash", 1, "", -1, "");
        // Stored as a frame number, not a countdown: a move at frame 100 sets 120.
        component->mLookOverrideLastFrame = GetPhysicsContext().GetGameFrame() + kStashLookFrames;
        // -1 means left. A container at exactly the same x counts as being on the right.
        component->mLookOverrideDirection = container->GetPosition().x < entity->GetPosition().x ? -1 : 1;
        return;
    }
    PlayCharacterAnimation(entity, "move_item", 1, "", -1, "");
}

void DoCharacterHitGroundEffect(ZEF::EntityManager* manager, ZEF::Entity* entity,
                                CharacterDataComponent& data)
{
    // Switches off the whole effect, the "land" event included, not just the dust.
    if (!data.effect_hit_ground) {
        return;
    }
    const Vec2f p = entity->GetPosition();
    const float cx = p.x + data.eff_hg_position_x;
    const float cy = p.y + data.eff_hg_position_y;
    if (grid::GridWorld* world = GetPhysicsContext().grid_world) {
        // The sizes are half extents: a centre at 100 with size 5 spans 95 to 105. A missing world
        // skips only the dust; the event is still sent.
        KickUpCellsInRect(*world,
                          {cx - data.eff_hg_size_x, cy - data.eff_hg_size_y, cx + data.eff_hg_size_x,
                           cy + data.eff_hg_size_y},
                          {data.eff_hg_velocity_min_x, data.eff_hg_velocity_min_y, data.eff_hg_velocity_max_x,
                           data.eff_hg_velocity_max_y},
                          data.eff_hg_offset_y, data.eff_hg_damage_min, data.eff_hg_damage_max, &data);
    }
    Message_NamedEvent land;
    land.name = "land";
    land.check_physics_material = true;
    manager->SendMessage(entity, &land);
}

void SwayCellSpritesUnderCharacter(ZEF::Entity* entity, const CharacterDataComponent& data, int32_t frame)
{
    grid::GridWorld* world = GetPhysicsContext().grid_world;
    if (!world) {
        return;
    }
    const Vec2f p = entity->GetPosition();
    const auto x0 = static_cast<int32_t>(p.x + data.collision_aabb_min_x.Get(frame));
    const auto x1 = static_cast<int32_t>(p.x + data.collision_aabb_max_x.Get(frame));
    // With the entity at y 100 and a box bottom of 3, y0 is 99 and y1 is 104, so rows 99 to 103
    // are visited.
    const auto y0 = static_cast<int32_t>(p.y + (data.collision_aabb_max_y.Get(frame) - 4.0f));
    const auto y1 = static_cast<int32_t>(p.y + (data.collision_aabb_max_y.Get(frame) + 1.0f));
    const grid::IntRect& rect = world->GetWorldRect();
    // The box's upper ends are exclusive: its last row is the one the box's bottom edge lies in.
    if (x1 <= rect.x || x0 >= rect.x + rect.w || y1 <= rect.y || y0 >= rect.y + rect.h) {
        return;
    }
    // Looked up by name on the first call only and kept for all later ones.
    static const kuvo::easing::IEasingFunc* easing =
        kuvo::easing::GetEasingByName("TovikHacks::dimishingShakeBack");
    for (int32_t y = y0; y < y1; ++y) {
        for (int32_t x = x0; x < x1; ++x) {
            grid::ICell* cell = world->GetChunkMap()->GetCell(x, y);
            // The cast below relies on the kind check, since only a liquid cell may be treated as
            // CLiquidCell.
            if (!cell || !cell->IsSand() || cell->GetCellKind() != grid::kCellTypeLiquid) {
                continue;
            }
            as::Sprite* sprite = static_cast<grid::CLiquidCell*>(cell)->GetAttachedSprite();
            // A sprite still swaying is left alone. Otherwise a walking character would restart it
            // every frame, each time from a half-turned angle, and it would drift from its rest
            // position.
            if (!sprite || IsSpriteTweening(sprite)) {
                continue;
            }
            const float duration = RandomFloat(0.65f, 1.2f);
            const float angle = sprite->GetRotation() + RandomFloat(-0.2f, 0.2f);
            TweenSpriteRotation(sprite, angle, duration, easing, true);
        }
    }
}
