#pragma once
// MessageListener<C, M>: a route, one base class of a system per message type it hears. It stands in the
// handler list of M and hands each delivery to the system's OnMessage, once per component of type C:
// for one entity, its components in chain order (oldest first, fixed when delivery begins); for a
// broadcast, every component of the buffer in slot order over the slots that existed when it began.
// Enabled flags and kill states are not looked at. Delivery ends after the call that leaves the message
// handled. The listener keeps no pointer to its system: it finds it again by a cross-cast.

#include "component_framework/component_updator_base.h"
#include "component_framework/message_handler.h"
#include "utils/logger/logger.h"

#include <vector>

namespace ZEF::impl {
void LogListenerWithoutSystem();
}

template <typename C, typename M> class MessageListener : public IMessageHandler<M>
{
public:
    // Final: MayHear answers for this delivery.
    void HandleMessage(ZEF::Entity* entity, M* message) final
    {
        ZEF::ComponentBufferBase* buffer = nullptr;
        if (!FindBuffer(buffer)) {
            return;
        }
        std::vector<ZEF::Component*> components;
        if (buffer) {
            buffer->CollectComponents(entity, components);
        }
        for (ZEF::Component* component : components) {
            OnMessage(entity, static_cast<C*>(component), message);
            if (message->mHandled) {
                return;
            }
        }
    }

    void HandleMessage(M* message) override
    {
        ZEF::ComponentBufferBase* buffer = nullptr;
        if (!FindBuffer(buffer) || !buffer) {
            return;
        }
        const int32_t slot_count = buffer->SlotCount();
        for (int32_t slot = 0; slot < slot_count; ++slot) {
            ZEF::Component* component = buffer->ComponentAt(slot);
            if (!component) {
                continue;
            }
            OnMessage(buffer->EntityAt(slot), static_cast<C*>(component), message);
            if (message->mHandled) {
                return;
            }
        }
    }

    // A delivery reaches OnMessage only through a component of type C of the entity; one to a route that
    // is no system's logs its warning.
    bool MayHear(const ZEF::Entity* entity) override
    {
        const ZEF::ComponentUpdatorBase* system = System();
        if (!system) {
            return true;
        }
        const ZEF::ComponentBufferBase* buffer = system->GetComponentBuffer();
        return buffer && buffer->FirstSlot(entity) >= 0;
    }

    // The system's handler of M, once per component of type C.
    virtual void OnMessage(ZEF::Entity* entity, C* component, M* message) = 0;

protected:
    MessageListener() = default;
    ~MessageListener() = default;

private:
    const ZEF::ComponentUpdatorBase* System() const
    {
        return dynamic_cast<const ZEF::ComponentUpdatorBase*>(this);
    }

    // False (and a logged warning) when the complete object is not a system.
    bool FindBuffer(ZEF::ComponentBufferBase*& buffer)
    {
        const ZEF::ComponentUpdatorBase* system = System();
        if (!system) {
            ZEF::impl::LogListenerWithoutSystem();
            return false;
        }
        buffer = system->GetComponentBuffer();
        return true;
    }
};
