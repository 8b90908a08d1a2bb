/*
 * Passes calls made through the IDamageEntries interface on to the free functions of the damage
 * step and the area hit. One stateless object serves all callers, so the other rooms depend on the
 * interface alone.
 */
#include "component_updators/damage/damage_room_entries.h"

#include "component_updators/damage/damage_step.h"
#include "component_updators/damage/small_damage_systems.h"

namespace {

class DamageRoomEntriesImpl final : public IDamageEntries
{
public:
    // The leading :: matters in each of these methods: without it the name would resolve to the
    // method itself and the call would recurse without end.
    void TakeDamage(const Damage& damage) override { ::TakeDamage(damage); }
    void InflictDamage(ZEF::Entity* target, DamageModelComponent* model, float amount, uint32_t type_bits,
                       const std::string& description, RAGDOLL_FX::Enum ragdoll_fx,
                       const kuvo::math::CVector2<float>& impulse, ZEF::Entity* responsible,
                       const kuvo::math::CVector2<float>& position, float knockback_force) override
    {
        ::InflictDamage(target, model, amount, type_bits, description, ragdoll_fx, impulse, responsible,
                        position, knockback_force);
    }
    void ApplyKnockback(ZEF::Entity* entity, DamageModelComponent& model, float vx, float vy,
                        bool flash) override
    {
        ::ApplyKnockback(entity, model, vx, vy, flash);
    }
    // any_damaged goes through by reference, so the caller sees what the free function writes to
    // it, besides the returned value.
    bool ApplyToEntitiesInBox(float radius, float damage, uint32_t type_bits, float knockback_force,
                              const std::string& description, ZEF::Entity* dealer,
                              const kuvo::math::CVector2<float>& centre,
                              const kuvo::math::CVector2<float>& impulse, bool& any_damaged,
                              const std::string& target_tag, RAGDOLL_FX::Enum ragdoll_fx) override
    {
        return ::ApplyToEntitiesInBox(radius, damage, type_bits, knockback_force, description, dealer, centre,
                                      impulse, any_damaged, target_tag, ragdoll_fx);
    }
};

} // namespace

IDamageEntries& DamageRoomEntries()
{
    // Built on the first call and kept until the program ends, so callers may hold on to the
    // reference.
    static DamageRoomEntriesImpl entries;
    return entries;
}
