/*
 * Returns the same object on every call, so hooks set once reach all callers.
 */
#include "gameplay_utils/contexts/electricity_context.h"

ElectricityContext& GetElectricityContext()
{
    static ElectricityContext context;
    return context;
}
