#pragma once
// ISpriteEntries: what the other rooms ask of the sprites room's systems: a sprite component's sprite
// made now or handed over, its depth, a short light flash, and a burst of an emitter's particles. The sprites
// room implements this and the game's system registration installs it before any system runs. A call before
// that is our own bug and stops. Main thread only.

#include "gameplay_utils/entries/room_entries.h"
#include "utils/math/vector2.h"

#include <cstdint>
#include <string>

class ParticleEmitterComponent;
namespace as {
class Sprite;
}
class SpriteComponent;
namespace ZEF {
class Entity;
class EntityManager;
} // namespace ZEF

class ISpriteEntries
{
public:
    virtual ~ISpriteEntries() = default;
    // Makes or re-makes the sprite when it is missing or image_file changed; called right after a change
    // of image_file or rect_animation.
    virtual void CreateSprite(ZEF::Entity* entity, SpriteComponent* component) = 0;
    // The component lets go of its sprite (out of its render list, held no more) and hands it over; null
    // when it held none.
    virtual as::Sprite* DetachSprite(SpriteComponent* component) = 0;
    // Takes the sprite out of its render list and deletes it, so that the next frame makes it anew from
    // image_file.
    virtual void ReleaseSprite(SpriteComponent* component) = 0;
    // Stores the depth and moves the render-list entry with it.
    virtual void SetSpriteZIndex(SpriteComponent* component, float z) = 0;
    // The depth just in front of (negative offset) or behind the other entity's sprites carrying the tag.
    virtual void SetSpriteZIndexRelativeTo(ZEF::EntityManager* manager, SpriteComponent* component,
                                           ZEF::Entity* other, const std::string& tag, float offset) = 0;
    // A short light at the position; null when none was made.
    virtual ZEF::Entity* SpawnLightFlash(ZEF::EntityManager* entities,
                                         const kuvo::math::CVector2<float>& position, float duration,
                                         float radius, uint32_t r, uint32_t g, uint32_t b) = 0;
    // A burst of the emitter's particles at a point, ignoring its timers.
    virtual void EmitParticlesAt(ZEF::Entity* entity, ParticleEmitterComponent* emitter, float x, float y,
                                 int32_t count) = 0;
};

inline void SetSpriteEntries(ISpriteEntries* entries)
{
    RoomEntries<ISpriteEntries>::Set(entries);
}
// The installed entries; stops when none is installed.
inline ISpriteEntries& SpriteEntries()
{
    return RoomEntries<ISpriteEntries>::Get();
}
