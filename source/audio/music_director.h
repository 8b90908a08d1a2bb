#pragma once
// The music director: which music plays, when it starts, when it fades out and when the game stays
// quiet. GameMusic is the small public class the game holds; GameMusicImpl holds all state: the queue of
// requested music events, the indexed music directories (tracks "music/<directory>/<number>" of the
// music banks), the current track and its state (WAITING, PLAYING, FADING_OUT), forced quietness, and
// the situation model (energy, music wanted, combat) and ambience mixer of music_energy.cpp and
// music_ambience.cpp. Main thread only; frames are the game's frame numbers, 60 a second.
//
// The director reaches the audio facade through IMusicAudio and the game through IMusicWorld, so it can
// be driven by stand-ins.

#include "audio/audio_play_params.h"
#include "component_framework/message_handler.h"
#include "component_framework/message_types_combat.h"

#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <utility>
#include <vector>

class AudioEngine;
class Biome;
namespace ZEF {
class Entity;
class EntityManager;
} // namespace ZEF

inline constexpr const char* kMusicBank = "data/audio/Desktop/music.snd";

// What the director uses of the audio facade.
class IMusicAudio
{
public:
    virtual ~IMusicAudio() = default;
    virtual int32_t PlayEvent(const std::string& bank, const std::string& event,
                              const AudioPlayParams& params) = 0;
    virtual AudioPlayParams* GetEventInstance(int32_t handle) = 0;
    virtual void SetAudioEventParameter(int32_t handle, const std::string& name, float value) = 0;
    virtual const AudioTimeline* GetEventTimeline(int32_t handle) = 0;
    virtual bool GetEventUserPropertyInt(const std::string& bank, const std::string& event,
                                         const std::string& property, int32_t& value) = 0;
    virtual void GetBankEventNames(const std::string& bank, std::vector<std::string>& names) = 0;
};

// IMusicAudio over the game's facade (a null facade plays nothing).
class FacadeMusicAudio : public IMusicAudio
{
public:
    explicit FacadeMusicAudio(AudioEngine* audio) : mAudio(audio) {}
    int32_t PlayEvent(const std::string& bank, const std::string& event,
                      const AudioPlayParams& params) override;
    AudioPlayParams* GetEventInstance(int32_t handle) override;
    void SetAudioEventParameter(int32_t handle, const std::string& name, float value) override;
    const AudioTimeline* GetEventTimeline(int32_t handle) override;
    bool GetEventUserPropertyInt(const std::string& bank, const std::string& event,
                                 const std::string& property, int32_t& value) override;
    void GetBankEventNames(const std::string& bank, std::vector<std::string>& names) override;

private:
    AudioEngine* mAudio = nullptr;
};

// The tunables and debug switches the director reads at the moment of use.
struct MusicTunables
{
    float quiet_fade_down_speed = 0.5f;        // AUDIO_MUSIC_QUIET_FADE_DOWN_SPEED
    double low_energy_trigger_cooldown = 10.0; // AUDIO_MUSIC_LOW_ENERGY_TRIGGER_COOLDOWN_SECONDS
    int32_t quietness_triggers_after = 60;     // AUDIO_MUSIC_FORCED_QUIETNESS_TRIGGERS_AFTER_SECONDS
    int32_t quietness_duration = 60;           // AUDIO_MUSIC_FORCED_QUIETNESS_DURATION_SECONDS
    bool music_mute = false;                   // DEBUG_AUDIO_MUSIC_MUTE
    float normal_fade_down = 0.04f;            // AUDIO_MUSIC_NORMAL_FADE_DOWN_SPEED, per second
    float normal_fade_up = 0.2f;               // AUDIO_MUSIC_NORMAL_FADE_UP_SPEED
    float action_fade_down = 0.06f;            // AUDIO_MUSIC_ACTION_FADE_DOWN_SPEED
    float action_fade_up = 0.3f;               // AUDIO_MUSIC_ACTION_FADE_UP_SPEED
    float virtual_resolution_x = 427.0f;       // VIRTUAL_RESOLUTION_X
    float ambience_altitude_scale = 1000.0f;   // AUDIO_AMBIENCE_ALTITUDE_SCALE
    bool debug = false;                        // mGameMusicDebug
    bool debug_fades = false;                  // mGameMusicDebugFades
};

// What the director reads of the game.
class IMusicWorld
{
public:
    virtual ~IMusicWorld() = default;
    virtual int32_t GetFrame() const = 0;
    virtual float GetGameTime() const = 0;
    virtual double GetPlatformTime() const = 0;
    virtual int32_t GetPlatformFrame() const { return GetFrame(); }
    // The camera rectangle: x, y, width, height.
    virtual void GetCameraRect(float rect[4]) const = 0;
    // Null where there is no biome (also when the world has no biome map).
    virtual const Biome* GetBiomeAt(float x, float y) const { return nullptr; }
    // 0 revealed .. 255 hidden; 255 outside the map.
    virtual float SampleFog(float x, float y) const { return 0.0f; }
    virtual float SampleCoarseMap(float x, float y) const { return 0.0f; }
    virtual bool IsLineClear(int32_t x0, int32_t y0, int32_t x1, int32_t y1) const { return true; }
    virtual ZEF::EntityManager* GetEntities() const { return nullptr; }
    // Read at the moment of use.
    virtual MusicTunables& GetTunables() = 0;
    // The debug fades' overwrite of the two quietness tunables, kept for the rest of the run. Here: in
    // the record GetTunables gives; a game that reads its tunables afresh writes them where it reads.
    virtual void OverwriteQuietnessTunables(int32_t triggers_after, int32_t duration)
    {
        GetTunables().quietness_triggers_after = triggers_after;
        GetTunables().quietness_duration = duration;
    }
    virtual void SetMusicName(const std::string& /*name*/) {}
    virtual void AddScreenLog(const std::string& /*line*/) {}
};

struct MusicTrackSet;

struct MusicQueueEntry
{
    std::string event_name;
    bool can_be_faded = false;
    bool follows_energy = false;
    bool fade_on_different_biome = false;
    bool end_fast_pending = false;
    bool end_fast = false;
    std::string bound_biome;
    int32_t group = 0;
    int32_t start_index = -1;
    MusicTrackSet* track_set = nullptr;
    int32_t handle = -1;
    float x = 0.0f;
    float y = 0.0f;
};

struct MusicTrackSet
{
    std::vector<std::vector<int32_t>> start_bags;
    std::vector<std::pair<std::string, std::string>> tracks; // (bank, event)
    std::vector<std::pair<std::string, std::string>> deck;
    int32_t last_pick = -1;
    bool has_tracks = false;
};

enum MusicState : int32_t { WAITING = 0, PLAYING = 1, FADING_OUT = 2 };

class GameMusicImpl : public IMessageHandler<Message_DamageReceived>,
                      public IMessageHandler<Message_Explosion>
{
public:
    GameMusicImpl(IMusicAudio* audio, IMusicWorld* world);
    ~GameMusicImpl() = default;

    void Update(float dt);
    void EnqueueMusicEvent(const std::string& event_name, bool can_be_faded, bool replace_same_group,
                           bool follows_energy, float x, float y, MusicTrackSet* track_set,
                           int32_t start_index, const std::string& bank);
    bool TriggerMusicCue(const std::string& name);
    void FadeOutAndDequeueAll(float relative_fade_speed);
    void FadeOutAndDisable();

    // [SECTION] Situation model (music_energy.cpp)
    void UpdateEnergy();
    void SetEnergyParameter();
    void HandleMessage(ZEF::Entity* entity, Message_DamageReceived* message) override;
    void HandleMessage(ZEF::Entity* entity, Message_Explosion* message) override;
    using IMessageHandler<Message_DamageReceived>::HandleMessage;
    using IMessageHandler<Message_Explosion>::HandleMessage;
    // [SECTION] Ambience (music_ambience.cpp)
    void UpdateAmbience(float dt);

    // [SECTION] State, in the order the director lists it
    std::string mMusicDirectory;
    MusicQueueEntry mCurrent;
    std::vector<MusicQueueEntry> mQueue;
    int32_t mState = WAITING;
    double mMusicStartTime = 0.0;
    double mLastEnergeticTime = 0.0;
    double mLowEnergyTriggerAllowedTime = 0.0;
    int32_t mReverbHandle = -1;
    float mFadeSpeed = 1.0f;
    float mEnergyCoeff = 1.0f;
    bool mDisabled = false;
    float mListenerPos[2] = {0.0f, 0.0f};
    bool mForcedQuietness = false;
    int32_t mMusicOnFrames = 0;
    int32_t mQuietnessEndFrame = -1;
    int32_t mNoMusicUntilFrame = -1;
    bool mFadeOutRequested = false;
    int32_t mFadeStartFrame = -3600;
    bool mCombat = false;
    bool mMusicWanted = false;
    float mEnergy = 0.0f;
    std::unordered_map<std::string, MusicTrackSet> mMusicDirectories;
    std::string mAmbienceName;
    std::string mAmbienceSurfaceName;

    // The situation model's state.
    bool mFirstAmbienceUpdate = true;
    float mPlayerPos[2] = {0.0f, 0.0f};
    int32_t mEnemyAlertFrame = -3600;
    int32_t mEnemyNearFrame = -3600;
    int32_t mPlayerDamagedFrame = -3600;
    int32_t mEnemyDamagedFrame = -3600;
    int32_t mLongAlertFrame = -3600;
    int32_t mProjectileNearFrame = -3600;
    int32_t mExplosionFrame = -3600;
    float mMaxExplosionRadius = 0.0f;
    float mMaxDamage = 0.0f;
    int32_t mShooterCount = 0;
    int32_t mAlertFrames = 0;
    int32_t mLastShooterId = 0;
    float mSurfaceValue = 0.0f;
    std::vector<float> mAmbienceValues;
    std::unordered_map<std::string, int32_t> mAmbienceIndex;
    int32_t mAmbienceHandle = -1;
    // The rise-speed multiplier and target of the last energy step, for tests and the debug line.
    float mLastRiseMultiplier = 1.0f;
    float mLastTarget = 0.0f;
    float mLastRawEnergy = 0.0f; // E before the coefficient
    std::string mMusicName;      // the last track started, for the debug line

private:
    void IndexMusicBanks();
    void IndexEvent(const std::string& bank, const std::string& path);
    void UpdateMusicState(float dt);
    void StepWaiting();
    void StartHead();
    void StepPlaying(float dt, const Biome* player_biome);
    void StepFadingOut(float dt);
    void Faded();
    void ChooseStart(const MusicQueueEntry& head);
    bool MayFade(const Biome* player_biome);
    void EngageQuietness(int32_t frame);
    std::string BiomeNameAt(float x, float y) const;
    // Energy helpers (music_energy.cpp).
    void ScanCreatures(int32_t frame, const float camera[4]);
    int32_t CountShooters(int32_t frame, ZEF::Entity* player);
    void ApplyAffectors(const float camera[4], float& energy, float& rise);
    void ApplyMarkers(const float camera[4], float& energy, float& rise);
    int32_t RegisterAmbience(const std::string& name);

    IMusicAudio* mAudio = nullptr;
    IMusicWorld* mWorld = nullptr;
    std::unordered_set<int32_t> mShooters;
};

class GameMusic
{
public:
    // Both are the caller's and outlive the director.
    GameMusic(IMusicAudio* audio, IMusicWorld* world);
    void Update(float dt) { mImpl->Update(dt); }
    void TriggerMusicEvent(const std::string& event_name, bool can_be_faded, bool replace_same_group, float x,
                           float y);
    bool TriggerMusicCue(const std::string& name) { return mImpl->TriggerMusicCue(name); }
    void FadeOutAndDequeueAll(float relative_fade_speed) { mImpl->FadeOutAndDequeueAll(relative_fade_speed); }
    void FadeOutAndDisable() { mImpl->FadeOutAndDisable(); }
    void EnableMusic() { mImpl->mDisabled = false; }
    GameMusicImpl& GetImpl() { return *mImpl; }

private:
    std::unique_ptr<GameMusicImpl> mImpl;
};

// True when the text is not empty and made only of "0123456789.+-".
bool IsNumericText(const std::string& text);
