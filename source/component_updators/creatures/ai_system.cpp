/*
 * Gives each added AIComponent a timed record of its own, then on each update feeds that record
 * the entity's position and the current game frame, so that its due slots refresh.
 */
#include "component_updators/creatures/ai_system.h"

#include "gameplay_utils/contexts/physics_context.h"

namespace {

// Whether one of the component's deleters holds the record.
bool OwnsRecord(const AIComponent& component)
{
    // A set data pointer alone does not prove ownership, since a copied component carries one too.
    for (const ZEF::AutoDeleter* deleter : component.mAutoDeleters) {
        if (deleter->mRemembersPointer && deleter->mPointer == component.data) {
            return true;
        }
    }
    return false;
}

} // namespace

void AIData::Update(const kuvo::math::CVector2<float>& at, int32_t frame, bool refresh_flag)
{
    if (position.TakeDue(frame)) {
        *position.self = {at.x, at.y, 1.0f};
    }
    // Called only to move next_frame on; no value is written.
    slot1.TakeDue(frame);
    slot2.TakeDue(frame);
    if (flag.TakeDue(frame)) {
        flag.self->flag = refresh_flag;
    }
    if (weighted_point.TakeDue(frame)) {
        weighted_point.self->weight = refresh_flag ? 1.0f : 0.0f;
    }
    slot5.TakeDue(frame);
    slot6.TakeDue(frame);
    slot7.TakeDue(frame);
}

void AISystem::OnComponentAddedToEntity(ZEF::Entity* /*entity*/, AIComponent* component)
{
    if (component->data && OwnsRecord(*component)) {
        return;
    }
    // The old pointer is dropped without a delete, because its record belongs to another
    // component's deleter.
    component->data = new AIData();
    component->AddAutoDeleter(component->data);
}

void AISystem::UpdateComponent(ZEF::Entity* entity, AIComponent* component)
{
    if (!component->data) {
        return;
    }
    component->data->Update(entity->GetPosition(), GetPhysicsContext().GetGameFrame(), false);
}
