#include "component_updators/wands/wand_context.h"

#include "component_updators/wands/gun_script_host.h"

namespace {
IGunScriptHost* gGunScriptHost = nullptr;
}

void SetGunScriptHost(IGunScriptHost* host)
{
    gGunScriptHost = host;
}

IGunScriptHost* GetGunScriptHost()
{
    return gGunScriptHost;
}

WandContext& GetWandContext()
{
    static WandContext context;
    return context;
}
