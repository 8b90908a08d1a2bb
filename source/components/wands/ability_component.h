/*
 * Brings together what an item needs to fire, wait, recharge and kick back, as settings followed
 * by the run-time values that go with them. cooldown_frames belongs with mNextFrameUsable,
 * reload_time_frames with mReloadFramesLeft, max_charged_actions with mChargeCount, and
 * charge_wait_frames with mNextChargeFrame. When use_gun_script is set, the Lua gun system takes
 * over from the default behaviour, and the two nested config records supply its constants.
 */
#pragma once
// AbilityComponent: the ability of a wand, gun or usable item: what it shoots, its mana, charging, recoil and
// gun script settings.

#include "component_framework/component.h"
#include "component_framework/component_registration.h"
#include "components/common/config_gun_action_info.h"
#include "components/wands/config_gun.h"

// mItemRecoil drives two movements at once: at 0.5 the start coefficients give an offset of 0.5 *
// 1 = 0.5 and a rotation of 0.5 * 5 = 2.5. A durability of -1 is a marker, so test for it before
// counting slots down; 0 is an ordinary value. mNextFrameUsable and mNextChargeFrame are frame
// numbers, while mReloadFramesLeft is a remaining count: at frame 600 a wait of 30 is stored as
// 630 in the first form and as 30 in the second.
#define ABILITY_COMPONENT_MEMBERS(X)                                                                         \
    X(int, cooldown_frames, 0, kuvo::meta::Range(0, 60000), "")                                              \
    X(std::string, entity_file, "", kuvo::meta::FilePath("data/"), "the projectile entity file")             \
    X(std::string, sprite_file, "", kuvo::meta::FilePath("data/"), "")                                       \
    X(int, entity_count, 1, kuvo::meta::Range(0, 60000), "")                                                 \
    X(bool, never_reload, false, kuvo::meta::Plain(), "")                                                    \
    X(int, reload_time_frames, 0, kuvo::meta::Plain(), "")                                                   \
    X(float, mana, 0.0f, kuvo::meta::Plain(), "")                                                            \
    X(float, mana_max, 100.0f, kuvo::meta::Plain(), "")                                                      \
    X(float, mana_charge_speed, 10.0f, kuvo::meta::Plain(), "")                                              \
    X(bool, rotate_in_hand, true, kuvo::meta::Plain(), "")                                                   \
    X(float, rotate_in_hand_amount, 1.0f, kuvo::meta::Plain(),                                               \
      "[0-1], how much does the item rotate related to the actual aiming angle")                             \
    X(float, rotate_hand_amount, 0.7f, kuvo::meta::Plain(),                                                  \
      "[0-1], how much does hand sprite rotate related to the actual aiming angle")                          \
    X(bool, fast_projectile, false, kuvo::meta::Plain(),                                                     \
      "if 1, then the velocity of the bullet is increased quite a bit. Lightning requires this")             \
    X(float, swim_propel_amount, 0.0f, kuvo::meta::Range(-1000.0f, 1000.0f), "")                             \
    X(int, max_charged_actions, 0, kuvo::meta::Plain(), "")                                                  \
    X(int, charge_wait_frames, 10, kuvo::meta::Plain(), "")                                                  \
    X(float, item_recoil_recovery_speed, 15.0f, kuvo::meta::Plain(),                                         \
      "How quickly does the item return to resting state after getting recoil")                              \
    X(float, item_recoil_max, 1.0f, kuvo::meta::Plain(), "Maximum distance moved by recoil")                 \
    X(float, item_recoil_offset_coeff, 1.0f, kuvo::meta::Plain(),                                            \
      "Item distance moved by recoil = mItemRecoil * item_recoil_offset_coeff")                              \
    X(float, item_recoil_rotation_coeff, 5.0f, kuvo::meta::Plain(),                                          \
      "Item rotation by recoil = mItemRecoil * item_recoil_rotation_coeff")                                  \
    X(std::string, base_item_file, "data/entities/base_item.xml", kuvo::meta::FilePath("data/"),             \
      "when dropping / throwing the item, this is the base_item that we add the ability component to")       \
    X(bool, use_entity_file_as_projectile_info_proxy, false, kuvo::meta::Plain(), "")                        \
    X(bool, shooting_reduces_amount_in_inventory, false, kuvo::meta::Plain(), "")                            \
    X(bool, throw_as_item, false, kuvo::meta::Plain(), "")                                                   \
    X(bool, simulate_throw_as_item, false, kuvo::meta::Plain(),                                              \
      "If 1, the item will be work as normal ability, but throwing animation is played by the user")         \
    X(int, max_amount_in_inventory, 1, kuvo::meta::Plain(), "")                                              \
    X(int, amount_in_inventory, 1, kuvo::meta::Plain(), "")                                                  \
    X(bool, drop_as_item_on_death, true, kuvo::meta::Plain(), "")                                            \
    X(std::string, ui_name, "[NOT_SET]", kuvo::meta::Plain(), "way to name the weapons")                     \
    X(bool, use_gun_script, false, kuvo::meta::Plain(),                                                      \
      "If 1, the default ability behaviour is replaced with one that uses the lua gun system.")              \
    X(bool, is_toviks_gun, false, kuvo::meta::Plain(), "if 1, TODO( TOVIK)")                                 \
    X(ConfigGun, gun_config, ConfigGun(), kuvo::meta::Object(), "Constants for gun script")                  \
    X(ConfigGunActionInfo, gunaction_config, ConfigGunActionInfo(), kuvo::meta::Object(),                    \
      "Constants for gun script")                                                                            \
    X(std::string, add_these_child_actions, "", kuvo::meta::Plain(),                                         \
      "e.g. 'bullet,bullet,damage' ... actions are parsed into a string. These are added as actual "         \
      "entities when the item is initialized")                                                               \
    X(int, current_slot_durability, -1, kuvo::meta::Plain(),                                                 \
      "After this many slots the last slot of the gun is removed. -1 means not initialized/infinite.")       \
    X(std::string, slot_consumption_function, "_get_gun_slot_durability_default", kuvo::meta::Plain(),       \
      "Name of the lua function in 'gun.lua' that is called to calculate durability of the last slot in "    \
      "the gun")                                                                                             \
    X(int, mNextFrameUsable, 0, kuvo::meta::NoSerialize(), "")                                               \
    X(int, mAmmoLeft, 0, kuvo::meta::NoSerialize(), "")                                                      \
    X(int, mReloadFramesLeft, 0, kuvo::meta::NoSerialize(), "")                                              \
    X(int, mChargeCount, 0, kuvo::meta::Plain(), "")                                                         \
    X(int, mNextChargeFrame, 0, kuvo::meta::NoSerialize(), "")                                               \
    X(float, mItemRecoil, 0.0f, kuvo::meta::NoSerialize(), "")                                               \
    X(bool, mIsInitialized, false, kuvo::meta::Plain(), "")

// mIsInitialized and mChargeCount are serialised, unlike the other run-time values. The flag tells
// a loaded item from a fresh one, which matters because add_these_child_actions is turned into
// real entities at initialisation, and a second run would add them again. Mana is serialised too,
// so a wand keeps its level; a fresh one starts at 0 of 100.
class AbilityComponent : public ZEF::Component
{
    // The list is passed by its name alone; a function-like macro without parentheses is not
    // expanded until the receiving macro applies it. Inside the list each line but the last must
    // end in a backslash, and a // comment there would swallow the entries after it, because lines
    // are joined before comments are removed. An initialiser with commas inside braces needs
    // parentheses around it, or the preprocessor splits it into several arguments.
    ZEF_COMPONENT(AbilityComponent, ABILITY_COMPONENT_MEMBERS)
};
// Stands after the class, so the type is complete here. The two config records are held by value,
// which is why their headers are included and forward declarations would not do.
ZEF_REGISTER_COMPONENT(AbilityComponent);
