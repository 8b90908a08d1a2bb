/*
 * Messages about the entity are turned into log lines as they arrive, while biomes are polled from
 * the entity's position on a timer held in the component. Text, frame number, biome lookup and
 * sound come from one shared context of functions, each tested before it is called. A biome that
 * is found goes to OnVisitedNewBiome, which checks it against the component's visited list and
 * announces it only if it was absent.
 */
#include "component_updators/world_props/game_log_system.h"

#include "component_framework/entity.h"
#include "component_framework/entity_manager.h"
#include "gameplay_utils/hooks/game_text_hooks.h"
#include "grid/generation/biome.h"

#include <algorithm>

namespace {

constexpr const char* kEventCueBank = "data/audio/Desktop/event_cues.snd";
constexpr const char* kNewBiomeCue = "event_cues/new_biome/create";
constexpr const char* kEmptyBiome = "_EMPTY_";

std::string Translated(const std::string& text)
{
    const GameLogSystemContext& context = GetGameLogSystemContext();
    return context.translate ? context.translate(text) : text;
}

std::string TranslatedWithParam(const std::string& key, const std::string& parameter)
{
    // Without the function the bare key is returned and the parameter is dropped, so the log then
    // shows "$log_damage" itself.
    const GameLogSystemContext& context = GetGameLogSystemContext();
    return context.translate_with_param ? context.translate_with_param(key, parameter) : key;
}

} // namespace

void SetGameLogSystemContext(GameLogSystemContext context)
{
    GetGameLogSystemContext() = std::move(context);
}

GameLogSystemContext& GetGameLogSystemContext()
{
    // Built on the first call, so code that runs during static initialisation can already set or
    // read it.
    static GameLogSystemContext context;
    return context;
}

// [SECTION] Messages: every component of the entity hears them, enabled or not.

void GameLogSystem::OnMessage(ZEF::Entity* /*entity*/, GameLogComponent* /*component*/,
                              Message_GameLog* message)
{
    PrintToGameLog(message->message);
}

void GameLogSystem::OnMessage(ZEF::Entity* /*entity*/, GameLogComponent* component,
                              Message_DamageReceived* message)
{
    if (component->report_damage) {
        // The damage text is translated by itself first, then placed into the translated sentence.
        PrintToGameLog(TranslatedWithParam("$log_damage", Translated(message->damage_message)));
    }
}

void GameLogSystem::OnMessage(ZEF::Entity* /*entity*/, GameLogComponent* component, Message_Death* message)
{
    if (component->report_death) {
        PrintToGameLog(TranslatedWithParam("$log_death", Translated(message->damage_message)));
    }
}

// [SECTION] Biomes

void GameLogSystem::UpdateComponent(ZEF::Entity* entity, GameLogComponent* component)
{
    const GameLogSystemContext& context = GetGameLogSystemContext();
    const int32_t now = context.frame_number ? context.frame_number() : 0;
    if (now < component->mNewBiomeCheckFrame) {
        return;
    }
    // Set before the lookup, so a position without a biome also waits the full period: a check at
    // frame 100 puts the next at 161.
    component->mNewBiomeCheckFrame = now + kNewBiomeCheckFrames;
    const kuvo::math::CVector2<float> position = entity->GetPosition();
    const Biome* biome = context.biome_at ? context.biome_at(position.x, position.y) : nullptr;
    if (biome) {
        OnVisitedNewBiome(entity, component, *biome);
    }
}

void GameLogSystem::OnVisitedNewBiome(ZEF::Entity* entity, GameLogComponent* component, const Biome& biome)
{
    if (biome.name.empty() || biome.name == kEmptyBiome) {
        return;
    }
    // Two names are built side by side: shown is translated for the player, id stays in the
    // untranslated form. The visited list holds id, so a change of language does not announce old
    // biomes again.
    std::string shown = Translated(biome.name);
    std::string id = biome.name;
    const float x = entity->GetPosition().x;
    // The edges themselves belong to the middle: x = 17408 adds no prefix, while x = 17409 gives
    // "east " plus the name, a separate entry in the visited list.
    if (x < kWestEdgeX) {
        shown = TranslatedWithParam("$biome_west", shown);
        id = "west " + id;
    } else if (x > kEastEdgeX) {
        shown = TranslatedWithParam("$biome_east", shown);
        id = "east " + id;
    }
    std::vector<std::string>& visited = component->mVisitiedBiomes;
    if (std::find(visited.begin(), visited.end(), id) != visited.end()) {
        return;
    }
    // Recorded before anything is announced, so the biome already counts as visited when the
    // message's handlers run.
    visited.push_back(id);
    PrintImportantToGameLog(TranslatedWithParam("$log_entered", shown), "");
    const GameLogSystemContext& context = GetGameLogSystemContext();
    if (!biome.audio_music_enter.empty() && context.trigger_music_event) {
        context.trigger_music_event(biome.audio_music_enter);
    }
    if (context.play_event) {
        context.play_event(kEventCueBank, kNewBiomeCue);
    }
    Message_VisitedNewBiome message;
    message.translated_biome_name = shown;
    message.biome_id_name = id;
    mEntityManager->SendMessage(entity, &message);
}
