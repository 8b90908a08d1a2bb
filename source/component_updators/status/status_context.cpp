/*
 * Holds the one shared status context, built on the first call.
 */
#include "component_updators/status/status_context.h"

StatusContext& GetStatusContext()
{
    static StatusContext context;
    return context;
}
