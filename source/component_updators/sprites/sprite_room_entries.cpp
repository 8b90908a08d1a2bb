/*
 * Puts sprite, light and particle functions behind the ISpriteEntries interface, so callers need
 * only that interface. The object holds no state of its own; each call is forwarded with its
 * arguments unchanged.
 */
#include "component_updators/sprites/sprite_room_entries.h"

#include "component_framework/system_manager.h"
#include "component_updators/sprites/light_system.h"
#include "component_updators/sprites/particle_emitter_system.h"
#include "component_updators/sprites/sprite_system.h"

namespace {

class SpriteRoomEntriesImpl final : public ISpriteEntries
{
public:
    void CreateSprite(ZEF::Entity* entity, SpriteComponent* component) override
    {
        SpriteSystem::CreateSprite(entity, component);
    }
    // The leading :: is needed here and in the forwards below: without it the name would resolve
    // to this member, which would call itself without end.
    as::Sprite* DetachSprite(SpriteComponent* component) override { return ::DetachSprite(component); }
    void ReleaseSprite(SpriteComponent* component) override { ::ReleaseSprite(component); }
    void SetSpriteZIndex(SpriteComponent* component, float z) override { ::SetSpriteZIndex(component, z); }
    void SetSpriteZIndexRelativeTo(ZEF::EntityManager* manager, SpriteComponent* component,
                                   ZEF::Entity* other, const std::string& tag, float offset) override
    {
        ::SetSpriteZIndexRelativeTo(manager, component, other, tag, offset);
    }
    ZEF::Entity* SpawnLightFlash(ZEF::EntityManager* entities, const kuvo::math::CVector2<float>& position,
                                 float duration, float radius, uint32_t r, uint32_t g, uint32_t b) override
    {
        return ::SpawnLightFlash(entities, position, duration, radius, r, g, b);
    }
    void EmitParticlesAt(ZEF::Entity* entity, ParticleEmitterComponent* emitter, float x, float y,
                         int32_t count) override
    {
        // With no particle emitter system registered the request is dropped silently.
        if (auto* emitters = ZEF::SystemManager::Get().GetSystem<ParticleEmitterSystem>()) {
            emitters->EmitParticlesAt(entity, emitter, x, y, count);
        }
    }
};

} // namespace

ISpriteEntries& SpriteRoomEntries()
{
    // Built on the first call and kept until the program exits, so the returned reference can be
    // held; the language makes this first construction happen once even with several threads.
    static SpriteRoomEntriesImpl entries;
    return entries;
}
