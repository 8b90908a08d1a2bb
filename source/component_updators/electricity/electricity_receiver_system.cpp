/*
 * Scans a square of cells for fresh current and reports the change from quiet to electrified. The
 * state is not stored but derived from the last frame in which current was seen, so it is
 * evaluated once before and once after the scan and the two are compared.
 */
#include "component_updators/electricity/electricity_receiver_system.h"

#include "component_framework/entity_manager_templates.h"
#include "component_framework/message_types_world.h"
#include "component_updators/electricity/electric_cells.h"
#include "gameplay_utils/contexts/physics_context.h"

bool IsReceiverElectrified(const ElectricityReceiverComponent* receiver, int32_t frame)
{
    return frame - receiver->mLastFrameElectrified < receiver->active_time_frames;
}

void ElectricityReceiverSystem::UpdateComponent(ZEF::Entity* entity, ElectricityReceiverComponent* receiver)
{
    const int32_t frame = GetPhysicsContext().GetGameFrame();
    const kuvo::math::CVector2<int> at = CellCoordinates(entity->GetPosition());
    const int32_t cx = at.x + receiver->offset_x;
    const int32_t cy = at.y + receiver->offset_y;
    const bool was = IsReceiverElectrified(receiver, frame);
    const int32_t r = receiver->radius;
    for (int32_t dy = -r; dy <= r; ++dy) {
        for (int32_t dx = -r; dx <= r; ++dx) {
            if (IsCellElectrified(GetContextCell(cx + dx, cy + dy), frame)) {
                receiver->mLastFrameElectrified = frame;
                // Ends the row, not the scan; later rows can only write the same frame again.
                break;
            }
        }
    }
    const bool now = IsReceiverElectrified(receiver, frame);
    // Both values use the same frame and the scan can only renew the stamp, so a difference here
    // means switched on.
    if (now == was) {
        return;
    }
    if (now && receiver->switch_on_msg_interval_frames > 0) {
        if (frame < receiver->mNextSwitchOnMsgFrame) {
            // The message is dropped, not postponed: the receiver must go quiet and light up again
            // before another can be sent.
            return;
        }
        receiver->mNextSwitchOnMsgFrame = frame + receiver->switch_on_msg_interval_frames;
    }
    Message_ElectricityReceiverSwitched message;
    message.is_electrified = now;
    mEntityManager->SendMessage(entity, &message);
}
