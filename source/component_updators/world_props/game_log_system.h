#pragma once
// GameLogSystem: the system of GameLogComponent. It prints into the on-screen game log what happens to
// its entity (text other systems post for it, damage when asked, death) and, once every 61 frames,
// announces a biome the entity enters for the first time: an important message, the biome's music, a
// sound cue and Message_VisitedNewBiome to the entity. The component's report_new_biomes is kept in its
// files but not read. Main thread only.

#include "component_framework/component_updator.h"
#include "component_framework/message_listener.h"
#include "component_framework/message_types_combat.h"
#include "component_framework/message_types_items.h"
#include "component_framework/message_types_world.h"
#include "components/world_props/game_log_component.h"

#include <cstdint>
#include <functional>
#include <string>

class Biome;

// What the game hands the system; an unset function answers frame 0, no biome, the text unchanged, and
// plays nothing.
struct GameLogSystemContext
{
    std::function<int32_t()> frame_number;
    std::function<const Biome*(float x, float y)> biome_at;
    std::function<std::string(const std::string& text)> translate;
    std::function<std::string(const std::string& key, const std::string& parameter)> translate_with_param;
    std::function<void(const std::string& event)> trigger_music_event;
    std::function<void(const std::string& bank, const std::string& event)> play_event;
};
void SetGameLogSystemContext(GameLogSystemContext context);
GameLogSystemContext& GetGameLogSystemContext();

// Entities beyond these x positions are in the world's west and east, whose biomes count apart.
constexpr float kWestEdgeX = -17408.0f;
constexpr float kEastEdgeX = 17408.0f;
constexpr int32_t kNewBiomeCheckFrames = 61;

class GameLogSystem : public ZEF::ComponentUpdator<GameLogComponent, GameLogSystem, 0>,
                      public MessageListener<GameLogComponent, Message_GameLog>,
                      public MessageListener<GameLogComponent, Message_DamageReceived>,
                      public MessageListener<GameLogComponent, Message_ItemPickUp>,
                      public MessageListener<GameLogComponent, Message_Death>
{
public:
    using ComponentUpdator::ComponentUpdator;
    void UpdateComponent(ZEF::Entity* entity, GameLogComponent* component);
    void OnMessage(ZEF::Entity* entity, GameLogComponent* component, Message_GameLog* message) override;
    void OnMessage(ZEF::Entity* entity, GameLogComponent* component,
                   Message_DamageReceived* message) override;
    // A pick-up is logged by the picker's own game-log message; the pick-up itself adds nothing.
    void OnMessage(ZEF::Entity* /*entity*/, GameLogComponent* /*component*/,
                   Message_ItemPickUp* /*message*/) override
    {
    }
    void OnMessage(ZEF::Entity* entity, GameLogComponent* component, Message_Death* message) override;
    void OnVisitedNewBiome(ZEF::Entity* entity, GameLogComponent* component, const Biome& biome);
};
