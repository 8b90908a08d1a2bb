/*
 * Indexes the music banks, queues music requests and starts fade-outs. The constructor starts the
 * ambience and reverb events and sorts numbered tracks into directories; a cue then draws a track
 * from its directory's deck and goes through the same queue as a directly named event. Fading
 * changes only state, flags and frame limits here, and the disabled flag shuts the queue for both
 * kinds of request.
 */
#include "audio/music_director.h"

#include "audio/audio_engine.h"
#include "audio/audio_random.h"
#include "component_framework/entity.h"
#include "component_framework/entity_manager.h"
#include "grid/generation/biome.h"

#include <algorithm>
#include <cmath>

// [SECTION] The facade adapter

int32_t FacadeMusicAudio::PlayEvent(const std::string& bank, const std::string& event,
                                    const AudioPlayParams& params)
{
    // Without a facade the result is -1, the value the director's handles use for "none".
    return mAudio ? mAudio->PlayEvent(bank, event, params) : -1;
}

AudioPlayParams* FacadeMusicAudio::GetEventInstance(int32_t handle)
{
    return mAudio ? mAudio->GetEventInstance(handle) : nullptr;
}

void FacadeMusicAudio::SetAudioEventParameter(int32_t handle, const std::string& name, float value)
{
    if (mAudio) {
        mAudio->SetAudioEventParameter(handle, name, value);
    }
}

const AudioTimeline* FacadeMusicAudio::GetEventTimeline(int32_t handle)
{
    return mAudio ? mAudio->GetEventTimeline(handle) : nullptr;
}

bool FacadeMusicAudio::GetEventUserPropertyInt(const std::string& bank, const std::string& event,
                                               const std::string& property, int32_t& value)
{
    // Without a facade this is false and `value` stays untouched, so EnqueueMusicEvent drops the
    // request.
    return mAudio && mAudio->GetEventUserPropertyInt(bank, event, property, value);
}

void FacadeMusicAudio::GetBankEventNames(const std::string& bank, std::vector<std::string>& names)
{
    if (mAudio) {
        mAudio->GetBankEventNames(bank, names);
    }
}

// [SECTION] Construction and indexing

bool IsNumericText(const std::string& text)
{
    // Checks characters, not form: "01" passes, but so does "1-2".
    return !text.empty() && text.find_first_not_of("0123456789.+-") == std::string::npos;
}

namespace {

// Appends 1 to 4 without clearing, so the bag should be empty on entry.
void RefillStartBag(std::vector<int32_t>& bag)
{
    for (int32_t start = 1; start <= 4; ++start) {
        bag.push_back(start);
    }
}

std::vector<std::string> SplitAtSlash(const std::string& text)
{
    std::vector<std::string> parts;
    std::size_t start = 0;
    while (true) {
        const std::size_t slash = text.find('/', start);
        // At the last part slash is npos and the huge length is cut to the end of the text. Empty
        // parts are kept: "a//b" gives "a", "" and "b".
        parts.push_back(text.substr(start, slash - start));
        if (slash == std::string::npos) {
            return parts;
        }
        start = slash + 1;
    }
}

} // namespace

// Both pointers are stored, and `audio` is used at once, so it must not be null.
GameMusicImpl::GameMusicImpl(IMusicAudio* audio, IMusicWorld* world) : mAudio(audio), mWorld(world)
{
    if (mAmbienceHandle == -1) {
        mAmbienceHandle = mAudio->PlayEvent("data/audio/Desktop/ambience.snd", "ambience", AudioPlayParams());
    }
    if (mReverbHandle == -1) {
        mReverbHandle = mAudio->PlayEvent(kMusicBank, "music_reverb", AudioPlayParams());
    }
    IndexMusicBanks();
}

void GameMusicImpl::IndexMusicBanks()
{
    std::vector<std::string> banks = {kMusicBank};
    for (int32_t i = 1; i <= 10; ++i) {
        // The zero pads to two digits: music01.snd up to music10.snd.
        banks.push_back(std::string("data/audio/Desktop/music") + (i < 10 ? "0" : "") + std::to_string(i) +
                        ".snd");
    }
    for (const std::string& bank : banks) {
        std::vector<std::string> names;
        mAudio->GetBankEventNames(bank, names);
        for (const std::string& path : names) {
            IndexEvent(bank, path);
        }
    }
}

void GameMusicImpl::IndexEvent(const std::string& bank, const std::string& path)
{
    // Six characters are "music" and its separator; a shorter path would make substr(6) throw.
    if (path.rfind("music", 0) != 0 || path.size() < 6) {
        return;
    }
    const std::vector<std::string> parts = SplitAtSlash(path.substr(6));
    // "music/desert/01" splits into "desert" and "01" and is kept under "desert". A path without a
    // directory or without a numeric last part is no track.
    if (parts.size() < 2 || parts.back() == "drone" || !IsNumericText(parts.back())) {
        return;
    }
    MusicTrackSet& set = mMusicDirectories[parts.front()];
    set.tracks.emplace_back(bank, path);
    // tracks and start_bags grow in step, so the same index names a track and its bag.
    set.start_bags.emplace_back();
    set.deck.emplace_back(bank, path);
    set.has_tracks = true;
    RefillStartBag(set.start_bags.back());
}

// [SECTION] Queuing and drawing

void GameMusicImpl::EnqueueMusicEvent(const std::string& event_name, bool can_be_faded,
                                      bool replace_same_group, bool follows_energy, float x, float y,
                                      MusicTrackSet* track_set, int32_t start_index, const std::string& bank)
{
    if (mDisabled || event_name.empty()) {
        return;
    }
    int32_t group = 0;
    // An event without a "group" property is dropped, and this comes before the removal below so
    // that a dropped request leaves the queue as it was.
    if (!mAudio->GetEventUserPropertyInt(bank, event_name, "group", group)) {
        return;
    }
    if (replace_same_group) {
        // Removes waiting entries only; the current track plays on even if its group is the same.
        mQueue.erase(std::remove_if(mQueue.begin(), mQueue.end(),
                                    [group](const MusicQueueEntry& entry) { return entry.group == group; }),
                     mQueue.end());
    }
    MusicQueueEntry entry;
    entry.event_name = event_name;
    entry.can_be_faded = can_be_faded;
    entry.follows_energy = follows_energy;
    entry.group = group;
    entry.start_index = start_index;
    entry.track_set = track_set;
    entry.x = x;
    entry.y = y;
    mQueue.push_back(entry);
}

// The result is true on each path, also for a name without tracks, so it does not tell whether
// music was queued.
bool GameMusicImpl::TriggerMusicCue(const std::string& name)
{
    auto found = mMusicDirectories.find(name);
    if (found == mMusicDirectories.end() || found->second.tracks.empty()) {
        return true;
    }
    MusicTrackSet& set = found->second;
    // Drawn tracks leave the deck, so each one is dealt once before the full set returns.
    if (set.deck.empty()) {
        set.deck = set.tracks;
    }
    const int32_t last = static_cast<int32_t>(set.deck.size()) - 1;
    int32_t pick = AudioRandomInRange(0, last);
    // The size test matters: with a single card left, a pick equal to last_pick could be redrawn
    // forever.
    while (set.deck.size() > 1 && pick == set.last_pick) {
        pick = AudioRandomInRange(0, last);
    }
    const auto [bank, event] = set.deck[pick];
    // The queue entry keeps the address of `set`; growth of an unordered_map does not move its
    // elements, but erasing this directory would leave the pointer dangling.
    EnqueueMusicEvent(event, true, false, set.has_tracks, 0.0f, 0.0f, &set, pick, bank);
    set.last_pick = pick;
    set.deck.erase(set.deck.begin() + pick);
    return true;
}

void GameMusicImpl::FadeOutAndDequeueAll(float relative_fade_speed)
{
    mQueue.clear();
    // Only a playing track is switched to fading; a waiting director or a fade in progress keeps
    // its state.
    if (mCurrent.handle != -1 && mState == PLAYING) {
        mState = FADING_OUT;
    }
    mFadeSpeed = relative_fade_speed;
    mFadeOutRequested = true;
    // The argument also sets the length of the pause, at 60 frames per unit: 4 gives 240 frames
    // from now.
    mNoMusicUntilFrame = mWorld->GetFrame() + static_cast<int32_t>(relative_fade_speed * 60.0f);
}

void GameMusicImpl::FadeOutAndDisable()
{
    mQueue.clear();
    if (mCurrent.handle != -1 && mState == PLAYING) {
        mState = FADING_OUT;
    }
    mFadeSpeed = 4.0f;
    mFadeOutRequested = true;
    // Later requests are refused in EnqueueMusicEvent until EnableMusic clears the flag.
    mDisabled = true;
}

// [SECTION] The public class

GameMusic::GameMusic(IMusicAudio* audio, IMusicWorld* world)
    : mImpl(std::make_unique<GameMusicImpl>(audio, world))
{
}

void GameMusic::TriggerMusicEvent(const std::string& event_name, bool can_be_faded, bool replace_same_group,
                                  float x, float y)
{
    // A directly named event has no track set and no start index (-1), does not follow the energy
    // and is looked up in kMusicBank.
    mImpl->EnqueueMusicEvent(event_name, can_be_faded, replace_same_group, false, x, y, nullptr, -1,
                             kMusicBank);
}
