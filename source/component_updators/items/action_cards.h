#pragma once
// Action cards: the child entities of a wand that stand for its actions, and the rebuild of a wand's
// deck in its holder's gun script. The script knows a card by its item number (the item registry), which
// leads back to the card while it lives.

#include "gameplay_utils/queries/inventory_queries.h"
#include "utils/math/vector2.h"

#include <cstdint>
#include <string>

class AbilityComponent;
class GunComponent;
namespace as {
class Sprite;
}
namespace ZEF {
class Entity;
class EntityManager;
} // namespace ZEF

inline constexpr const char* kDefaultActionCardFile = "data/entities/misc/custom_cards/action.xml";
// The used-up notice: the card's icon rises from this height above the card to the next (pixels) while it
// fades out.
inline constexpr float kUsedUpIconStartHeight = 20.0f;
inline constexpr float kUsedUpIconEndHeight = 50.0f;
inline constexpr float kUsedUpIconSeconds = 1.2f;

// A card of the action (upper-cased) loaded at the position; null when its file does not load or the id is
// not a plain name (logged).
ZEF::Entity* LoadItemActionEntity(ZEF::EntityManager& manager, const std::string& action_id,
                                  const kuvo::math::CVector2<float>& position);
ZEF::Entity* GetEntityByItemUid(uint32_t uid);
// Whether a new card starts known: it is a card whose action the player has identified (the item
// registry's set), and cards are not shown by unlocks instead.
bool IsCardActionIdentified(ZEF::EntityManager& manager, ZEF::Entity* card);
// Every card the entity carries (in its wands and inventories) becomes known, its action identified for
// good: a new player knows the spells it starts with.
void IdentifyCarriedCards(ZEF::EntityManager& manager, ZEF::Entity* holder);
// A card whose uses reached 0 shows its action's icon rising and fading in the world's sprite layer
// (from its wand, when in one); the icon sprite, or null when the card has uses left, its action no icon,
// or no world is shown.
as::Sprite* ShowUsedUpActionIcon(ZEF::EntityManager& manager, ZEF::Entity* card);
// The wand's deck anew in the holder's script: the cards sorted by slot, the deck cleared, the gun set,
// every card numbered and, unless permanently attached, added with its uses.
void InitItemActionEntity(ZEF::EntityManager& manager, ZEF::Entity* holder, ZEF::Entity* wand);
// A card of the action, with unlimited uses, added to the deck in the script of the holder's enabled gun
// component; nothing without one.
void AddCardToHolderDeck(ZEF::EntityManager& manager, ZEF::Entity* holder, const std::string& action_id);
