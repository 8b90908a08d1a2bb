#include "debug/debug_settings.h"

#include "reflection/xml_file.h"

// The records' reflected operations, compiled here once.
KUVO_DEFINE_REFLECTED_RECORD(DebugSettings);
KUVO_DEFINE_REFLECTED_RECORD(DebugSettingsRuzos);
KUVO_DEFINE_REFLECTED_RECORD(DebugSettingsToviksDontTouchAndDontMoveToHeader);

namespace {

constexpr const char* kDebugSettingsFile = "temptemp/debug_settings.xml";

// Constructed in this order during static initialisation, each filling its class's name lists.
DebugSettings gDebugSettings;
DebugSettingsToviksDontTouchAndDontMoveToHeader gDebugSettingsToviks;
DebugSettingsRuzos gDebugSettingsRuzos;

} // namespace

DebugSettings* GetDebugSettings()
{
    return &gDebugSettings;
}

DebugSettingsRuzos* GetDebugSettingsRuzos()
{
    return &gDebugSettingsRuzos;
}

DebugSettingsToviksDontTouchAndDontMoveToHeader* GetDebugSettingsToviks()
{
    return &gDebugSettingsToviks;
}

bool IsDebugModeActive()
{
    return gDebugSettingsToviks.mDebugEnabled;
}

void LoadDebugSettings()
{
    LoadXmlFile(gDebugSettings, kDebugSettingsFile);
}

bool SaveDebugSettings()
{
    return SaveXmlFile(gDebugSettings, kDebugSettingsFile, "rootelement", false);
}
