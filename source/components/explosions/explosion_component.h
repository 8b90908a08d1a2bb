/*
 * Ties one explosion setup to a trigger, with extra values for the case where the trigger is a
 * timer.
 */
#pragma once
// ExplosionComponent: makes its entity explode once: on creation, after a timer or when the component goes
// away.

#include "component_framework/component.h"
#include "component_framework/component_registration.h"
#include "grid/cells/config_explosion.h"
#include "reflection/enum_tables.h"

// The wait is a fixed part plus a random part: timeout_frames 60 and timeout_frames_random 30 give
// 60 to 90 frames. mTimerTriggerFrame starts at -1, which no frame count from 0 upward can equal.
// kill_entity defaults to true, so an entity that has to outlive its explosion needs it set to
// false.
#define EXPLOSION_COMPONENT_MEMBERS(X)                                                                       \
    X(EXPLOSION_TRIGGER_TYPE::Enum, trigger, EXPLOSION_TRIGGER_TYPE::ON_CREATE,                              \
      kuvo::meta::Custom(XmlCustomEnum<EXPLOSION_TRIGGER_TYPE::FromString>), "what triggers the explosion")  \
    X(ConfigExplosion, config_explosion, ConfigExplosion(), kuvo::meta::Object(), "setup for out explosion") \
    X(int, timeout_frames, 0, kuvo::meta::Range(0, 180), "for timer")                                        \
    X(int, timeout_frames_random, 0, kuvo::meta::Range(0, 180),                                              \
      "a random value between 0 and 'timout_frames_random' is added to timer")                               \
    X(bool, kill_entity, true, kuvo::meta::Plain(), "if 1, we kill the entity when exploding")               \
    X(int, mTimerTriggerFrame, -1, kuvo::meta::Plain(), "")

class ExplosionComponent : public ZEF::Component
{
    ZEF_COMPONENT(ExplosionComponent, EXPLOSION_COMPONENT_MEMBERS)
};
ZEF_REGISTER_COMPONENT(ExplosionComponent);
