#include "component_updators/world_props/collision_trigger_system.h"

#include "component_framework/entity_manager_templates.h"
#include "component_framework/message_types_world.h"
#include "components/creatures/animal_ai_component.h"
#include "components/creatures/genome_data_component.h"
#include "components/projectiles/projectile_component.h"
#include "gameplay_utils/physics_context.h"

#include <cmath>
#include <cstring>

namespace {

// -1: the trigger belongs to no herd and answers to anyone. The frame is read only for a genome's herd.
int32_t OwnHerd(const ZEF::EntityManager& manager, ZEF::Entity* entity)
{
    int32_t herd = -1;
    if (GenomeDataComponent* genome = manager.GetFirstComponent<GenomeDataComponent>(entity)) {
        herd = genome->herd_id.Get(GetPhysicsContext().GetGameFrame());
    }
    if (ProjectileComponent* projectile = manager.GetFirstComponent<ProjectileComponent>(entity)) {
        herd = projectile->mShooterHerdId;
    }
    return herd;
}

ZEF::Entity* Prey(const ZEF::EntityManager& manager, ZEF::Entity* entity)
{
    AnimalAIComponent* ai = manager.GetFirstComponent<AnimalAIComponent>(entity);
    return ai ? EntityRegistry::GetEntity(ai->mGreatestPrey) : nullptr;
}

[[gnu::always_inline]] inline bool InsideBox(const kuvo::math::CVector2<float>& p,
                                             const kuvo::math::CVector2<float>& min,
                                             const kuvo::math::CVector2<float>& max)
{
    return min.x <= p.x && p.x < max.x && min.y <= p.y && p.y < max.y;
}

// Two words of the text, the first and the last, that overlap when it is shorter than both.
template <typename Word> bool SameEnds(const char* a, const char* b, std::size_t size)
{
    Word head_a;
    Word head_b;
    Word tail_a;
    Word tail_b;
    std::memcpy(&head_a, a, sizeof(Word));
    std::memcpy(&head_b, b, sizeof(Word));
    std::memcpy(&tail_a, a + size - sizeof(Word), sizeof(Word));
    std::memcpy(&tail_b, b + size - sizeof(Word), sizeof(Word));
    return head_a == head_b && tail_a == tail_b;
}

// Tags are short: compared in place, a word at a time, as a call to compare them costs more than the
// compare, and every trigger compares its tag twice an update.
[[gnu::always_inline]] inline bool SameTag(const std::string& a, const std::string& b)
{
    const std::size_t size = a.size();
    if (size != b.size()) {
        return false;
    }
    if (size >= sizeof(uint32_t) && size <= sizeof(uint64_t)) {
        return SameEnds<uint32_t>(a.data(), b.data(), size);
    }
    if (size > sizeof(uint64_t) && size <= 2 * sizeof(uint64_t)) {
        return SameEnds<uint64_t>(a.data(), b.data(), size);
    }
    for (std::size_t i = 0; i < size; ++i) {
        if (a[i] != b[i]) {
            return false;
        }
    }
    return true;
}

// Whether every point of the box, with its edges' rounding, lies within the radius of its centre: then a
// candidate's place is its box test alone.
[[gnu::always_inline]] inline bool RadiusHoldsBox(const kuvo::math::CVector2<float>& at,
                                                 const kuvo::math::CVector2<float>& half, float radius_squared)
{
    const float hx = std::fabs(half.x);
    const float hy = std::fabs(half.y);
    const float slack = (std::fabs(at.x) + std::fabs(at.y) + hx + hy) * 1.0e-6f + 1.0e-6f;
    const float reach = (hx + slack) * (hx + slack) + (hy + slack) * (hy + slack);
    return reach * 1.0001f < radius_squared;
}

// The box the trigger searches: centred on its entity, its edges as the candidates' test has them.
[[gnu::always_inline]] inline PropShapeIndex::Box SearchBox(const ZEF::Entity* entity,
                                                            const CollisionTriggerComponent* trigger)
{
    const kuvo::math::CVector2<float> at = entity->GetPosition();
    const kuvo::math::CVector2<float> half(trigger->width * 0.5f, trigger->height * 0.5f);
    return PropShapeIndex::Spanned(at - half, at + half);
}

} // namespace

void CollisionTriggerSystem::PreLoop(ZEF::ComponentBuffer<CollisionTriggerComponent>* /*buffer*/)
{
    for (auto& [tag, area] : mAreas) {
        area.stale = true;
    }
}

// Every trigger asks for its tag's area: the last one's, already recorded, is given without a call.
[[gnu::always_inline]] inline PropShapeIndex&
CollisionTriggerSystem::RecordedArea(const std::string& tag)
{
    if (mLastArea && !mLastArea->stale && mLastArea->version == mEntityManager->GetTagListsVersion() &&
        SameTag(*mLastTag, tag)) {
        return mLastArea->index;
    }
    return RecordArea(tag);
}

PropShapeIndex& CollisionTriggerSystem::RecordArea(const std::string& tag)
{
    // Triggers mostly share one tag: the last one's area is tried before the map.
    if (!mLastArea || !SameTag(*mLastTag, tag)) {
        auto found = mAreas.find(tag);
        if (found == mAreas.end()) {
            found = mAreas.try_emplace(std::string(tag)).first;
        }
        mLastTag = &found->first;
        mLastArea = &found->second;
    }
    TagArea& area = *mLastArea;
    const uint64_t version = mEntityManager->GetTagListsVersion();
    if (area.stale || area.version != version) {
        Record(tag, area.index);
        area.stale = false;
        area.version = version;
    }
    return area.index;
}

void CollisionTriggerSystem::Record(const std::string& tag, PropShapeIndex& index)
{
    const ZEF::ComponentBuffer<CollisionTriggerComponent>* buffer = this->mComponentBuffer;
    const int32_t slots = buffer ? static_cast<int32_t>(buffer->mComponents.size()) : 0;
    for (int32_t slot = 0; slot < slots; ++slot) {
        const CollisionTriggerComponent* trigger = buffer->mComponents[static_cast<std::size_t>(slot)];
        if (!trigger || !trigger->IsEnabled() || !SameTag(trigger->required_tag, tag)) {
            index.ClearShape(slot);
            continue;
        }
        index.SetShape(slot, SearchBox(buffer->mEntities[static_cast<std::size_t>(slot)], trigger));
    }
    index.TrimShapes(slots);
    index.Record(*mEntityManager, mEntityManager->GetEntitiesWithTag(tag), PropShapeIndex::Extent::kPosition);
}

// Inline in the update: it runs for every trigger every frame.
[[gnu::always_inline]] inline ZEF::Entity* CollisionTriggerSystem::FindHit(ZEF::Entity* entity,
                                                                           CollisionTriggerComponent* trigger)
{
    const kuvo::math::CVector2<float> at = entity->GetPosition();
    const kuvo::math::CVector2<float> half(trigger->width * 0.5f, trigger->height * 0.5f);
    const kuvo::math::CVector2<float> min = at - half;
    const kuvo::math::CVector2<float> max = at + half;
    const float radius_squared = trigger->radius * trigger->radius;
    // The place and the reach are tested in the walk itself; the other components are read only for a
    // candidate that passes them, and the prey and the herd once per search: most searches find none.
    bool known = false;
    bool refused = false;
    ZEF::Entity* prey = nullptr;
    int32_t herd = -1;
    const auto answers = [&](ZEF::Entity* candidate) {
        if (!known) {
            known = true;
            prey = Prey(*mEntityManager, entity);
            herd = OwnHerd(*mEntityManager, entity);
        }
        if (prey && candidate != prey) {
            return false;
        }
        if (herd < 0 || (trigger->skip_self_frames <= 0 && trigger->self_trigger)) {
            return true;
        }
        GenomeDataComponent* genome = mEntityManager->GetFirstComponent<GenomeDataComponent>(candidate);
        return !genome || genome->herd_id.Get(GetPhysicsContext().GetGameFrame()) != herd;
    };
    const auto hits = [&](ZEF::Entity* candidate) {
        if (candidate->mKillState != 0 || !InsideBox(candidate->GetPosition(), min, max)) {
            return false;
        }
        const kuvo::math::CVector2<float> d = candidate->GetPosition() - at;
        if (candidate == entity || d.x * d.x + d.y * d.y > radius_squared) {
            return false;
        }
        if (!answers(candidate)) {
            refused = true;
            return false;
        }
        return true;
    };
    PropShapeIndex& area = RecordedArea(trigger->required_tag);
    const PropShapeIndex::Box box = PropShapeIndex::Spanned(min, max);
    const int32_t slot = trigger->mSlotIndex;
    // A trigger whose box the radius holds finds what it found before until one of its entities
    // changes: every candidate before that one still fails its place, and that one still passes it.
    const bool by_box = RadiusHoldsBox(at, half, radius_squared);
    ZEF::Entity* kept = nullptr;
    if (by_box && area.Kept(slot, box, entity, kept) && (!kept || answers(kept))) {
        return kept;
    }
    ZEF::Entity* hit = area.FirstTaken(slot, box, mCandidates, hits);
    if (by_box && !refused) {
        area.Keep(slot, box, entity, hit); // none refused: the hit is the first in its place
    }
    return hit;
}

void CollisionTriggerSystem::UpdateComponent(ZEF::Entity* entity, CollisionTriggerComponent* trigger)
{
    if (trigger->skip_self_frames > 0) {
        --trigger->skip_self_frames;
    }
    if (trigger->mTimer >= 1) {
        if (--trigger->mTimer == 0) {
            Message_CollisionTriggerTimerFinished finished;
            mEntityManager->SendMessage(entity, &finished);
            FinishTrigger(entity, trigger, *mEntityManager);
        }
        return;
    }
    ZEF::Entity* hit = FindHit(entity, trigger);
    if (!hit) {
        return;
    }
    Message_CollisionTriggerHit message;
    message.colliding_entity = hit;
    mEntityManager->SendMessage(entity, &message);
    if (trigger->timer_for_destruction >= 1) {
        trigger->mTimer = trigger->timer_for_destruction;
    } else {
        FinishTrigger(entity, trigger, *mEntityManager);
    }
}

void CollisionTriggerSystem::FinishTrigger(ZEF::Entity* entity, CollisionTriggerComponent* trigger,
                                           ZEF::EntityManager& manager)
{
    if (trigger->destroy_this_entity_when_triggered) {
        entity->Kill();
    } else if (trigger->remove_component_when_triggered) {
        manager.RemoveComponent(entity, trigger);
    }
}
