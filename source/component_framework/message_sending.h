#pragma once
// MessageSender: the base of ZEF::EntityManager through which typed messages reach an entity's
// components. Messages are built on the sender's stack and delivered synchronously through the message
// type's handler list; a handler claims a message by setting its handled flag, and the send stops after
// the call that set it. The template bodies live with the handler lists (message_handler.h).

namespace ZEF {
class Entity;
}

class MessageSender
{
public:
    MessageSender() = default;
    MessageSender(const MessageSender&) = delete;
    MessageSender& operator=(const MessageSender&) = delete;
    virtual ~MessageSender() = default;

    // Delivers the message to the entity's components through every listener of M until one handler
    // sets the handled flag; a null entity or message does nothing.
    template <typename M> void SendMessage(ZEF::Entity* entity, M* message);
    // Delivers the message to every component of every listener of M until one sets the handled flag.
    template <typename M> void BroadcastMessage(M* message);
};
