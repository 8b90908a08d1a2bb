// The game application's side of a player's death: the message to the game, the bones wand, the coop
// partner's countdown and, with the last player gone, the end of the run.
#include "game/application/player/player_death.h"

#include "audio/audio_engine.h"
#include "audio/music_director.h"
#include "component_framework/entity.h"
#include "component_framework/entity_manager.h"
#include "component_framework/entity_manager_templates.h"
#include "component_framework/entityserializer/entity_loading.h"
#include "component_framework/message_handler.h"
#include "component_framework/message_types_combat.h"
#include "components/creatures/item_ai_knowledge_component.h"
#include "components/items/item_component.h"
#include "components/wands/ability_component.h"
#include "components/world_props/world_state_component.h"
#include "debug/debug_settings.h"
#include "game/application/game_state/game_globals.h"
#include "game/application/player/player_slots.h"
#include "game/application/room_wiring/game_audio.h"
#include "game/application/saves/entity_saves.h"
#include "game/application/start/start_overlay.h"
#include "game/application/world/game_world.h"
#include "gameplay_utils/queries/entity_queries.h"
#include "lua/script_update_context.h"
#include "persistence/magic_numbers.h"
#include "ui/game_log.h"
#include "utils/random/random.h"
#include "zoru/fileio/file_system.h"

#include <algorithm>

namespace {

constexpr char kBonesBase[] = "??SAV/persistent/bones/item";
constexpr char kEventCues[] = "data/audio/Desktop/event_cues.snd";
// Has to stay equal to the constant of the same name in player_joining.cpp, since both are
// compared with the one game_mode.
constexpr int32_t kCoopMode = 1;
// A file name is drawn from 32,768 numbers; past this many taken ones the bones are not kept.
constexpr int kMaxNameDraws = 32768;
// One hook for the whole process: setting another replaces it, and an empty function removes it.
std::function<void()> gRunEndedHook;

// An item that has never been looked at by the creatures gets its knowledge record here, unconsumed.
bool IsBonesCandidate(ZEF::EntityManager& entities, ZEF::Entity* item)
{
    // Components are looked up disabled ones included, so an item that is switched off inside the
    // inventory still counts.
    const auto* item_component = entities.GetFirstComponentIncludingDisabled<ItemComponent>(item);
    if (!item_component || !entities.GetFirstComponentIncludingDisabled<AbilityComponent>(item)) {
        return false;
    }
    // Asking has a side effect: an item that passes the checks above leaves here with a knowledge
    // record, even if it is not the one picked in the end.
    auto* knowledge = entities.GetFirstComponentIncludingDisabled<ItemAIKnowledgeComponent>(item);
    if (!knowledge) {
        knowledge = new ItemAIKnowledgeComponent();
        entities.AddComponent(item, knowledge, true);
    }
    return !knowledge->is_consumed && !item_component->remove_on_death;
}

// Appends to candidates without clearing it, so that KeepBones can gather several inventories into
// one list. A missing holder, or one that never had children, adds nothing.
void AddCandidatesOf(ZEF::EntityManager& entities, ZEF::Entity* player, const char* inventory,
                     std::vector<ZEF::Entity*>& candidates)
{
    ZEF::Entity* holder = FindChildEntityByName(player, inventory);
    if (!holder || !holder->mChildren) {
        return;
    }
    const std::vector<ZEF::Entity*>& items = *holder->mChildren;
    for (auto it = items.rbegin(); it != items.rend(); ++it) {
        if (IsBonesCandidate(entities, *it)) {
            candidates.push_back(*it);
        }
    }
}

// Saves at most one item per death. The early returns come before the pick, so with no candidates
// no random number is drawn and no file is written.
void KeepBones(ZEF::EntityManager& entities, ZEF::Entity* player)
{
    std::vector<ZEF::Entity*> candidates;
    AddCandidatesOf(entities, player, "inventory_quick", candidates);
    AddCandidatesOf(entities, player, "inventory_full", candidates);
    if (candidates.empty()) {
        return;
    }
    const std::string path = MakeUniqueRandomFileName(kBonesBase, "xml");
    if (path.empty()) {
        return;
    }
    // The range includes both ends: three candidates draw from 0 to 2. A single candidate is taken
    // without a draw.
    const size_t pick = candidates.size() == 1
                            ? 0
                            : static_cast<size_t>(RandomInRange(0, static_cast<int>(candidates.size()) - 1));
    SaveEntityXml(path, candidates[pick], &entities);
}

// Called only while another player lives; the last death goes to EndRun instead.
void MournCoopPartner(ZEF::Entity* player)
{
    SpawnPlayerDisappearEffect(player);
    GameGlobals& globals = GetGameGlobals();
    if (globals.game_log) {
        AddGameLogMessage(globals.game_log, "$log_coop_partner_is_dead", "");
    }
    // From 0 up the countdown also blocks StepJoinRequest, so a gamepad plugged in meanwhile
    // cannot bring the partner back early.
    globals.coop_respawn_countdown = COOP_RESPAWN_TIMER_FRAMES;
}

void EndRun()
{
    // A negative value means that no partner is awaited, which stops a countdown left from an
    // earlier coop death from outliving the run.
    GetGameGlobals().coop_respawn_countdown = -1;
    if (gRunEndedHook) {
        gRunEndedHook();
    }
    // The hook above has already run, so in debug mode the run still ends; only the music fade and
    // the game-over sound are left out.
    if (IsDebugModeActive()) {
        return;
    }
    if (GameMusic* music = GetGameMusic()) {
        music->FadeOutAndDisable();
    }
    if (AudioEngine* audio = GetAudioEngine()) {
        audio->PlayEvent(kEventCues, "event_cues/game_over/create", AudioPlayParams());
    }
}

} // namespace

void SetRunEndedHook(std::function<void()> hook)
{
    gRunEndedHook = std::move(hook);
}

std::string MakeUniqueRandomFileName(const std::string& base, const std::string& extension)
{
    // The platform's file system is preferred, with the shared singleton as the fallback.
    zoru::FileSystem* files = zoru::GetPlatformFileSystem();
    zoru::FileSystem& fs = files ? *files : *zoru::GetFileSystemSingleton();
    for (int draw = 0; draw < kMaxNameDraws; ++draw) {
        const std::string name = base + std::to_string(RandomInRange(0, 2147483647)) + "." + extension;
        // The name is only tested and nothing is created, so it stays free just until somebody
        // writes the file. KeepBones saves right after asking for it.
        if (!fs.DoesExist(name)) {
            return name;
        }
    }
    return "";
}

// Also called by the debug removal in TakePlayersOutForDebug, so it must not assume that a real
// death is under way.
void SpawnPlayerDisappearEffect(ZEF::Entity* entity)
{
    ZEF::EntityManager* entities = GetGlobalEntityManager();
    if (!entity || !entities) {
        return;
    }
    // The sign of the horizontal scale is the facing; a scale of exactly 0 counts as right.
    const char* file = entity->GetTransform().scale.x >= 0.0f
                           ? "data/entities/particles/image_emitters/player_disappear_effect_right.xml"
                           : "data/entities/particles/image_emitters/player_disappear_effect_left.xml";
    LoadEntity(file, entities, entity->GetPosition());
}

bool GameHasFlagRunNative(const std::string& name)
{
    const WorldStateComponent* state = GetWorldStateComponent();
    return state && std::find(state->flags.begin(), state->flags.end(), name) != state->flags.end();
}

int GetOrbCountThisRun()
{
    const WorldStateComponent* state = GetWorldStateComponent();
    return state ? static_cast<int>(state->orbs_found_thisrun.size()) : 0;
}

void PlayerSlots::OnPlayerDeath(ZEF::Entity* entity, int player_index)
{
    // A player dead before the black screen lifted sees the world it died in.
    FadeOutStartOverlay();
    // Without a world state entity there is no run to end: no message goes out, no bones are kept
    // and mRunEnded stays as it was.
    ZEF::EntityManager* entities = GetGlobalEntityManager();
    if (!entities || !GetWorldStateEntity(entities)) {
        return;
    }
    // Listeners hear of the death before the living are counted and before the bones are saved, so
    // whatever they change in the inventory or the slots is seen below.
    Message_PlayerDied message;
    message.id = player_index;
    message.entity = entity;
    entities->BroadcastMessage(&message);
    GameWorld* world = GetGameWorld();
    const kuvo::math::CVector2<float> camera =
        world ? world->GetCameraCenter() : kuvo::math::CVector2<float>();
    // Read now, while the entity is at hand. Without an entity the camera's centre stands in, and
    // without a world that is a default vector.
    const kuvo::math::CVector2<float> death = entity ? entity->GetPosition() : camera;
    // Counted once, so that the coop branch and the end of the run act on the same answer.
    const bool someone_lives = CountLivingPlayers() > 0;
    // Coop deaths leave no bones, not even the last one. Outside coop the bones are kept whether
    // or not the run ends.
    if (GetGameGlobals().game_mode == kCoopMode) {
        if (someone_lives) {
            MournCoopPartner(entity);
        }
    } else if (entity) {
        KeepBones(*entities, entity);
    }
    if (someone_lives) {
        return;
    }
    // Keeps EndRun to one call per run, even if further deaths are reported.
    // ToggleDebugPlayerRemoval clears the flag again.
    if (!mRunEnded) {
        mRunEnded = true;
        EndRun();
    }
    // Reached only when nobody is left alive, and refreshed on a repeated report too, since it
    // stands outside the check above.
    mDeathPosition = death;
    mDeathCameraTarget = camera;
}
