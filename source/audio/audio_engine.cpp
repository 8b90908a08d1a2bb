/*
 * Stands between the game and the sound engine, checking the engine's state before each call is
 * forwarded. Every frame, Update pulls the user's volumes through the installed hooks, joins them
 * with the pause flags and fades, and hands the set to the engine. The interface cues reach the
 * engine through the globally registered facade, so they stay silent until one is set.
 */
#include "audio/audio_engine.h"

#include <utility>

namespace {

AudioFacadeHooks gHooks;
AudioEngine* gAudioEngine = nullptr;

constexpr const char* kUiBank = "data/audio/Desktop/ui.snd";

// Matches anywhere in the name: "barrel/destroy" and "collision/stone" are refused,
// "ui/button_click" is not.
bool IsRefusedDuringIntro(const std::string& event)
{
    return event.find("/destroy") != std::string::npos || event.find("collision/") != std::string::npos;
}

void PlayUiCue(const char* event)
{
    if (AudioEngine* audio = GetAudioEngine()) {
        audio->PlayEvent(kUiBank, event, AudioPlayParams(0.0f, 0.0f));
    }
}

} // namespace

// Applies the member defaults to the buses; the hooks are not read here, so the user's volumes
// take effect from the first Update.
AudioEngine::AudioEngine(bool enabled, const AudioEngineDef& def)
{
    if (enabled) {
        engine = std::make_unique<audio_impl::AudioEngineImpl>(def);
    }
    volumes_dirty = true;
    if (engine) {
        engine->Update(0.0f,
                       {sfx_paused, music_paused, ambient_paused, master_volume, music_volume, effects_volume,
                        master_fade},
                       volumes_dirty);
    }
}

AudioEngine::~AudioEngine()
{
    // Clears the global only when it points here, so destroying another instance leaves the
    // registered one in place.
    if (gAudioEngine == this) {
        gAudioEngine = nullptr;
    }
}

int32_t AudioEngine::PlayEvent(const std::string& bank, const std::string& event,
                               const AudioPlayParams& params)
{
    // The hook is tested before it is called because calling an empty std::function throws.
    if (gHooks.intro_running && gHooks.intro_running() && IsRefusedDuringIntro(event)) {
        return -1;
    }
    if (!IsAvailable()) {
        return -1;
    }
    return engine->PlayEvent(bank, event, params);
}

AudioPlayParams* AudioEngine::GetEventInstance(int32_t handle)
{
    if (!IsAvailable()) {
        return nullptr;
    }
    audio_impl::PlayingEvent* event = engine->FindPlayingEvent(handle);
    if (!event) {
        return nullptr;
    }
    // Marked on every lookup, because the caller writes through the returned pointer later; a
    // lookup that only reads marks the event too.
    engine->MarkDirty(handle, event);
    return &event->params;
}

void AudioEngine::SetAudioEventParameter(int32_t handle, const std::string& name, float value)
{
    if (IsAvailable()) {
        engine->SetParameter(handle, name, value);
    }
}

const AudioTimeline* AudioEngine::GetEventTimeline(int32_t handle)
{
    return IsAvailable() ? engine->GetTimeline(handle) : nullptr;
}

void AudioEngine::SetListener(int32_t index, const float position[4])
{
    if (IsAvailable()) {
        engine->SetListener(index, position);
    }
}

const float* AudioEngine::GetListener(int32_t index) const
{
    return engine ? engine->GetListener(index) : nullptr;
}

bool AudioEngine::GetEventUserPropertyFloat(const std::string& bank, const std::string& event,
                                            const std::string& property, float& value)
{
    return IsAvailable() && engine->GetUserPropertyFloat(bank, event, property, value);
}

bool AudioEngine::GetEventUserPropertyInt(const std::string& bank, const std::string& event,
                                          const std::string& property, int32_t& value)
{
    return IsAvailable() && engine->GetUserPropertyInt(bank, event, property, value);
}

void AudioEngine::GetBankEventNames(const std::string& bank, std::vector<std::string>& names)
{
    if (IsAvailable()) {
        engine->GetBankEventNames(bank, names);
    }
}

AudioUsage AudioEngine::GetUsage() const
{
    return engine ? engine->GetUsage() : AudioUsage();
}

AudioEngine* AudioEngine::RequestVolumeUpdate()
{
    // Needs an engine but not a running one; while it is not running, Update returns early and the
    // flag stays set.
    if (!engine) {
        return nullptr;
    }
    volumes_dirty = true;
    return this;
}

void AudioEngine::Update(float dt)
{
    if (!IsAvailable()) {
        return;
    }
    RequestVolumeUpdate();
    // Both volumes are overwritten here each frame, so a value written from outside lasts only
    // until the next Update. To lower effects for longer, use effects_fade: a user volume of 0.8
    // with a fade of 0.5 gives 0.4.
    music_volume = gHooks.music_volume ? gHooks.music_volume() : 1.0f;
    effects_volume = (gHooks.effects_volume ? gHooks.effects_volume() : 1.0f) * effects_fade;
    engine->Update(
        dt,
        {sfx_paused, music_paused, ambient_paused, master_volume, music_volume, effects_volume, master_fade},
        volumes_dirty);
}

void SetAudioFacadeHooks(AudioFacadeHooks hooks)
{
    // Replaces all three hooks together, so a caller changing one must supply the others again.
    gHooks = std::move(hooks);
}

AudioEngine* GetAudioEngine()
{
    return gAudioEngine;
}

void SetAudioEngine(AudioEngine* engine)
{
    gAudioEngine = engine;
}

void PlayUIButtonClick()
{
    PlayUiCue("ui/button_click");
}

void PlayUIButtonDenied()
{
    PlayUiCue("ui/button_denied");
}

void PlayUIButtonSelect()
{
    PlayUiCue("ui/button_select");
}

void PlayUiItemMoveDenied()
{
    PlayUiCue("ui/item_move_denied");
}

void PlayUiItemMoveOverNewSlot()
{
    PlayUiCue("ui/item_move_over_new_slot");
}

void PlayUiItemMoveSuccess()
{
    PlayUiCue("ui/item_move_success");
}

void PlayUiItemRemove()
{
    PlayUiCue("ui/item_remove");
}

void PlayUiItemSwitchPlaces()
{
    PlayUiCue("ui/item_switch_places");
}
