#pragma once
// ConfigNpcParty: a travelling party of creatures kept in the world state: where it is, which way and
// how fast it goes, and its member entities and their files.

#include "reflection/reflected_record.h"
#include "utils/any/math_value_types.h"

#include <string>
#include <vector>

#define CONFIG_NPC_PARTY_MEMBERS(X)                                                                          \
    X(kuvo::math::CVector2<float>, position, (kuvo::math::CVector2<float>()),                                \
      kuvo::meta::Custom(XmlCustomVector2<float>), "")                                                       \
    X(bool, entities_exist, false, kuvo::meta::Plain(), "")                                                  \
    X(int, direction, 1, kuvo::meta::Plain(), "")                                                            \
    X(float, speed, 10.0f, kuvo::meta::Plain(), "")                                                          \
    X(std::vector<unsigned int>, member_entities, {},                                                        \
      kuvo::meta::Custom(XmlCustomTypedVector<unsigned int>), "")                                            \
    X(std::vector<std::string>, member_files, {}, kuvo::meta::Custom(XmlCustomStringVector), "")

class ConfigNpcParty : public kuvo::IConfigBase
{
    KUVO_DECLARED_REFLECTED_RECORD(ConfigNpcParty, CONFIG_NPC_PARTY_MEMBERS)
};
KUVO_LISTED_AS(ConfigNpcParty, ::kuvo::kListedElement);
