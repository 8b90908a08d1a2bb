/*
 * Hands out one shared DebugComponentsContext, built on the first call.
 */
#include "gameplay_utils/debug_components_context.h"

DebugComponentsContext& GetDebugComponentsContext()
{
    static DebugComponentsContext context;
    return context;
}
