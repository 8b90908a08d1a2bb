#pragma once
// Game effects come to an entity as entity files loaded at its position and made its children: the
// standard file of a kind ("data/entities/misc/effect_" + the kind's name in lower case + ".xml"), or a
// given file whose effects are first checked against the target (resistances rolled from its damage
// multipliers, polymorph restrictions, exclusivity groups). Main thread only.
//
// An effect of a polymorph kind replaces its target by a new form and sits on that form
// (game_effect_polymorph.h).

#include "reflection/enum_tables.h"

#include <cstdint>
#include <string>

class GameEffectComponent;
namespace ZEF {
class Entity;
class EntityManager;
} // namespace ZEF

// The standard effect file of the kind.
std::string GameEffectFileOf(GAME_EFFECT::Enum kind);

// The entity's effect of the kind; without one (or always with always_load_new) the kind's standard file
// is loaded onto it. Electrocution and freezing load only when the entity's electricity or ice
// multiplier beats a roll. A file named after the kind is looked for first, and a missing one is logged
// as such; the files of electrocution, freezing and fire are loaded straight away, so a missing one is
// logged, like a file without the kind's component (which stays attached), as no such effect. Null then.
GameEffectComponent* GetGameEffectLoadTo(ZEF::EntityManager& manager, ZEF::Entity* entity,
                                         GAME_EFFECT::Enum kind, bool always_load_new);

// Loads the effect file onto the target unless one of its effects is resisted: each effect of the file
// rolls against the target's matching damage multiplier. An effect of an exclusivity group above 0
// first removes the target's effect of the same group, resisted or not. With reuse, an effect of the
// same kind that the target already has is the result instead. The caster's id and herd go into the
// new effect; the attached effect entity goes to out when given. Null when nothing was attached.
GameEffectComponent* AttachGameEffectEntity(ZEF::EntityManager& manager, ZEF::Entity* target,
                                            const std::string& file, uint32_t caster, int32_t caster_herd,
                                            ZEF::Entity** out, bool reuse);
