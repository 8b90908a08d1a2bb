#pragma once
// The one entry through which every explosion of the game starts: the explosion components,
// explode-on-damage, projectile impacts and the cell world all hand their settings and a world
// position to ExplodeAt or DoExplosion. The factory runs the explosion at once, keeps it until a frame
// of its own (its `delay`, or a booked slot of its `explosion_delay_id`), or defers it to a later frame
// when another explosion that may be deferred (`never_cache` false) already ran in this frame. The
// game-world step calls UpdateDelayedExplosions first, before the cell world and the rigid bodies.
//
// Frames are the game's frame counter. Main thread only; the queues are emptied when a world ends so
// that no explosion of one world goes off in the next.

#include "grid/cells/config_explosion.h"
#include "utils/math/vector2.h"

#include <array>
#include <cstdint>
#include <deque>
#include <functional>
#include <vector>

namespace ZEF {
class Entity;
}

// A queued explosion: a full copy of the settings (later changes to the caller's record do not reach
// it) and the position, fixed even when the entity that caused it moves or dies.
struct DelayedExplosion
{
    ConfigExplosion config;
    kuvo::math::CVector2<float> position;
};

inline constexpr int32_t kExplosionDelaySlots = 1024;
// A delay id booked further ahead than this lets the next explosion through at once (frames).
inline constexpr int32_t kExplosionMaxBookedWait = 90;
// Delayed explosions run in one frame before the pass stops and logs.
inline constexpr int32_t kExplosionsPerDelayedPass = 100;
// Deferred explosions run per frame at most.
inline constexpr int32_t kDeferredExplosionsPerFrame = 2;

class ExplosionFactory
{
public:
    // The explosion itself: settings, position, digger counts (or null).
    using Runner =
        std::function<void(const ConfigExplosion&, const kuvo::math::CVector2<float>&, std::vector<double>*)>;

    // Writes the responsible entity's id into the record's impl_send_message_to_this (the caller's own
    // record), then runs, delays or defers the explosion. With digger counts it always runs at once.
    void Explode(ZEF::Entity* responsible, ConfigExplosion& config,
                 const kuvo::math::CVector2<float>& position, std::vector<double>* digger_counts);
    // The delayed explosions that are due, then at most two deferred ones.
    void UpdateDelayedExplosions();
    // Forgets every waiting explosion and booking (a world ends).
    void Clear();

    // The runner replaces the real explosion (tests); null restores it.
    void SetRunner(Runner runner) { mRunner = std::move(runner); }
    size_t DelayedCount() const { return mDelayed.size(); }
    size_t DeferredCount() const { return mDeferred.size(); }

private:
    void Run(const ConfigExplosion& config, const kuvo::math::CVector2<float>& position,
             std::vector<double>* digger_counts);

    std::vector<DelayedExplosion> mDelayed;
    std::deque<DelayedExplosion> mDeferred;
    int32_t mExplosionsThisFrame = 0;
    std::array<int32_t, kExplosionDelaySlots> mDelaySlotFrames{};
    Runner mRunner;
};

ExplosionFactory& GetExplosionFactory();
// Explode through the process-wide factory.
void ExplodeAt(ZEF::Entity* responsible, ConfigExplosion& config, const kuvo::math::CVector2<float>& position,
               std::vector<double>* digger_counts = nullptr);
// The same without a responsible entity, on a copy of the settings (the cell world's entry).
void DoExplosion(const ConfigExplosion& config, const kuvo::math::CVector2<float>& position);

// The radius an explosion of that setting carves: at most the tunables' radius_max, and none (0) for
// one that is not finite; a cut or refused radius is logged.
float CappedExplosionRadius(float radius);
// The ring of stains around it, under the same cap: a stain ring wider than any explosion would carve
// nothing and cost the memory of its whole area; one that is not a size gives none.
float CappedStainRadius(float stain);
// The explosion itself: message, effects, rays, damage, hole, sparks, cracks, push, sound.
void DoExplosionNow(const ConfigExplosion& config, const kuvo::math::CVector2<float>& position,
                    std::vector<double>* digger_counts);
