#pragma once
// How a system that keeps joints or bodies across frames hears of their destruction: it registers with
// the body world's destruction listener, and again whenever a new world (with a listener of its own)
// has come. Main thread: from the system's PreUpdate, and where it makes or is given what it keeps,
// which may be destroyed before its first pass.

#include "gameplay_utils/contexts/physics_context.h"
#include "physics/cell_bodies/cell_body_world.h"
#include "physics/contacts/physics_listener.h"
#include "physics/rigid_bodies/body_reference.h"

// `registered_with` remembers the listener the system is registered with; `added` turns true at the
// first registration.
inline void RegisterWithWorldDestructionListener(grid::PhysicsDestructionListener* system,
                                                 grid::PhysicsListener*& registered_with, bool& added)
{
    grid::CellBodyWorld* bodies = GetPhysicsContext().bodies;
    if (!bodies) {
        return;
    }
    auto* listener = dynamic_cast<grid::PhysicsListener*>(bodies->GetPhysicsWorld().GetDestructionListener());
    if (listener && listener != registered_with) {
        listener->AddDestructionListener(system);
        registered_with = listener;
        added = true;
    }
}
