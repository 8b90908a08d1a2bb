#pragma once
// The polymorph: an effect of a polymorph kind replaces its target by another creature for as long as it
// lasts. The target is kept whole (children included) as Base64 text inside the effect, so the form can
// be saved and loaded with the world; on the effect's last frame the former entity comes back in place
// of the new form. A player's new form is handed the player's role through the explosion context's
// hooks. Main thread only.

#include "reflection/enum_tables.h"

#include <string>

class GameEffectComponent;
namespace ZEF {
class Entity;
class EntityManager;
} // namespace ZEF

// Whether an effect of the polymorph kind may come to the target. Refused for a player while players may
// not be polymorphed, for what carries "polymorphable_NOT", and for what is polymorphed already (a form
// tagged "polymorphed", or an effect of the kind on it or a child). The target and its children are
// looked over whatever refuses it: the last effect entity of the kind met before a "polymorphed" one goes
// to existing.
bool MayPolymorph(ZEF::EntityManager& manager, ZEF::Entity* target, GAME_EFFECT::Enum kind,
                  ZEF::Entity*& existing);

// Stores the target in the effect, kills it ("HAX_polymorph_death") and loads its new form at its place:
// the effect's `polymorph_target`, a random animal for the random kind or "[RANDOM]", and a flying sheep
// or bat now and then (always for a player of the plain kind). The new form carries "polymorphed". Null,
// and the target left as it was, when the new form could not be loaded.
ZEF::Entity* PolymorphInto(ZEF::EntityManager& manager, ZEF::Entity* target, GameEffectComponent& effect);

// The effect's last frame: the stored entity comes back at its form's position, the form of a polymorph
// kind drops its items, and the form goes (and with it the effect). Nothing without stored text; a stored text that does not read back
// leaves the form as it is and is logged.
void RestorePolymorphed(ZEF::EntityManager& manager, ZEF::Entity* effect_entity, GameEffectComponent& effect);

// RFC 4648 Base64 back to bytes: "" on success; a text whose length is no multiple of 4 gives "Input data
// size is not a multiple of 4" and leaves out as it was.
std::string DecodeBase64(const std::string& text, std::string& out);
