// The director's per-frame step and its three states.

#include "audio/audio_random.h"
#include "audio/music_director.h"
#include "component_framework/entity.h"
#include "component_framework/entity_manager.h"
#include "component_framework/entity_manager_templates.h"
#include "grid/generation/biome.h"
#include "utils/logger/logger.h"

#include <algorithm>
#include <cmath>

namespace {

// The debug fades hold a quietness of this many frames and push the next one out of reach (seconds).
constexpr int32_t kDebugFadesQuietFrames = 900;
// The state steps multiply the trigger time by 60; this value gives 60,000,000 frames, which still
// fits a 32-bit integer.
constexpr int32_t kDebugFadesQuietnessTriggersAfter = 1000000;

// Moves value towards target by at most step.
float MoveTowards(float value, float target, float step)
{
    // The clamp makes a volume land exactly on 1.0 or 0.0 instead of swinging around it.
    return value < target ? std::min(value + step, target) : std::max(value - step, target);
}

} // namespace

// An empty name stands for no biome, and MayFade reads an empty bound biome as unbound, so a track
// started outside the biome map is not tied to a place.
std::string GameMusicImpl::BiomeNameAt(float x, float y) const
{
    const Biome* biome = mWorld->GetBiomeAt(x, y);
    return biome ? biome->name : std::string();
}

// The biome values must be set before the music step: UpdateEnergy scales by mEnergyCoeff and
// StepWaiting cues from mMusicDirectory. Where no biome is found, the previous values stay in
// force.
void GameMusicImpl::Update(float dt)
{
    float camera[4];
    mWorld->GetCameraRect(camera);
    mListenerPos[0] = camera[0] + camera[2] * 0.5f;
    mListenerPos[1] = camera[1] + camera[3] * 0.5f;
    ZEF::EntityManager* entities = mWorld->GetEntities();
    const std::vector<ZEF::Entity*>* players =
        entities ? entities->GetEntitiesWithTag("player_unit") : nullptr;
    ZEF::Entity* closest = nullptr;
    float best = 0.0f;
    for (ZEF::Entity* player : players ? *players : std::vector<ZEF::Entity*>()) {
        const float dx = player->GetPosition().x - mListenerPos[0];
        const float dy = player->GetPosition().y - mListenerPos[1];
        // Squared distances are enough to find the living player closest to the camera centre.
        // With none alive, the listener stays at that centre.
        if (!player->IsKilled() && (!closest || dx * dx + dy * dy < best)) {
            closest = player;
            best = dx * dx + dy * dy;
        }
    }
    if (closest) {
        mListenerPos[0] = closest->GetPosition().x;
        mListenerPos[1] = closest->GetPosition().y;
    }
    if (const Biome* biome = mWorld->GetBiomeAt(mListenerPos[0], mListenerPos[1])) {
        mAmbienceName = biome->audio_ambience;
        mAmbienceSurfaceName = biome->audio_ambience_surface;
        mMusicDirectory = biome->audio_music_2;
        mEnergyCoeff = biome->audio_music_energy_coeff;
    }
    UpdateAmbience(dt);
    UpdateMusicState(dt);
}

void GameMusicImpl::UpdateMusicState(float dt)
{
    // Without a biome map there is no player biome: nothing binds, and no biome lifts the quietness.
    const Biome* player_biome = mWorld->GetBiomeAt(mPlayerPos[0], mPlayerPos[1]);
    // The energy step precedes the state step, which acts on the wanted and combat flags it sets.
    // The biome above was looked up first, so it belongs to the player position stored by the
    // previous step.
    UpdateEnergy();
    if (player_biome && player_biome->audio_music_no_forced_quietness) {
        mQuietnessEndFrame = -1;
        mForcedQuietness = false;
    }
    switch (mState) {
    case WAITING:
        StepWaiting();
        break;
    case PLAYING:
        StepPlaying(dt, player_biome);
        break;
    default:
        StepFadingOut(dt);
        break;
    }
    // Has to follow the state step, which would otherwise raise the volume again. The track keeps
    // running silently and the states advance as usual.
    if (mWorld->GetTunables().music_mute) {
        if (AudioPlayParams* track = mAudio->GetEventInstance(mCurrent.handle)) {
            track->volume = 0.0f;
        }
    }
}

// Zeroing the counter keeps the trigger from firing again on the next step. A duration of 60
// seconds ends the window 3600 frames from now.
void GameMusicImpl::EngageQuietness(int32_t frame)
{
    mForcedQuietness = true;
    mMusicOnFrames = 0;
    mQuietnessEndFrame = frame + mWorld->GetTunables().quietness_duration * 60;
}

// [SECTION] WAITING

void GameMusicImpl::StepWaiting()
{
    const int32_t frame = mWorld->GetFrame();
    const MusicTunables& tunables = mWorld->GetTunables();
    mFadeOutRequested = false;
    if (static_cast<float>(mMusicOnFrames) * 0.85f >=
        static_cast<float>(tunables.quietness_triggers_after * 60)) {
        EngageQuietness(frame);
    }
    // Taken before the no-music block below clears the end frame, so a window still open at this
    // point holds back the cue for this step.
    const bool quiet_over = frame >= mQuietnessEndFrame;
    if (quiet_over) {
        mQuietnessEndFrame = -1;
        mForcedQuietness = false;
    }
    if (frame < mNoMusicUntilFrame) {
        mForcedQuietness = false;
        mQuietnessEndFrame = -1;
        mMusicOnFrames = 0;
    }
    // Quietness holds back just the cue made here from mMusicWanted. An entry that is already
    // queued starts below even inside the window.
    if (mQueue.empty() && mMusicWanted && quiet_over) {
        TriggerMusicCue(mMusicDirectory);
    }
    if (mQueue.empty()) {
        return;
    }
    // StartHead reads the front of the queue, so the erase must come after it. The entry is
    // removed even when the event fails to start, which avoids retrying it on every step.
    StartHead();
    mQueue.erase(mQueue.begin());
    mQuietnessEndFrame = -1;
    mForcedQuietness = false;
}

void GameMusicImpl::StartHead()
{
    const MusicQueueEntry head = mQueue.front();
    mCurrent.can_be_faded = head.can_be_faded;
    mCurrent.handle = mAudio->PlayEvent(kMusicBank, head.event_name, AudioPlayParams());
    mCurrent.x = head.x;
    mCurrent.y = head.y;
    mCurrent.fade_on_different_biome = false;
    mCurrent.follows_energy = head.follows_energy;
    mCurrent.end_fast_pending = mCurrent.end_fast = false;
    if (mCurrent.handle == -1) {
        mEnergy = 0.0f;
        mCombat = false;
        mState = WAITING;
        return;
    }
    logger << "Music - Playing " << head.event_name << "\n";
    mMusicName = head.event_name;
    mWorld->SetMusicName(head.event_name);
    // Either property binds the track to the biome at its own position, and MayFade then refuses
    // to fade while the player is in that biome. The second one also lets the track fade in combat
    // once the player has left. The property's presence is what counts; its value is not read.
    mCurrent.bound_biome.clear();
    int32_t value = 0;
    if (mAudio->GetEventUserPropertyInt(kMusicBank, head.event_name, "no_fade_on_same_biome", value)) {
        mCurrent.bound_biome = BiomeNameAt(mCurrent.x, mCurrent.y);
    }
    if (mAudio->GetEventUserPropertyInt(kMusicBank, head.event_name, "fade_on_different_biome", value)) {
        mCurrent.bound_biome = BiomeNameAt(mCurrent.x, mCurrent.y);
        mCurrent.fade_on_different_biome = true;
    }
    if (mAudio->GetEventUserPropertyInt(kMusicBank, head.event_name, "end_fast", value)) {
        mCurrent.end_fast_pending = mCurrent.end_fast = true;
    }
    ChooseStart(head);
    // Both clocks start together: CountShooters ignores projectiles for two seconds from here, and
    // MayFade needs more than 1.5 seconds without energy.
    mMusicStartTime = mLastEnergeticTime = mWorld->GetPlatformTime();
    mState = PLAYING;
}

// Draws without putting back, so the four starts each come up once before one repeats within a
// bag. From {1, 3, 4}, index 1 sets "start3" and leaves {1, 4}. The bag is edited in place in the
// track set, so it outlives the queue entry. A missing set or an index out of range sets no start
// parameter.
void GameMusicImpl::ChooseStart(const MusicQueueEntry& head)
{
    if (!head.track_set || head.start_index < 0 ||
        head.start_index >= static_cast<int32_t>(head.track_set->start_bags.size())) {
        return;
    }
    std::vector<int32_t>& bag = head.track_set->start_bags[head.start_index];
    if (bag.empty()) {
        for (int32_t start = 1; start <= 4; ++start) {
            bag.push_back(start);
        }
    }
    const int32_t at = AudioRandomInRange(0, static_cast<int32_t>(bag.size()) - 1);
    const int32_t start = bag[at];
    bag.erase(bag.begin() + at);
    mAudio->SetAudioEventParameter(mCurrent.handle, "start" + std::to_string(start), 1.0f);
}

// [SECTION] PLAYING

bool GameMusicImpl::MayFade(const Biome* player_biome)
{
    // The timeline is used without a null test, so the caller must have checked it, as StepPlaying
    // does.
    const AudioTimeline* timeline = mAudio->GetEventTimeline(mCurrent.handle);
    const std::string player_biome_name = player_biome ? player_biome->name : std::string();
    return mWorld->GetPlatformTime() - mLastEnergeticTime > 1.5 && timeline->bar_count >= 2 &&
           (mCurrent.bound_biome.empty() || mCurrent.bound_biome != player_biome_name) &&
           mWorld->GetFrame() - mFadeStartFrame > 60 && mCurrent.can_be_faded;
}

void GameMusicImpl::StepPlaying(float dt, const Biome* player_biome)
{
    const int32_t frame = mWorld->GetFrame();
    const MusicTunables& tunables = mWorld->GetTunables();
    SetEnergyParameter();
    mFadeOutRequested = false;
    mAudio->SetAudioEventParameter(mReverbHandle, "intensity", 0.0f);
    mMusicOnFrames += mForcedQuietness ? 0 : 1;
    // A track that does not follow the energy does not renew this time, so its 1.5 second
    // condition in MayFade is met soon after the start.
    if (mEnergy > 0.1f && mCurrent.follows_energy) {
        mLastEnergeticTime = mWorld->GetPlatformTime();
    }
    AudioPlayParams* track = mAudio->GetEventInstance(mCurrent.handle);
    // The instance is gone without a fade. This path sets no low-energy cooldown, unlike Faded, so
    // a nearby enemy can ask for music again at once.
    if (!track) {
        mCurrent.handle = -1;
        mEnergy = 0.0f;
        mCombat = false;
        mState = WAITING;
    } else if (mAudio->GetEventTimeline(mCurrent.handle)) {
        const bool may_fade = MayFade(player_biome);
        // Brings the volume back after a canceled fade, at 0.25 per second: from 0.5 to full takes
        // two seconds.
        track->volume = MoveTowards(track->volume, 1.0f, dt * 0.25f);
        const bool calm = !mCombat && frame - mEnemyAlertFrame >= 60;
        if (may_fade && (calm || mCurrent.fade_on_different_biome)) {
            logger << (calm ? "Music - Fading\n" : "Music - Fading - different_biome\n");
            mState = FADING_OUT;
            mFadeSpeed = 0.22f;
            // Playing too long does not stop the track directly. The window opened here makes
            // UpdateEnergy drop energy and combat, and the ordinary calm fade follows when MayFade
            // agrees.
            mFadeStartFrame = frame;
        } else if (mMusicOnFrames >= tunables.quietness_triggers_after * 60) {
            if (!mForcedQuietness) {
                logger << "Music - forced quietness engaged\n";
                if (tunables.debug) {
                    logger << "GameMusic - ===== FORCED QUIETNESS ==============================\n";
                }
            }
            EngageQuietness(frame);
        }
    }
    if (tunables.debug_fades) {
        mForcedQuietness = true;
        mQuietnessEndFrame = frame + kDebugFadesQuietFrames;
        mMusicOnFrames = 0;
        mEnergy = 0.0f;
        mWorld->OverwriteQuietnessTunables(kDebugFadesQuietnessTriggersAfter, 0);
    }
}

// [SECTION] FADING_OUT

void GameMusicImpl::StepFadingOut(float dt)
{
    const int32_t frame = mWorld->GetFrame();
    const MusicTunables& tunables = mWorld->GetTunables();
    SetEnergyParameter();
    if (!tunables.debug_fades) {
        // Pushes the end forward on each fading step, so the full quiet duration is counted from
        // the end of the fade and not from its start.
        if (mForcedQuietness) {
            mQuietnessEndFrame = frame + tunables.quietness_duration * 60;
        } else {
            ++mMusicOnFrames;
        }
    }
    AudioPlayParams* track = mAudio->GetEventInstance(mCurrent.handle);
    if (!track) {
        Faded();
        return;
    }
    const bool may_resume = !mDisabled && !mFadeOutRequested && frame > mNoMusicUntilFrame;
    // The two end_fast flags are equal until the quick ending has fired, and for tracks without
    // one. After that they differ and the fade can no longer be canceled. Forced quietness also
    // rules out a return to playing.
    if ((mMusicWanted || mEnergy > 0.5f) && mCurrent.follows_energy && may_resume &&
        mCurrent.end_fast_pending == mCurrent.end_fast && !mForcedQuietness) {
        logger << "Music - Canceled fade\n";
        mState = PLAYING;
        mCurrent.end_fast_pending = mCurrent.end_fast;
        return;
    }
    // Tracks with a quick ending keep their volume until the timeline reports it. Eight frames
    // after end_fast_frame the speed becomes 8 and the normal fade takes over on the next step. If
    // resuming is barred, for example by a requested fade-out, this wait is skipped.
    if (mCurrent.end_fast_pending && may_resume) {
        const AudioTimeline* timeline = mAudio->GetEventTimeline(mCurrent.handle);
        if (!timeline) {
            return;
        }
        if (frame - timeline->end_fast_frame <= 1) {
            mAudio->SetAudioEventParameter(mReverbHandle, "intensity", 1.0f);
        }
        if (frame - timeline->end_fast_frame == 8) {
            mCurrent.end_fast_pending = false;
            mFadeSpeed = 8.0f;
        }
        return;
    }
    // With a tunable speed of 1, the usual 0.22 silences a full-volume track in about 4.5 seconds,
    // and the quick 8.0 in an eighth of a second.
    track->volume = MoveTowards(track->volume, 0.0f, mFadeSpeed * tunables.quiet_fade_down_speed * dt);
    if (track->volume < 0.001f) {
        // The instance must be marked before Faded sets the handle to -1, after which it can no
        // longer be found through mCurrent.
        track->is_alive = false;
        Faded();
    }
}

// Ends the track's cycle and starts the cooldown that UpdateEnergy checks before a nearby or
// wounded enemy may ask for music. The quietness window is left alone for StepWaiting to run down.
void GameMusicImpl::Faded()
{
    logger << "Music - Faded\n";
    mLowEnergyTriggerAllowedTime = mWorld->GetGameTime() + mWorld->GetTunables().low_energy_trigger_cooldown;
    mCurrent.handle = -1;
    mEnergy = 0.0f;
    mCombat = false;
    mState = WAITING;
}
