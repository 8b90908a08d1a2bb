#pragma once
// What is left of a body at death: the ragdoll of the entity's ragdoll file (made by the physics room's
// ragdoll loader), pushed by the dead entity's own velocity and the killing hit, and the part entities
// of the effects that want them. Main thread only.

#include "components/damage/damage.h"
#include "utils/safearray/array2d.h"

#include <box2d/b2_body.h>
#include <string>
#include <vector>

class DamageModelComponent;
class PhysicsBodyComponent;
namespace ZEF {
class EntityManager;
}

struct RagdollChoice
{
    RAGDOLL_FX::Enum effect = RAGDOLL_FX::NORMAL;
    std::string material;
    std::string custom_file;
    bool largest_only = false;
};

struct RagdollParts
{
    std::vector<b2Body*> bodies;
    // Per part, the world point where it is joined to an earlier part; (0, 0) for none.
    std::vector<kuvo::math::CVector2<float>> joint_positions;
};

// The blood one part of a torn body sprays from the joint where it hung.
struct BloodSpray
{
    int32_t material = -1; // the spray material
    kuvo::math::CVector2<float> joint;
    kuvo::math::CVector2<float> centre; // the dead entity's position
    float mass = 0.0f;
    float total_mass = 0.0f;
    int32_t absolute_amount = -1; // the body's blood, shared by mass; below 0: by the part's mass alone
    bool some_cosmetic = false;
    bool with_sound = false; // the first spray of a death brings the gush's sound
};
// The sound entity whose components join the first part of a death that sprays.
inline constexpr const char* kBloodSpraySoundFile = "data/entities/misc/audio_blood_spray_sound.xml";
// Gives the part entity a self-emptying inventory of the spray and the emitters that spray it, and with
// with_sound the gush's sound first; false when the amount comes to nothing (or the material is unknown).
bool AddBloodSpray(ZEF::EntityManager* manager, ZEF::Entity* part, const BloodSpray& spray);

// The ragdoll effect of this death: the hit's, raised by game effects, NO_RAGDOLL_FILE without a file,
// sometimes a blood spray, the forced one, and the camera ragdoll of a player.
RagdollChoice ChooseRagdoll(ZEF::EntityManager* manager, ZEF::Entity* entity,
                            const DamageModelComponent& model, uint32_t type_bits, const Damage& damage);
bool DeathPlaysSound(ZEF::Entity* entity, uint32_t type_bits);

// A new physics body component (not yet added to an entity) that owns the existing body; null when the
// registry makes none.
PhysicsBodyComponent* CreatePhysicsBodyComponentForBody(b2Body* body);
// Loads the ragdoll centred at the position, facing as the entity's horizontal scale; joined or loose.
RagdollParts LoadDeathRagdoll(const std::string& file, const std::string& material,
                              const kuvo::math::CVector2<float>& position, float facing, bool join,
                              const kuvo::math::CVector2<float>& own_push, const Damage& damage,
                              const kuvo::CArray2D<uint32_t>* stains = nullptr);
// Sets about one cell in every_n of each body alight when the death was by fire.
void IgniteRagdollOnFireDeath(ZEF::EntityManager* manager, uint32_t type_bits, ZEF::Entity* entity,
                              const std::vector<b2Body*>& bodies, int32_t every_n);
// The remains of the sprite deaths (frozen, converted, disintegrated, no ragdoll file) made of the
// entity's own sprites, or of its whole tree's with ragdollify_child_entity_sprites.
void CreateSpriteRemains(ZEF::EntityManager* manager, ZEF::Entity* entity, const DamageModelComponent& model,
                         const RagdollChoice& choice, const Damage& damage,
                         const kuvo::math::CVector2<float>& own_push);
void CreateDeathRagdoll(ZEF::EntityManager* manager, ZEF::Entity* entity, const DamageModelComponent& model,
                        const RagdollChoice& choice, uint32_t type_bits, const Damage& damage,
                        const kuvo::math::CVector2<float>& own_push);
