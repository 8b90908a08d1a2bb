#pragma once
// The auto-deleters that tie a rigid body's life to its component. They read the component's body
// member when they are deleted, not when they are made: whoever clears the member first (the body
// system when it learns the body is gone, or when the component leaves its body in the world) also
// cancels the release.

#include "component_framework/component.h"

class b2Body;
class PhysicsWorld;

namespace grid {
class IGridWorld;
}

// A plain rigid body: destroyed through the physics world after waiting for it to unlock.
class b2BodyAutoDeleter : public ZEF::AutoDeleter
{
public:
    b2BodyAutoDeleter(b2Body** body_member, PhysicsWorld* world) : mBodyMember(body_member), mWorld(world) {}
    ~b2BodyAutoDeleter() override;

private:
    b2Body** mBodyMember = nullptr;
    PhysicsWorld* mWorld = nullptr;
};

// A body made of cells: the cell world releases it with its cells (and waits for the world itself).
class b2BodyGridWorldAutoDeleter : public ZEF::AutoDeleter
{
public:
    b2BodyGridWorldAutoDeleter(b2Body** body_member, grid::IGridWorld* grid_world)
        : mBodyMember(body_member), mGridWorld(grid_world)
    {
    }
    ~b2BodyGridWorldAutoDeleter() override;

private:
    b2Body** mBodyMember = nullptr;
    grid::IGridWorld* mGridWorld = nullptr;
};
