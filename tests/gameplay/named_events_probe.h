#pragma once
// Collects the names of the named-event messages sent to any entity while it lives.

#include "component_framework/message_handler.h"
#include "component_framework/message_types_world.h"

#include <string>
#include <vector>

struct NamedEvents : public IMessageHandler<Message_NamedEvent>
{
    void HandleMessage(ZEF::Entity* /*entity*/, Message_NamedEvent* message) override
    {
        names.push_back(message->name);
    }
    std::vector<std::string> names;
};
