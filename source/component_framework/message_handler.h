#pragma once
// Handler lists: for every message type M one process-wide list of the live objects that derive from
// IMessageHandler<M>, in construction order until one leaves (the last entry then takes its place).
// A send walks the list synchronously, re-reading its length at every step, and stops after the handler
// that left the message's handled flag set; the flag is never tested before the first handler.
// No lock: handlers are made and destroyed, and messages sent, on the main thread, or on the world's
// loading thread while the main thread sends none.
// A sender that sends the same message again and again may ask once whether any handler could act on it
// for one entity (MessageMayBeHeard) and keep the answer as message_hearing.h says.

#include "component_framework/message.h"
#include "component_framework/message_hearing.h"
#include "component_framework/message_sending.h"
#include "component_framework/object_random_stream.h"

#include <algorithm>
#include <vector>

namespace ZEF {
class Entity;
}

template <typename M> class IMessageHandler;

// The handler list of M: created empty on first use and never destroyed, so it outlives every handler,
// static ones included.
template <typename M> std::vector<IMessageHandler<M>*>& MessageHandlerList()
{
    static auto* const list = new std::vector<IMessageHandler<M>*>();
    return *list;
}

template <typename M> class IMessageHandler
{
public:
    IMessageHandler()
    {
        MessageHandlerList<M>().push_back(this);
        ++ZEF::MessageHearingEpoch();
    }
    IMessageHandler(const IMessageHandler&) = delete;
    IMessageHandler& operator=(const IMessageHandler&) = delete;

    // Delivery addressed to one entity.
    virtual void HandleMessage(ZEF::Entity* /*entity*/, M* /*message*/) {}
    // Delivery addressed to nobody in particular (broadcast).
    virtual void HandleMessage(M* /*message*/) {}
    // False only when a delivery to the entity would do nothing, as its components stand now.
    virtual bool MayHear(const ZEF::Entity* /*entity*/) { return true; }

    // What a delivery draws comes from the handler's own stream, never from its sender's.
    kuvo::RandomStream* HandlerRandomStream()
    {
        if (mRandomStream == nullptr) {
            mRandomStream = RandomStreamOfObject(*this);
        }
        return mRandomStream;
    }

protected:
    // A handler is destroyed through its most-derived type, never through this base.
    ~IMessageHandler()
    {
        ++ZEF::MessageHearingEpoch();
        std::vector<IMessageHandler<M>*>& list = MessageHandlerList<M>();
        const auto at = std::find(list.begin(), list.end(), this);
        if (at == list.end()) {
            return;
        }
        *at = list.back();
        list.pop_back();
    }

private:
    kuvo::RandomStream* mRandomStream = nullptr;
};

// Whether a delivery of M to the entity may reach any handler that acts on it.
template <typename M> bool MessageMayBeHeard(const ZEF::Entity* entity)
{
    std::vector<IMessageHandler<M>*>& list = MessageHandlerList<M>();
    return std::any_of(list.begin(), list.end(),
                       [entity](IMessageHandler<M>* handler) { return handler->MayHear(entity); });
}

template <typename M> void MessageSender::SendMessage(ZEF::Entity* entity, M* message)
{
    if (!message || !entity) {
        return;
    }
    std::vector<IMessageHandler<M>*>& list = MessageHandlerList<M>();
    for (std::size_t i = 0; i < list.size(); ++i) {
        kuvo::ScopedRandomStream stream(list[i]->HandlerRandomStream());
        list[i]->HandleMessage(entity, message);
        if (message->mHandled) {
            return;
        }
    }
}

template <typename M> void MessageSender::BroadcastMessage(M* message)
{
    if (!message) {
        return;
    }
    std::vector<IMessageHandler<M>*>& list = MessageHandlerList<M>();
    for (std::size_t i = 0; i < list.size(); ++i) {
        kuvo::ScopedRandomStream stream(list[i]->HandlerRandomStream());
        list[i]->HandleMessage(message);
        if (message->mHandled) {
            return;
        }
    }
}
