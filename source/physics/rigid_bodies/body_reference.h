#pragma once
// Who hears of destroyed bodies and joints, and the table that turns a kept body number back into a
// body. Holders of a body across frames keep its number (bodies are identified by number, never by
// pointer: the world reuses body memory) and ask the table each frame.

#include "utils/functionptr/singleton.h"

#include <cstdint>
#include <map>

class b2Body;
class b2Joint;

namespace grid {

// An observer registered with a world's physics listener.
class PhysicsDestructionListener
{
public:
    virtual ~PhysicsDestructionListener() = default;
    // A joint of the world is being destroyed (a body's joints come twice).
    virtual void OnJointDestroyed(b2Joint* /*joint*/) {}
    // The cell world made new_joint to take the place of old_joint, which it destroys right after (a
    // body that lost cells is joined anew where its anchor cells went): holders follow the new one.
    virtual void OnJointReplaced(b2Joint* /*old_joint*/, b2Joint* /*new_joint*/) {}
    // A body with a bridge is being destroyed; it is still whole.
    virtual void OnBodyDestroyed(b2Body* /*body*/) {}
};

// The process-wide table from body number to body. The physics world removes every body it destroys,
// with a bridge or without, so GetBody never hands out a destroyed body.
class b2BodyReference : public PhysicsDestructionListener, public kuvo::CSingleton<b2BodyReference>
{
public:
    // Stores the body under its number (replacing an earlier entry) and returns the number.
    uint32_t AddBody(b2Body* body);
    // Null for 0 and for a number not stored.
    b2Body* GetBody(uint32_t id) const;
    void RemoveBody(uint32_t id);
    void OnBodyDestroyed(b2Body* body) override;

private:
    std::map<uint32_t, b2Body*> mBodies;
};

} // namespace grid
