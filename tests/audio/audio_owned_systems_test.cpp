// The systems of the music energy's affectors and of the projectiles' hit effects are registered with
// the game's others; the affectors' system answers the music's box query from its components.
#include "audio/audio_systems.h"
#include "component_framework/entity.h"
#include "component_framework/entity_manager.h"
#include "component_framework/event_manager.h"
#include "component_framework/system_manager.h"
#include "component_updators/component_registrations.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <memory>

namespace {

// Looks the systems up by name among the manager's creators, so it covers registration alone; no
// system is created or run.
TEST(AffectorAndHitEffectSystems, AreRegisteredWithTheGamesSystems)
{
    RegisterGameComponents();
    RegisterAudioSystems();
    std::vector<std::string> names;
    for (const auto* creator : ZEF::SystemManager::Get().GetAutoCreators()) {
        names.push_back(creator->GetName());
    }
    // The reported names include the "class " prefix and the whole string is compared, so a bare
    // type name would not be found.
    for (const char* name : {"class MusicEnergyAffectorSystem", "class HitEffectSystem"}) {
        EXPECT_NE(std::find(names.begin(), names.end(), name), names.end()) << name;
    }
}

TEST(AffectorAndHitEffectSystems, TheAffectorsSystemListsTheAffectorsInABox)
{
    RegisterGameComponents();
    ZEF::EventManager events;
    ZEF::EntityManager entities(&events);
    MusicEnergyAffectorSystem system(&events, &entities);
    ZEF::Entity* near = entities.CreateEntity();
    near->SetPosition({10.0f, 10.0f});
    entities.AddComponent(near, new MusicEnergyAffectorComponent(), true);
    ZEF::Entity* far = entities.CreateEntity();
    far->SetPosition({500.0f, 10.0f});
    entities.AddComponent(far, new MusicEnergyAffectorComponent(), true);
    // This system is built by hand rather than by the manager, so it is also handed its component
    // buffer by hand.
    system.SetComponentBuffer(
        entities.GetComponentBuffer(GetComponentTypeId<MusicEnergyAffectorComponent>()));
    // Both entities have y 10; only x tells them apart, 10 inside the box and 500 beyond its edge
    // at 100.
    const std::vector<ZEF::Entity*> found = system.GetEntitiesInBox({0.0f, 0.0f}, {100.0f, 100.0f});
    EXPECT_EQ(found, std::vector<ZEF::Entity*>{near});
    // Runs while the system and the event manager are still alive; the locals themselves die in
    // reverse order, the system first.
    entities.DestroyAllEntities();
}

} // namespace
