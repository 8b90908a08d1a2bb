#pragma once
// What is left of a body at death. A ragdoll file lists part pictures (one data path per line, all of
// one canvas, drawn in place over each other); each part becomes a rigid body of cells of the ragdoll
// material, joined to the latest earlier part whose pixels it touches, and pushed by the dead entity's own
// velocity and the killing hit. Main thread only.

#include "components/damage/damage.h"

#include <box2d/b2_body.h>
#include <string>
#include <vector>

class DamageModelComponent;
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

// The ragdoll effect of this death: the hit's, raised by game effects, NO_RAGDOLL_FILE without a file,
// sometimes a blood spray, the forced one, and the camera ragdoll of a player.
RagdollChoice ChooseRagdoll(ZEF::EntityManager* manager, ZEF::Entity* entity,
                            const DamageModelComponent& model, uint32_t type_bits, const Damage& damage);
bool DeathPlaysSound(ZEF::Entity* entity, uint32_t type_bits);

// The part pictures of a ragdoll file's text: one per line, trailing blanks and line ends cut, empty
// lines skipped.
std::vector<std::string> SplitRagdollFileNames(const std::string& text);
// The part pictures a ragdoll file names; empty for a missing file.
std::vector<std::string> ReadRagdollFileNames(const std::string& file);
// Loads the parts at the top-left (x, y); joined or loose.
RagdollParts LoadRagdoll(const std::string& file, const std::string& material, float x, float y, bool join,
                         const kuvo::math::CVector2<float>& own_push,
                         const kuvo::math::CVector2<float>& impulse);
// Sets about one cell in every_n of each body alight when the death was by fire.
void IgniteRagdollOnFireDeath(ZEF::EntityManager* manager, uint32_t type_bits, ZEF::Entity* entity,
                              const std::vector<b2Body*>& bodies, int32_t every_n);
void CreateDeathRagdoll(ZEF::EntityManager* manager, ZEF::Entity* entity, const DamageModelComponent& model,
                        const RagdollChoice& choice, uint32_t type_bits, const Damage& damage,
                        const kuvo::math::CVector2<float>& own_push);
