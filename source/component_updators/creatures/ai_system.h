#pragma once
// AIData and AISystem: the timed slots of an AIComponent. Each slot holds a value, its period in frames,
// the frame it is next due and the address of its own value; the system refreshes the due slots once a
// frame. Slot 0 follows the entity's position, slots 3 and 4 follow the refresh flag (always clear from
// the system), the others only keep their schedule. Main thread only.
//
// Every AIComponent owns exactly one record: the system makes it when the component is added and hands
// it to an auto-deleter. A component copied from another one arrives with the other's pointer; the
// system gives it a record of its own, so that the two deleters never free the same record.

#include "component_framework/component_updator.h"
#include "components/creatures/ai_component.h"

#include <array>
#include <cstdint>

struct AIPoint
{
    float x = 0.0f;
    float y = 0.0f;
    float weight = 0.0f;
};

template <typename T> struct AITimedSlot
{
    explicit AITimedSlot(int32_t period_frames) : period(period_frames), self(&value) {}
    AITimedSlot(const AITimedSlot&) = delete;
    AITimedSlot& operator=(const AITimedSlot&) = delete;

    // Whether the slot is due at the frame; when it is, it is next due a period later.
    bool TakeDue(int32_t frame)
    {
        if (frame < next_frame) {
            return false;
        }
        next_frame = frame + period;
        return true;
    }

    T value{};
    int32_t period = 0;
    int32_t next_frame = 0; // 0: due on the first refresh
    T* self = nullptr;
};

// The 8-byte slot that begins with a bool.
struct AIFlagValue
{
    bool flag = false;
    uint8_t rest[7] = {};
};

struct AIData
{
    AIData() = default;
    AIData(const AIData&) = delete;
    AIData& operator=(const AIData&) = delete;

    // Refreshes the slots due at the frame: slot 0 takes the position with weight 1, slot 3 the flag,
    // slot 4 the weight 1 or 0 from the flag.
    void Update(const kuvo::math::CVector2<float>& position, int32_t frame, bool flag);

    AITimedSlot<AIPoint> position{1};
    AITimedSlot<uint64_t> slot1{10};
    AITimedSlot<uint64_t> slot2{20};
    AITimedSlot<AIFlagValue> flag{20};
    AITimedSlot<AIPoint> weighted_point{20};
    AITimedSlot<uint64_t> slot5{20};
    AITimedSlot<uint64_t> slot6{1};
    AITimedSlot<uint64_t> slot7{1};
};

class AISystem : public ZEF::ComponentUpdator<AIComponent, AISystem, 0>
{
public:
    using ComponentUpdator::ComponentUpdator;

    // Gives the component a record of its own unless it already owns the one it points to.
    void OnComponentAddedToEntity(ZEF::Entity* entity, AIComponent* component) override;
    void UpdateComponent(ZEF::Entity* entity, AIComponent* component);
};
