/*
 * Hands out one shared ElectricityContext, built on the first call.
 */
#include "gameplay_utils/electricity_context.h"

ElectricityContext& GetElectricityContext()
{
    static ElectricityContext context;
    return context;
}
