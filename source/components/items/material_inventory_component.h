/*
 * Stores a container's amounts by material id and answers how much it holds, how full it is and
 * whether more fits. Fullness and the room check both go through GetTotal, so they share its
 * truncation to whole cells. The amounts are saved through XmlCustomMaterialCounts, which uses
 * material names in place of ids.
 */
#pragma once
// MaterialInventoryComponent: the amounts of each material an entity carries, and how they leak and spill.

#include "component_framework/component.h"
#include "component_framework/component_registration.h"
#include "components/items/material_count_list_form.h"

// In count_per_material_type the index is the material id, and an index past the end simply means
// none of that material. The XML form leaves out zeros, so {0, 5, 0} comes back as {0, 5} under
// the same material list. Check the size before indexing.
#define MATERIAL_INVENTORY_COMPONENT_MEMBERS(X)                                                              \
    X(bool, drop_as_item, true, kuvo::meta::Plain(), "if true, drops a bag that the player can big up")      \
    X(bool, on_death_spill, false, kuvo::meta::Plain(),                                                      \
      "if true, on the death this will explode all the materials into air")                                  \
    X(float, leak_on_damage_percent, 0.0f, kuvo::meta::Plain(),                                              \
      "if higher than 0 then it might leak when projectile damage happens")                                  \
    X(float, leak_pressure_min, 0.7f, kuvo::meta::Plain(), "leak pressure coefficient")                      \
    X(float, leak_pressure_max, 1.1f, kuvo::meta::Plain(), "leak pressure coefficient")                      \
    X(float, min_damage_to_leak, 0.09f, kuvo::meta::Plain(),                                                 \
      "the minimum damage that has to be done in order for a leak to occur")                                 \
    X(float, b2_force_on_leak, 0.0f, kuvo::meta::Range(0.0f, 10.0f),                                         \
      "if 0, nothing happens, elsewise will add a b2 force to the particleemitter which will push the "      \
      "b2body")                                                                                              \
    X(float, death_throw_particle_velocity_coeff, 1.0f, kuvo::meta::Plain(),                                 \
      "how far do we throw material particles on death?")                                                    \
    X(bool, kill_when_empty, false, kuvo::meta::Plain(),                                                     \
      "if set, will send MessageDeath when materials are drained")                                           \
    X(bool, halftime_materials, false, kuvo::meta::Plain(),                                                  \
      "if true, will multiply the materials with the given halftimes")                                       \
    X(double, max_capacity, -1.0, kuvo::meta::Plain(),                                                       \
      "how much materials we can store in total. < 0 = infinite")                                            \
    X(std::vector<double>, count_per_material_type, {}, kuvo::meta::Custom(XmlCustomMaterialCounts),         \
      "Count of each material indexed by material type ID")                                                  \
    X(float, audio_collision_size_modifier_amount, 0.0f, kuvo::meta::Range(0.0f, 1.0f),                      \
      "if > 0, 'fullness of this container' * 'audio_collision_size_modifier_amount' is added to collision " \
      "audio event size")                                                                                    \
    X(bool, is_death_handled, false, kuvo::meta::NoSerialize(), "")

class MaterialInventoryComponent : public ZEF::Component
{
    // The list becomes data members that the methods below use by name, so renaming an entry means
    // changing them too.
    ZEF_COMPONENT(MaterialInventoryComponent, MATERIAL_INVENTORY_COMPONENT_MEMBERS)

public:
    // Every count added up, truncated toward zero; 0 for no counts.
    int GetTotal() const
    {
        // Adding in double keeps fractions until the end: three amounts of 0.5 give 1, whereas
        // truncating each one first would give 0.
        double total = 0.0;
        for (double count : count_per_material_type) {
            total += count;
        }
        return static_cast<int>(total);
    }
    // The total against max_capacity, or against 300 cells without a capacity; not clamped.
    float GetFullness() const
    {
        // A capacity of 0 takes the 300 branch as a negative one does, which also avoids dividing
        // by zero. With no capacity, 150 cells give 0.5 and 450 give 1.5.
        const float divisor = max_capacity > 0.0 ? static_cast<float>(max_capacity) : 300.0f;
        return static_cast<float>(GetTotal()) / divisor;
    }
};
ZEF_REGISTER_COMPONENT(MaterialInventoryComponent);

// Whether the container takes more: always with a negative (unlimited) capacity, else while the
// capacity is above the truncated total.
inline bool MaterialInventoryHasRoom(const MaterialInventoryComponent& inventory)
{
    // Zero is not unlimited here: an empty container with capacity 0 has no room. With capacity
    // 100, a sum of 99.9 counts as 99 and leaves room, while 100.4 counts as 100 and does not.
    return inventory.max_capacity < 0.0 || inventory.max_capacity > static_cast<double>(inventory.GetTotal());
}
