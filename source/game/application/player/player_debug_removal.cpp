// The developer's return key: every player taken out of the world and kept in memory, then brought back
// where the mouse points.

#include "component_framework/entity.h"
#include "component_framework/entity_manager.h"
#include "component_framework/entityserializer/entity_binary.h"
#include "components/player/player_stats_component.h"
#include "debug/debug_settings.h"
#include "game/application/player/player_death.h"
#include "game/application/player/player_slots.h"
#include "persistence/player_stats_entity.h"
#include "reflection/serializer.h"
#include "utils/logger/logger.h"
#include "zoru/iplatform.h"
#include "zoru/keyboard.h"

namespace {

// A held shift key makes the next player a new one instead of the one kept.
bool IsShiftHeld()
{
    zoru::IPlatform* platform = zoru::IPlatform::Instance();
    const zoru::Keyboard* keyboard = platform ? platform->GetKeyboard() : nullptr;
    return keyboard && keyboard->IsShiftDown();
}

} // namespace

bool PlayerSlots::IsDebugActive() const
{
    return mDebugUI != nullptr && IsDebugModeActive();
}

void PlayerSlots::ToggleDebugPlayerRemoval(const kuvo::math::CVector2<float>& world_position)
{
    logger << "return pressed\n";
    mRunEnded = false;
    mPlayersRemovedForDebug = !mPlayersRemovedForDebug;
    // The developer looks at the world as it is, without the post-processing.
    GetDebugSettings()->mPostFxDisabled = true;
    SpawnPlayer(&world_position, true);
}

void PlayerSlots::TakePlayersOutForDebug()
{
    ZEF::EntityManager* entities = GetGlobalEntityManager();
    if (mStoredPlayers.size() < mPlayers.size()) {
        mStoredPlayers.resize(mPlayers.size());
    }
    for (size_t i = 0; i < mPlayers.size(); ++i) {
        ZEF::Entity* player = mPlayers[i];
        if (!player) {
            continue;
        }
        // The death that follows takes a life: the one given here keeps the count.
        if (PlayerStatsComponent* stats = GetPlayerStatsEntity(*entities, static_cast<int>(i))) {
            stats->lives += 1;
        }
        network_utils::CSerialSaver saver;
        SerializeEntity(player, entities, saver);
        mStoredPlayers[i] = std::move(saver.mBuffer);
        if (IsDebugModeActive()) {
            SpawnPlayerDisappearEffect(player);
        }
        player->Kill();
    }
    mSpawnCountdown = -2;
}

ZEF::Entity* PlayerSlots::RestoreStoredPlayer(int slot, const kuvo::math::CVector2<float>& p)
{
    const auto index = static_cast<size_t>(slot);
    if (index >= mStoredPlayers.size() || mStoredPlayers[index].empty() || IsShiftHeld() ||
        CountLivingPlayers() > 0) {
        return nullptr;
    }
    ZEF::EntityManager* entities = GetGlobalEntityManager();
    ZEF::Entity* entity = entities->CreateEntity();
    network_utils::CSerialLoader loader(mStoredPlayers[index]);
    DeserializeEntity(entity, entities, loader, p);
    mStoredPlayers[index].clear();
    if (loader.HasFailed()) {
        logger_error << "The player kept for slot " << slot << " did not read back whole: a new one starts\n";
        entities->DestroyEntity(entity);
        return nullptr;
    }
    return entity;
}
