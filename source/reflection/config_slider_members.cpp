/*
 * Keeps the one installed panel maker and calls it on request; with none installed, a request
 * yields null.
 */
#include "reflection/config_slider_members.h"

namespace {
ConfigSlidersFactory gConfigSlidersFactory = nullptr;
}

void SetConfigSlidersFactory(ConfigSlidersFactory factory)
{
    gConfigSlidersFactory = factory;
}

ConfigSliders* NewConfigSliders(IConfigSlidersListener* listener)
{
    return gConfigSlidersFactory ? gConfigSlidersFactory(listener) : nullptr;
}
