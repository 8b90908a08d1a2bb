// The game's side of the pause state: the players' aiming reticles, the audio facade and the replay
// recorder of the running world's renderer.

#include "audio/audio_engine.h"
#include "component_framework/entity_manager.h"
#include "component_framework/entity_manager_templates.h"
#include "components/sprites/sprite_component.h"
#include "game/application/game_state/game_globals.h"
#include "game/application/game_state/game_pause.h"
#include "game/application/game_state/screen_hooks.h"
#include "game/application/world/game_world.h"
#include "game_utils/actionscript/sprite.h"
#include "render/post_fx.h"
#include "zoru/iplatform.h"

namespace {

constexpr char kUiBank[] = "data/audio/Desktop/ui.snd";
// Empty until SetGameOverQuery is called; IsGameOver answers false as long as it is.
std::function<bool()> gGameOverQuery;

class GamePauseTargets final : public IPauseTargets
{
public:
    bool IsAnyGamepadConnected() override { return ::IsAnyGamepadConnected(); }
    void SetReticlesVisible(bool visible) override
    {
        ZEF::EntityManager* entities = GetGlobalEntityManager();
        // The list is null when there is no entity manager, and then nothing changes.
        std::vector<ZEF::Entity*>* units = entities ? entities->GetEntitiesWithTag("player_unit") : nullptr;
        if (units == nullptr) {
            return;
        }
        for (ZEF::Entity* unit : *units) {
            auto* reticle = entities->GetFirstComponentWithTag<SpriteComponent>(unit, "aiming_reticle");
            if (reticle == nullptr) {
                continue;
            }
            // The flag is set on the component even while it has no sprite, and on the sprite too
            // when there is one, so the two agree.
            reticle->visible = visible;
            if (reticle->mSprite != nullptr) {
                reticle->mSprite->visible = visible;
            }
        }
    }
    // Must be true before the other audio methods are called: they use the engine without a null
    // check.
    bool HasAudio() override { return GetAudioEngine() != nullptr && GetAudioEngine()->IsAvailable(); }
    bool IsAudioMenuPaused() override { return GetAudioEngine()->music_paused; }
    // Any pause holds the game's sounds; only the pause menu holds the music.
    void SetAudioPaused(bool game_paused, bool menu_paused) override
    {
        AudioEngine* audio = GetAudioEngine()->RequestVolumeUpdate();
        audio->sfx_paused = game_paused;
        audio->music_paused = menu_paused;
    }
    void PlayInterfaceCue(const std::string& event) override
    {
        GetAudioEngine()->PlayEvent(kUiBank, event, AudioPlayParams(0.0f, 0.0f));
    }
    bool HasRecorder() override
    {
        // The same rule holds for the recorder: SetRecordingPaused goes through the world and its
        // renderer unchecked, so it may only follow a true answer here.
        return GetGameWorld() != nullptr && GetGameWorld()->GetPostFx() != nullptr;
    }
    void SetRecordingPaused(bool paused) override { GetGameWorld()->GetPostFx()->SetRecordingPaused(paused); }
    bool IsGameOver() override { return gGameOverQuery && gGameOverQuery(); }
};

} // namespace

GamePause GetGamePause()
{
    // One static instance serves every GamePause returned, so the targets outlive the call and
    // each object built on them.
    static GamePauseTargets targets;
    return GamePause(GetGameGlobals().pause_state, targets);
}

void SetGameOverQuery(std::function<bool()> query)
{
    // An empty function is accepted and puts IsGameOver back to false.
    gGameOverQuery = std::move(query);
}
