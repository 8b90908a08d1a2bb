#pragma once
// VerletPhysicsSystem (update order 400): the soft bodies of VerletPhysicsComponent. When a component is
// added it lays out the points and links (chain, cloth or blob) and pins them to the entity's world
// joints; each frame its PreLoop steps every body on the update job pool, each job with its own random
// generator seeded from the frame and the entity, then the main thread stains the cells the points ran
// into and turns the drops shaken off cloths into particles; the serial walk uploads cloth pictures.
//
// mForcePoints is the frame's list of radial pushes: game code appends to it before the system's pass
// (explosions, kicks); it acts on every point in reach during the pass and is emptied after it.
//
// A body outside the limits (more than 160 points, more links than the 320 slots, width below 1, a
// link naming a point past the used ones) is refused with a log line and never stepped.

#include "component_framework/component_updator.h"
#include "component_framework/message_listener.h"
#include "component_framework/message_types_combat.h"
#include "component_updators/physics/verlet_step.h"
#include "components/physics/verlet_physics_component.h"
#include "gameplay_utils/entries/physics_entries.h"

#include <cstdint>
#include <vector>

namespace grid {
class WorldSim;
}

// A liquid drop shaken off a cloth: material, position and velocity in pixels (per second).
struct VerletDrop
{
    int32_t material = 0;
    VerletVec2 position;
    VerletVec2 velocity;
};

inline constexpr int32_t kVerletMaxDropsPerFrame = 8192;

// [SECTION] Link layouts (called by the body construction after the points are placed)
void BuildChainLinks(VerletPhysicsComponent& c);
void BuildClothLinks(VerletPhysicsComponent& c);
void BuildBlobLinks(VerletPhysicsComponent& c);
// The links a layout needs for the component's points and width.
int32_t VerletLinksNeeded(const VerletPhysicsComponent& c);
// Whether the counts, width and used links lie within the arrays.
bool IsVerletBodyValid(const VerletPhysicsComponent& c);
// The point a world joint pins: past the last point means the last; -1 for none (no points or a
// negative index).
int32_t VerletJointPoint(const VerletPhysicsComponent& c, int32_t verlet_point_index);

class VerletPhysicsSystem : public ZEF::ComponentUpdator<VerletPhysicsComponent, VerletPhysicsSystem, 0>,
                            public MessageListener<VerletPhysicsComponent, Message_Teleported>
{
public:
    using ComponentUpdator::ComponentUpdator;

    int32_t GetUpdateOrder() const override { return 400; }
    void OnComponentAddedToEntity(ZEF::Entity* entity, VerletPhysicsComponent* component) override;
    void PreLoop(ZEF::ComponentBuffer<VerletPhysicsComponent>* buffer) override;
    void PostUpdate() override;
    void OnMessage(ZEF::Entity* entity, VerletPhysicsComponent* component,
                   Message_Teleported* message) override;
    void UpdateComponent(ZEF::Entity* entity, VerletPhysicsComponent* component);

    // One component's step for this frame (a worker job's element function).
    void SimulateComponent(VerletPhysicsComponent* component, uint32_t slot);

    std::vector<VerletForcePoint> mForcePoints;

private:
    struct FrameContext
    {
        int32_t frame = 0;
        float wind = 0.0f;
        const grid::WorldSim* world_sim = nullptr;
        bool has_cull_rect = false;
        float cull_min_x = 0.0f;
        float cull_min_y = 0.0f;
        float cull_max_x = 0.0f;
        float cull_max_y = 0.0f;
        int32_t stain_drop_chance_div = 100;
        ZEF::ComponentBuffer<VerletPhysicsComponent>* buffer = nullptr;
    };
    // What one slot's job leaves for the main thread.
    struct JobOutput
    {
        std::vector<VerletCellStain> stains;
        std::vector<VerletDrop> drops;
    };

    void BeginFrame(ZEF::ComponentBuffer<VerletPhysicsComponent>* buffer);
    void EndFrame();
    bool IsCulled(const VerletPhysicsComponent& c) const;
    // The world wind scaled by the sky light over the first point: cloths in the open blow, those deep
    // underground hang still. 0 without points or a world map.
    float WindAt(const VerletPhysicsComponent& c) const;
    void SetLinkSpritesVisible(ZEF::Entity* entity, int32_t count, bool visible);
    void Pin(ZEF::Entity* entity, VerletPhysicsComponent& c);
    void FullStep(ZEF::Entity* entity, VerletPhysicsComponent& c, VerletStepParams& params);
    void ApplyParentVelocity(ZEF::Entity* entity, VerletPhysicsComponent& c, VerletVec2* forces);
    void ApplyForcePoints(const VerletPhysicsComponent& c, VerletVec2* forces) const;
    void Present(ZEF::Entity* entity, VerletPhysicsComponent& c, bool frozen, bool invisible,
                 kuvo::RandomGenerator& random, std::vector<VerletDrop>& drops);
    void DropStains(ZEF::Entity* entity, VerletPhysicsComponent& c, kuvo::RandomGenerator& random,
                    std::vector<VerletDrop>& drops);
    void PlaceLinkSprites(ZEF::Entity* entity, VerletPhysicsComponent& c);

    FrameContext mFrame;
    std::vector<JobOutput> mOutputs; // one per buffer slot, filled by that slot's job
};
