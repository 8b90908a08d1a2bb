/*
 * Registers the debug panel's creating function as the config sliders factory.
 */
#include "debug/layer/config_slider_factory.h"

#include "debug/layer/config_slider_panel.h"
#include "reflection/config_slider_members.h"

void InstallConfigSlidersFactory()
{
    SetConfigSlidersFactory(NewDebugConfigSliders);
}
