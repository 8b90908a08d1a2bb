#pragma once
// IDamageEntries: how the other rooms hurt an entity. A hit reaches hit points only through the damage
// room's step (multipliers, reactions, death, ragdoll), so the damage room implements this and the
// game's system registration installs it before any system runs. A call before that is our own bug
// and stops. Main thread only.

#include "components/damage/damage.h"
#include "gameplay_utils/entries/room_entries.h"

#include <cstdint>
#include <string>

class DamageModelComponent;

class IDamageEntries
{
public:
    virtual ~IDamageEntries() = default;
    // Applies each amount of the record as its own step.
    virtual void TakeDamage(const Damage& damage) = 0;
    // Applies one amount of any type bits.
    virtual void InflictDamage(ZEF::Entity* target, DamageModelComponent* model, float amount,
                               uint32_t type_bits, const std::string& description,
                               RAGDOLL_FX::Enum ragdoll_fx, const kuvo::math::CVector2<float>& impulse,
                               ZEF::Entity* responsible, const kuvo::math::CVector2<float>& position,
                               float knockback_force) = 0;
    virtual void ApplyKnockback(ZEF::Entity* entity, DamageModelComponent& model, float vx, float vy,
                                bool flash) = 0;
    // Damages every entity of the tag strictly inside the circle around the centre but the dealer and
    // its herd; any_damaged tells whether one was hit; the result whether one of them is marked killed.
    virtual bool ApplyToEntitiesInBox(float radius, float damage, uint32_t type_bits, float knockback_force,
                                      const std::string& description, ZEF::Entity* dealer,
                                      const kuvo::math::CVector2<float>& centre,
                                      const kuvo::math::CVector2<float>& impulse, bool& any_damaged,
                                      const std::string& target_tag, RAGDOLL_FX::Enum ragdoll_fx) = 0;
};

inline void SetDamageEntries(IDamageEntries* entries)
{
    RoomEntries<IDamageEntries>::Set(entries);
}
// The installed entries; stops when none is installed.
inline IDamageEntries& DamageEntries()
{
    return RoomEntries<IDamageEntries>::Get();
}
