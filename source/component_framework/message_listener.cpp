/*
 * Keeps the logging outside the template, so all MessageListener instantiations share one
 * function.
 */
#include "component_framework/message_listener.h"

namespace ZEF::impl {

void LogListenerWithoutSystem()
{
    logger_error << "CRASH WARNING! HandleMessage() - error happened, we're not of type ZEF::EntitySystem"
                 << "\n";
}

} // namespace ZEF::impl
