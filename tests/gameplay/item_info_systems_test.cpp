// The icon, info and book components have their systems among the game's, like every other kind.
#include "component_framework/system_manager.h"
#include "component_updators/component_registrations.h"
#include "component_updators/system_registrations.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <string>
#include <vector>

TEST(ItemInfoSystems, AreRegisteredWithTheGamesSystems)
{
    RegisterGameComponents();
    RegisterGameSystems();
    std::vector<std::string> names;
    for (const auto* creator : ZEF::SystemManager::Get().GetAutoCreators()) {
        names.push_back(creator->GetName());
    }
    for (const char* name : {"class UIIconSystem", "class UIInfoSystem", "class BookSystem"}) {
        EXPECT_NE(std::find(names.begin(), names.end(), name), names.end()) << name;
    }
}
