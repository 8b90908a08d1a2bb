#pragma once
// ConfigPendingPortal: one end of a portal pair that waits in the world state to be created: where it
// stands and leads, the two ids, and the id of the entity standing at it (run-time only: an id, so that
// an end that went with its area is found gone, not followed).

#include "component_framework/entity.h"
#include "reflection/reflected_record.h"
#include "utils/any/math_value_types.h"

#include <string>

#define CONFIG_PENDING_PORTAL_MEMBERS(X)                                                                     \
    X(kuvo::math::CVector2<float>, position, (kuvo::math::CVector2<float>()),                                \
      kuvo::meta::Custom(XmlCustomVector2<float>), "")                                                       \
    X(kuvo::math::CVector2<float>, target_position, (kuvo::math::CVector2<float>()),                         \
      kuvo::meta::Custom(XmlCustomVector2<float>), "")                                                       \
    X(unsigned int, id, 0, kuvo::meta::Plain(), "")                                                          \
    X(unsigned int, target_id, 0, kuvo::meta::Plain(), "")                                                   \
    X(bool, is_at_home, false, kuvo::meta::Plain(), "")                                                      \
    X(std::string, target_biome_name, "", kuvo::meta::Plain(), "")                                           \
    X(unsigned int, entity, 0u, kuvo::meta::NoSerialize(), "")

class ConfigPendingPortal : public kuvo::IConfigBase
{
    KUVO_DECLARED_REFLECTED_RECORD(ConfigPendingPortal, CONFIG_PENDING_PORTAL_MEMBERS)
};
KUVO_LISTED_AS(ConfigPendingPortal, ::kuvo::kListedElement);
