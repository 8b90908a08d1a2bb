#pragma once
// PhysicsBodySystem: builds the rigid bodies that an entity's PhysicsBodyComponents describe (from an
// image of cells, a circle fitted to one, or the entity's shape components), keeps entity and body in
// step every frame, and tells everyone which bodies are gone.
//
// The lists of destroyed bodies that tell which bodies are alive (gameplay_utils/services/live_bodies.h) are
// filled here and sorted and rotated at the end of every pass of this system.
//
// Everything runs on the main thread; body changes first wait for the unlocked world.

#include "component_framework/component_updator.h"
#include "component_framework/message_listener.h"
#include "component_framework/message_types_combat.h"
#include "component_framework/message_types_items.h"
#include "component_framework/message_types_world.h"
#include "components/physics/physics_body_component.h"
#include "gameplay_utils/services/live_bodies.h"
#include "grid/core/image_map.h"
#include "physics/rigid_bodies/body_reference.h"
#include "zoru/fileio/image_cache.h"

#include <box2d/b2_body.h>
#include <cstdint>
#include <string>
#include <vector>

namespace grid {
class PhysicsBridge;
class PhysicsListener;
} // namespace grid

// The first script body's uid; each AddPhysicsImage takes the next.
inline constexpr int32_t kFirstScriptBodyUid = 1000;

class PhysicsBodySystem : public ZEF::ComponentUpdator<PhysicsBodyComponent, PhysicsBodySystem, 1>,
                          public grid::PhysicsDestructionListener,
                          public MessageListener<PhysicsBodyComponent, Message_Death>,
                          public MessageListener<PhysicsBodyComponent, Message_PhysicsBodyDestroyed>,
                          public MessageListener<PhysicsBodyComponent, Message_ThrowItem>
{
public:
    PhysicsBodySystem(ZEF::EventManager* events, ZEF::EntityManager* entities);

    // [SECTION] Pass hooks
    int32_t GetUpdateOrder() const override { return 101; }
    void PreUpdate() override;
    bool UpdateWhenEmpty() override { return !mDestructionListenerAdded; }
    void PreLoop(ZEF::ComponentBuffer<PhysicsBodyComponent>* buffer) override;
    void PostUpdate() override;

    // [SECTION] Entity events
    // Builds the bodies of an enabled component (physics_body_creation.cpp).
    void OnComponentAddedToEntity(ZEF::Entity* entity, PhysicsBodyComponent* component) override;
    void OnComponentRemovingFromEntity(ZEF::Entity* entity, PhysicsBodyComponent* component) override;
    void OnEnabledChanged(ZEF::Entity* entity, PhysicsBodyComponent* component) override;

    // [SECTION] Destruction observer and messages
    void OnBodyDestroyed(b2Body* body) override;
    void OnMessage(ZEF::Entity* entity, PhysicsBodyComponent* component, Message_Death* message) override;
    void OnMessage(ZEF::Entity* entity, PhysicsBodyComponent* component,
                   Message_PhysicsBodyDestroyed* message) override;
    // The item's body is built anew where the throw starts and sent off spinning (physics_body_throw.cpp).
    void OnMessage(ZEF::Entity* entity, PhysicsBodyComponent* component, Message_ThrowItem* message) override;

    // [SECTION] Per frame (physics_body_update.cpp)
    // The serial walk, loading what the components after the one updated read, a step ahead each: a
    // thousand bodies' components, bodies and bridges are not in the caches from one frame to the next.
    void WalkBuffer(ZEF::ComponentBuffer<PhysicsBodyComponent>* buffer);
    void UpdateComponent(ZEF::Entity* entity, PhysicsBodyComponent* component);
    void PeriodicUpdateComponent(ZEF::Entity* entity, PhysicsBodyComponent* component);

    // Moves the body of the entity's first enabled body component to the entity's position.
    void UpdatePhysicsBodyToEntityPosition(ZEF::Entity* entity);

    // [SECTION] Building (physics_body_creation.cpp)
    void CreateBodies(ZEF::Entity* entity, PhysicsBodyComponent* component);

    // [SECTION] Script bodies and joints (physics_body_scripts.cpp)
    // A new body component with a body of the image's cells (or a circle filled with them); its uid,
    // or 0 when the file cannot be loaded or has no opaque pixel.
    int32_t AddPhysicsImage(ZEF::Entity* entity, bool is_circle, bool centered, float offset_x,
                            float offset_y, const std::string& image_file, const std::string& material);
    // The same from a loaded image (A R G B pixels, alpha in the top byte); a body that is not a circle
    // takes, per pixel, a material of `cell_materials` above 0 in place of `material`.
    int32_t AddPhysicsImage(ZEF::Entity* entity, bool is_circle, bool centered, float offset_x,
                            float offset_y, const CachedImage& image, const std::string& material,
                            const grid::IntMap* cell_materials = nullptr);
    // A joint component joining the bodies of the two uids (-1 without a component: the ground body);
    // 0, or -1 when a body is missing.
    int32_t AddJointBetweenBodies(ZEF::Entity* entity, int32_t uid_a, int32_t uid_b,
                                  const kuvo::math::CVector2<float>* offset, int32_t joint_type,
                                  bool breakable);

    bool mDestructionListenerAdded = false;

private:
    void RegisterDestructionListener();
    // Releases the component's body through the cell world, or destroys it when the cell world does
    // not own it; the number enters gDestroyedBodyIds.
    void DestroyComponentBody(PhysicsBodyComponent* component);
    // The collision of this frame, else a change of the body's cell count, as a message to the entity.
    void ReportBodyChanges(ZEF::Entity* entity, PhysicsBodyComponent* component);

    grid::PhysicsListener* mRegisteredWith = nullptr;
};

// Where a thrown body starts: (x, y), or, when the way back from just ahead of it along the throw runs
// through cells of other bodies or ground, the point half the margin before the first free place found
// walking back.
kuvo::math::CVector2<float> ThrowStartPosition(const PhysicsBodyComponent* component, float x, float y,
                                               float dx, float dy, float margin);

// Moves the body of the entity's first enabled body component to the entity's position, keeping its
// angle; logs when the entity has none.
void UpdatePhysicsBodyToEntityPosition(ZEF::EntityManager* manager, ZEF::Entity* entity);

// Marks the grid records of both bodies, where they have one, as joined by a joint of their entity's.
void MarkJoined(const b2Body* a, const b2Body* b);

// The uid the next AddPhysicsImage gives; starts at kFirstScriptBodyUid and is never reset.
int32_t PeekNextScriptBodyUid();
// Where two bodies' bounds (world pixels) are joined: the centre of their overlap, taken as it comes
// when they do not overlap.
kuvo::math::CVector2<float> JointPointOfBounds(const kuvo::math::CVector2<float>& min_a,
                                               const kuvo::math::CVector2<float>& max_a,
                                               const kuvo::math::CVector2<float>& min_b,
                                               const kuvo::math::CVector2<float>& max_b);
