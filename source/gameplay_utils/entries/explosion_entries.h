#pragma once
// IExplosionEntries: how the other rooms set off an explosion and put a game effect on an entity. Both
// run the explosion room's own rules (the explosion's queue and pass; an effect's resistances,
// polymorph and exclusivity groups), so that room implements this and the game's system registration
// installs it before any system runs. A call before that is our own bug and stops. Main thread only.

#include "gameplay_utils/entries/room_entries.h"
#include "grid/cells/config_explosion.h"
#include "reflection/enum_tables.h"
#include "utils/math/vector2.h"

#include <cstdint>
#include <string>

class GameEffectComponent;
namespace ZEF {
class Entity;
class EntityManager;
} // namespace ZEF

class IExplosionEntries
{
public:
    virtual ~IExplosionEntries() = default;
    // An explosion without a responsible entity, on a copy of the settings.
    virtual void DoExplosion(const ConfigExplosion& config, const kuvo::math::CVector2<float>& position) = 0;
    // The entity's effect of the kind; without one (or always with always_load_new) the kind's standard
    // file is loaded onto it. Null when none was found or loaded.
    virtual GameEffectComponent* GetGameEffectLoadTo(ZEF::EntityManager& manager, ZEF::Entity* entity,
                                                     GAME_EFFECT::Enum kind, bool always_load_new) = 0;
    // Loads the effect file onto the target unless one of its effects is resisted (with reuse, an effect
    // of the same kind the target has is the result instead); the attached entity goes to out when given.
    // Null when nothing was attached.
    virtual GameEffectComponent* AttachGameEffectEntity(ZEF::EntityManager& manager, ZEF::Entity* target,
                                                        const std::string& file, uint32_t caster,
                                                        int32_t caster_herd, ZEF::Entity** out,
                                                        bool reuse) = 0;
};

inline void SetExplosionEntries(IExplosionEntries* entries)
{
    RoomEntries<IExplosionEntries>::Set(entries);
}
// The installed entries; stops when none is installed.
inline IExplosionEntries& ExplosionEntries()
{
    return RoomEntries<IExplosionEntries>::Get();
}
