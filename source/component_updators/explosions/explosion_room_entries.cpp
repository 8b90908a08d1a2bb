/*
 * Passes calls made through the IExplosionEntries interface on to the free functions of the same
 * names, through one shared object that holds no state.
 */
#include "component_updators/explosions/explosion_room_entries.h"

#include "component_updators/explosions/explosion_factory.h"
#include "component_updators/explosions/game_effect_loading.h"

namespace {

class ExplosionRoomEntriesImpl final : public IExplosionEntries
{
public:
    // The leading :: is needed in these methods: an unqualified name would find the member itself
    // first and call it without end.
    void DoExplosion(const ConfigExplosion& config, const kuvo::math::CVector2<float>& position) override
    {
        ::DoExplosion(config, position);
    }
    GameEffectComponent* GetGameEffectLoadTo(ZEF::EntityManager& manager, ZEF::Entity* entity,
                                             GAME_EFFECT::Enum kind, bool always_load_new) override
    {
        return ::GetGameEffectLoadTo(manager, entity, kind, always_load_new);
    }
    GameEffectComponent* AttachGameEffectEntity(ZEF::EntityManager& manager, ZEF::Entity* target,
                                                const std::string& file, uint32_t caster, int32_t caster_herd,
                                                ZEF::Entity** out, bool reuse) override
    {
        return ::AttachGameEffectEntity(manager, target, file, caster, caster_herd, out, reuse);
    }
};

} // namespace

IExplosionEntries& ExplosionRoomEntries()
{
    // Built on the first call and kept until the program exits, so callers may hold the reference
    // but must not delete it.
    static ExplosionRoomEntriesImpl entries;
    return entries;
}
