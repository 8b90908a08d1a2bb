// Component types declared from their gameplay records: registered, reflected and copied by the rule.

#include "component_framework/entity_manager.h"
#include "component_framework/tag_manager.h"
#include "components/audio/audio_listener_component.h"
#include "components/damage/health_bar_component.h"
#include "components/sprites/fog_of_war_remover_component.h"
#include "components/status/wallet_valuable_component.h"
#include "components/wands/mana_reloader_component.h"
#include "components/world_props/debug_follow_mouse_component.h"
#include "components/world_props/location_marker_component.h"
#include "gameplay/component_xml_support.h"

#include <gtest/gtest.h>
#include <memory>

TEST(DeclaredComponents, RegisterWithTheirSavedMembers)
{
    // An empty member list expects a component that saves no members of its own, while a listed
    // name has to match the registered member's name exactly.
    const std::pair<const char*, std::vector<std::string>> cases[] = {
        {"AudioListenerComponent", {"z"}},
        {"DebugFollowMouseComponent", {}},
        {"FogOfWarRemoverComponent", {"radius"}},
        {"HealthBarComponent", {}},
        {"LocationMarkerComponent", {"id"}},
        {"ManaReloaderComponent", {}},
        {"WalletValuableComponent", {"money_value"}},
    };
    ExpectRegisteredWithSavedMembers(cases);
    // The defaults are read from freshly constructed temporaries, so a changed initial value shows
    // up here even while the registration still matches.
    EXPECT_EQ(WalletValuableComponent().money_value, 10);
    EXPECT_EQ(FogOfWarRemoverComponent().radius, 140.0f);
}

TEST(DeclaredComponents, MemberlessCopyTakesOnlyTagsAndFlag)
{
    InitEntitySystem(false);
    // This type has an empty member list in the table above, so a copy has just the enabled flag
    // and the tags to carry over.
    HealthBarComponent source;
    source.SetEnabledRaw(false);
    source.AddTag("health_bar_copy_tag");
    HealthBarComponent target;
    target.CopyFrom(&source);
    EXPECT_FALSE(target.mIsEnabled);
    // The tag sets are compared whole, so an extra tag in the target fails as surely as a missing
    // one.
    EXPECT_EQ(target.mTags, source.mTags);
}
