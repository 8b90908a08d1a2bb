/*
 * Holds two settings from the entity's data beside the playback state built up while the entity
 * lives. The class itself has no logic.
 */
#pragma once
// SpriteAnimatorComponent: plays prioritised rect animations on the entity's tagged sprites.

#include "component_framework/component.h"
#include "component_framework/component_registration.h"
#include "components/sprites/animation_state.h"

#include <string>
#include <vector>

// The three rows marked NoSerialize are working state, so they have to be filled again after a
// load. The tag starts at 0 and the state list starts empty.
#define SPRITE_ANIMATOR_COMPONENT_MEMBERS(X)                                                                 \
    X(std::string, target_sprite_comp_name, "character", kuvo::meta::Plain(), "")                            \
    X(bool, rotate_to_surface_normal, false, kuvo::meta::Plain(), "")                                        \
    X(std::vector<AnimationState>, mStates, {}, kuvo::meta::NoSerialize(), "")                               \
    X(unsigned long long, mCachedTargetSpriteTag, 0, kuvo::meta::NoSerialize(), "")                          \
    X(std::string, mSendOnFinishedMessageName, "", kuvo::meta::NoSerialize(), "")

class SpriteAnimatorComponent : public ZEF::Component
{
    ZEF_COMPONENT(SpriteAnimatorComponent, SPRITE_ANIMATOR_COMPONENT_MEMBERS)
};
ZEF_REGISTER_COMPONENT(SpriteAnimatorComponent);
