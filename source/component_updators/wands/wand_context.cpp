/*
 * Holds the one shared context, built on the first call.
 */
#include "component_updators/wands/wand_context.h"

WandContext& GetWandContext()
{
    static WandContext context;
    return context;
}
