/*
 * Stores one host pointer, which may be null, so callers check it.
 */
#include "gameplay_utils/hooks/gun_script_host.h"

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
