/*
 * Stores one effect as a kind plus the data that different kinds may need, so some rows matter
 * only for certain values of effect or ragdoll_effect. custom_effect_id counts when effect is
 * CUSTOM, and the custom ragdoll file when ragdoll_effect is CUSTOM_RAGDOLL_ENTITY. A polymorph
 * pairs its target file with the serialized entity held in mSerializedData. No row is marked
 * NoSerialize, not even the m-prefixed state, so counters and caster handle are not excluded from
 * saved data by their metadata.
 */
#pragma once
// GameEffectComponent: one game effect (of a kind, for a number of frames) held by a child entity of the
// affected entity.

#include "component_framework/component.h"
#include "component_framework/component_registration.h"
#include "grid/cells/serialize_material.h"
#include "reflection/enum_tables.h"

// effect defaults to ELECTROCUTION and not to NONE, so set it explicitly for anything else. A
// frames value of -1 lasts forever, while 300 ends after 300 frames. An exclusivity_group of 0
// takes no part in replacement; if two effects both use group 2, loading the second with
// LoadGameEffectEntityTo removes the first. teleportation_probability is not a fraction and runs
// opposite to its name: 600 teleports less often than 300, and teleportation_delay_min_frames
// still sets a minimum of 30 frames between jumps.
#define GAME_EFFECT_COMPONENT_MEMBERS(X)                                                                     \
    X(GAME_EFFECT::Enum, effect, GAME_EFFECT::ELECTROCUTION,                                                 \
      kuvo::meta::Custom(XmlCustomEnum<GAME_EFFECT::FromString>), "GAME_EFFECT")                             \
    X(std::string, custom_effect_id, "", kuvo::meta::FilePath("data/"),                                      \
      "if 'effect' is set to 'CUSTOM', this will define effect uniqueness.")                                 \
    X(int, frames, -1, kuvo::meta::Plain(), "how many frames does it affect -1 = forever")                   \
    X(int, exclusivity_group, 0, kuvo::meta::Plain(),                                                        \
      "if > 0, previous game effects with the same exclusivity group as new one will be removed when "       \
      "calling LoadGameEffectEntityTo")                                                                      \
    X(bool, report_block_msg, true, kuvo::meta::Plain(), "to disable the block message that rises")          \
    X(bool, disable_movement, false, kuvo::meta::Plain(), "if set, will disable movement")                   \
    X(RAGDOLL_FX::Enum, ragdoll_effect, RAGDOLL_FX::NONE,                                                    \
      kuvo::meta::Custom(XmlCustomEnum<RAGDOLL_FX::FromString>), "if set, will use this for ragdoll effect") \
    X(int, ragdoll_material, 0, kuvo::meta::Custom(grid::SerializeMaterial),                                 \
      "converts to string name of the material that ragdoll is made out of")                                 \
    X(std::string, ragdoll_effect_custom_entity_file, "", kuvo::meta::FilePath("data/"),                     \
      "an entity that is loaded to each ragdoll part if 'ragdoll_effect' is set to 'CUSTOM_RAGDOLL_ENTITY'") \
    X(bool, ragdoll_fx_custom_entity_apply_only_to_largest_body, false, kuvo::meta::Plain(),                 \
      "if 1, 'ragdoll_effect_custom_entity_file' is loaded only to the largest piece in the ragdoll ")       \
    X(std::string, polymorph_target, "", kuvo::meta::FilePath("data/"),                                      \
      "when doing a polymorph, this is what we convert it to")                                               \
    X(std::string, mSerializedData, "", kuvo::meta::Plain(),                                                 \
      "polymorph stores the serialized entity here...")                                                      \
    X(unsigned int, mCaster, 0, kuvo::meta::Plain(), "Contains a handle to the caster of this GameEffect")   \
    X(int, mCasterHerdId, 0, kuvo::meta::Plain(), "Contains the herd if of the caster of this GameEffect")   \
    X(int, teleportation_probability, 600, kuvo::meta::Plain(),                                              \
      "How likely is it that we teleport, larger = less often")                                              \
    X(int, teleportation_delay_min_frames, 30, kuvo::meta::Plain(), "Never teleports more often that this")  \
    X(float, teleportation_radius_min, 128.0f, kuvo::meta::Plain(), "")                                      \
    X(float, teleportation_radius_max, 1024.0f, kuvo::meta::Plain(), "")                                     \
    X(int, teleportations_num, 0, kuvo::meta::Plain(),                                                       \
      "How many times has this GameEffectComponent teleported the owner?")                                   \
    X(bool, caused_by_stains, false, kuvo::meta::Plain(), "Did we occur because someone got stained?")       \
    X(bool, mInvisible, false, kuvo::meta::Plain(), "Are we invisible?")                                     \
    X(int, mCounter, 0, kuvo::meta::Plain(), "Counts stuff")                                                 \
    X(int, mCooldown, 0, kuvo::meta::Plain(), "Counts cooldown")

// ragdoll_material is an int in memory but is serialized through grid::SerializeMaterial, which
// converts it to the material's name, so data files should carry the name and not the number.
class GameEffectComponent : public ZEF::Component
{
    ZEF_COMPONENT(GameEffectComponent, GAME_EFFECT_COMPONENT_MEMBERS)
};
ZEF_REGISTER_COMPONENT(GameEffectComponent);
