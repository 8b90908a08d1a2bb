#pragma once
// SpriteStainsComponent: the material stains on one of the entity's sprites and their texture page.

#include "component_framework/component.h"
#include "component_framework/component_registration.h"
#include "components/common/owned_run_time_handle.h"
#include "components/sprites/sprite_stains.h"
#include "components/sprites/virtual_texture_handle.h"
#include "utils/any/value_type_info.h"

// What mState holds. It has no name table, so its reflected value has no text.
enum SpriteStainsState : int {
    kStainsIdle = 0,
    kStainsChanged = 1,   // the page must be refilled
    kStainsRequested = 2, // a refill is queued; the entry switches once the page is ready
};
KUVO_VALUE_TYPE(SpriteStainsState, "enum SpriteStainsState");

#define SPRITE_STAINS_COMPONENT_MEMBERS(X)                                                                   \
    X(int, sprite_id, 0, kuvo::meta::Range(0, 10),                                                           \
      "which sprite (in the order in which they appear in the entity) are we going to stain?")               \
    X(bool, fade_stains_towards_srite_top, true, kuvo::meta::Plain(),                                        \
      "if 1, shades get less opaque near the top of the sprite")                                             \
    X(LensValue<int>, stain_shaken_drop_chance_multiplier, (LensValue<int>{1, 0, -1}),                       \
      kuvo::meta::Custom(XmlCustomLensValue<int>),                                                           \
      "how quickly stains are dropped relative to normal drop speed")                                        \
    X(SpriteStains*, mData, nullptr, kuvo::meta::Custom(XmlCustomSpriteStains, KeepDestinationHandle), "")   \
    X(VirtualTextureHandle, mTextureHandle, kNoVirtualTexturePage, OwnedRunTimeHandle(), "")                 \
    X(SpriteStainsState, mState, kStainsIdle, OwnedRunTimeHandle(), "")

class SpriteStainsComponent : public ZEF::Component
{
    ZEF_COMPONENT(SpriteStainsComponent, SPRITE_STAINS_COMPONENT_MEMBERS)

public:
    // A record read from a file into a component that never came alive (an entity template's, say)
    // has no auto-deleter: the component frees it. A live one's deleter has already freed and cleared it.
    ~SpriteStainsComponent() override { delete mData; }
};
ZEF_REGISTER_COMPONENT(SpriteStainsComponent);
