/*
 * Decides when a requested explosion runs: at once, at a later frame, or from a queue that spreads
 * a burst over several frames. Requests pass through Explode, and UpdateDelayedExplosions drains
 * both lists and resets the frame's count, so it has to be called regularly. Delay slots shared by
 * id space related explosions apart.
 */
#include "component_updators/explosions/explosion_factory.h"

#include "component_framework/entity.h"
#include "gameplay_utils/contexts/explosion_context.h"
#include "gameplay_utils/contexts/physics_context.h"
#include "utils/logger/logger.h"

#include <algorithm>

namespace {

// Ordering the bounds first lets a reversed range work: 5 to 2 draws from 2 to 5.
int32_t ExplosionDelayDraw(const ValueRangeInt& range)
{
    return ExplosionRandomRange(GetExplosionContext().random, std::min(range.min, range.max),
                                std::max(range.min, range.max));
}

} // namespace

ExplosionFactory& GetExplosionFactory()
{
    static ExplosionFactory factory;
    return factory;
}

void ExplodeAt(ZEF::Entity* responsible, ConfigExplosion& config, const kuvo::math::CVector2<float>& position,
               std::vector<double>* digger_counts)
{
    GetExplosionFactory().Explode(responsible, config, position, digger_counts);
}

void DoExplosion(const ConfigExplosion& config, const kuvo::math::CVector2<float>& position)
{
    ConfigExplosion copy(config);
    GetExplosionFactory().Explode(nullptr, copy, position, nullptr);
}

void ExplosionFactory::Run(const ConfigExplosion& config, const kuvo::math::CVector2<float>& position,
                           std::vector<double>* digger_counts)
{
    if (mRunner) {
        mRunner(config, position, digger_counts);
        return;
    }
    DoExplosionNow(config, position, digger_counts);
}

void ExplosionFactory::Explode(ZEF::Entity* responsible, ConfigExplosion& config,
                               const kuvo::math::CVector2<float>& position,
                               std::vector<double>* digger_counts)
{
    if (responsible) {
        config.impl_send_message_to_this = EntityRegistry::AddEntity(responsible);
    }
    int32_t delay = ExplosionDelayDraw(config.delay);
    // Queued entries have no room for the counts pointer, so a caller that wants counts gets its
    // explosion immediately, whatever delay was drawn.
    if (digger_counts) {
        Run(config, position, digger_counts);
        ++mExplosionsThisFrame;
        return;
    }
    const int32_t now = GetPhysicsContext().GetGameFrame();
    const int32_t id = config.explosion_delay_id;
    bool booked_through = false;
    if (id >= 0 && id < kExplosionDelaySlots) {
        int32_t& slot = mDelaySlotFrames[id];
        // The slot holds the next free frame for this id. At frame 100 with delays of 5, the first
        // request runs without delay and books 105; a second waits until 105 and books 110; a
        // third waits until 110. Too long a wait clears the slot and lets the request through.
        if (slot < now) {
            slot = now + delay;
            booked_through = true;
        } else {
            const int32_t wait = slot - now;
            slot += delay;
            if (wait > kExplosionMaxBookedWait) {
                slot = 0;
                booked_through = true;
            } else {
                delay = wait;
            }
        }
    }
    if (!booked_through && delay > 0) {
        mDelayed.push_back({config, position});
        mDelayed.back().config.impl_delay_frame = now + delay;
        return;
    }
    if (mExplosionsThisFrame < 1 || config.never_cache) {
        // Counted before running, so an explosion requested from inside this one is deferred
        // unless it is marked never_cache.
        ++mExplosionsThisFrame;
        Run(config, position, nullptr);
        return;
    }
    mDeferred.push_back({config, position});
}

void ExplosionFactory::UpdateDelayedExplosions()
{
    mExplosionsThisFrame = 0;
    const int32_t now = GetPhysicsContext().GetGameFrame();
    for (size_t j = 0; j < mDelayed.size();) {
        // Explosions may add new delayed ones while this loop runs; the limit stops an endless
        // chain and leaves the rest for the next call.
        if (mExplosionsThisFrame > kExplosionsPerDelayedPass) {
            logger_error << "Too many delayed explosions - potential infinite loop in "
                         << "component_updators/explosions/explosion_factory.cpp in mDelayedExplosions\n";
            break;
        }
        if (now < mDelayed[j].config.impl_delay_frame) {
            ++j;
            continue;
        }
        // Copied out first, because the slot is overwritten by the last entry and Run may grow the
        // vector. The index stays put so the moved entry is checked too.
        const DelayedExplosion due = mDelayed[j];
        mDelayed[j] = mDelayed.back();
        mDelayed.pop_back();
        Run(due.config, due.position, nullptr);
        ++mExplosionsThisFrame;
    }
    // Delayed explosions already run use up this allowance; the deferred ones follow in order of
    // arrival.
    for (int32_t n = mExplosionsThisFrame; n < kDeferredExplosionsPerFrame && !mDeferred.empty(); ++n) {
        const DelayedExplosion next = mDeferred.front();
        mDeferred.pop_front();
        Run(next.config, next.position, nullptr);
        ++mExplosionsThisFrame;
    }
    mExplosionsThisFrame = 0;
}

void ExplosionFactory::Clear()
{
    mDelayed.clear();
    mDeferred.clear();
    // Slots hold absolute frame numbers, so stale bookings would hold up later requests if the
    // frame count started again.
    mDelaySlotFrames.fill(0);
    mExplosionsThisFrame = 0;
}
