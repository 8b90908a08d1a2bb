#include "component_updators/world_props/collision_trigger_system.h"

#include "component_framework/entity_manager_templates.h"
#include "component_framework/message_types_world.h"
#include "components/creatures/animal_ai_component.h"
#include "components/creatures/genome_data_component.h"
#include "components/projectiles/projectile_component.h"
#include "gameplay_utils/physics_context.h"

namespace {

// -1: the trigger belongs to no herd and answers to anyone.
int32_t OwnHerd(ZEF::EntityManager& manager, ZEF::Entity* entity, int32_t frame)
{
    int32_t herd = -1;
    if (GenomeDataComponent* genome = manager.GetFirstComponent<GenomeDataComponent>(entity)) {
        herd = genome->herd_id.Get(frame);
    }
    if (ProjectileComponent* projectile = manager.GetFirstComponent<ProjectileComponent>(entity)) {
        herd = projectile->mShooterHerdId;
    }
    return herd;
}

ZEF::Entity* Prey(ZEF::EntityManager& manager, ZEF::Entity* entity)
{
    AnimalAIComponent* ai = manager.GetFirstComponent<AnimalAIComponent>(entity);
    return ai ? EntityRegistry::GetEntity(ai->mGreatestPrey) : nullptr;
}

bool InsideBox(const kuvo::math::CVector2<float>& p, const kuvo::math::CVector2<float>& min,
               const kuvo::math::CVector2<float>& max)
{
    return min.x <= p.x && p.x < max.x && min.y <= p.y && p.y < max.y;
}

// The box the trigger searches: centred on its entity, its edges as the candidates' test has them.
PropShapeIndex::Box SearchBox(const ZEF::Entity* entity, const CollisionTriggerComponent* trigger)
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

const PropShapeIndex& CollisionTriggerSystem::RecordedArea(const std::string& tag)
{
    auto found = mAreas.find(tag);
    if (found == mAreas.end()) {
        found = mAreas.try_emplace(std::string(tag)).first;
    }
    TagArea& area = found->second;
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
        if (!trigger || !trigger->IsEnabled() || trigger->required_tag != tag) {
            index.ClearShape(slot);
            continue;
        }
        index.SetShape(slot, SearchBox(buffer->mEntities[static_cast<std::size_t>(slot)], trigger));
    }
    index.TrimShapes(slots);
    index.Record(*mEntityManager, mEntityManager->GetEntitiesWithTag(tag), PropShapeIndex::Extent::kPosition);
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

ZEF::Entity* CollisionTriggerSystem::FindHit(ZEF::Entity* entity, CollisionTriggerComponent* trigger)
{
    const kuvo::math::CVector2<float> at = entity->GetPosition();
    const kuvo::math::CVector2<float> half(trigger->width * 0.5f, trigger->height * 0.5f);
    mCandidates.clear();
    RecordedArea(trigger->required_tag).Find(trigger->mSlotIndex, SearchBox(entity, trigger), mCandidates);
    if (mCandidates.empty()) {
        return nullptr;
    }
    ZEF::Entity* prey = Prey(*mEntityManager, entity);
    const int32_t frame = GetPhysicsContext().GetGameFrame();
    const int32_t herd = OwnHerd(*mEntityManager, entity, frame);
    const float radius_squared = trigger->radius * trigger->radius;
    for (ZEF::Entity* candidate : mCandidates) {
        if (candidate->mKillState != 0 || !InsideBox(candidate->GetPosition(), at - half, at + half)) {
            continue;
        }
        const kuvo::math::CVector2<float> d = candidate->GetPosition() - at;
        if (candidate == entity || d.x * d.x + d.y * d.y > radius_squared) {
            continue;
        }
        if (prey && candidate != prey) {
            continue;
        }
        if (herd < 0 || (trigger->skip_self_frames <= 0 && trigger->self_trigger)) {
            return candidate;
        }
        GenomeDataComponent* genome = mEntityManager->GetFirstComponent<GenomeDataComponent>(candidate);
        if (!genome || genome->herd_id.Get(frame) != herd) {
            return candidate;
        }
    }
    return nullptr;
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
