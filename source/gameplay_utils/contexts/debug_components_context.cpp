/*
 * Keeps one context for the whole program, built on the first call with its hooks unset.
 */
#include "gameplay_utils/contexts/debug_components_context.h"

DebugComponentsContext& GetDebugComponentsContext()
{
    static DebugComponentsContext context;
    return context;
}
