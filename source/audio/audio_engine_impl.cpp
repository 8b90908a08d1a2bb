/*
 * Reads bank manifests into tables of buses, events and sounds, and turns event names into playing
 * records that steer the mixer through posted commands. A lookup runs from LoadBankSlot through
 * ReadBank and ApplyManifest to AddEvent; GetEventInfo then caches the description PlayEvent
 * starts from. UpdatePlayingEvent compares a record's wanted parameters with those last applied,
 * and creates, alters or stops its voice. New voices and finished records wait in mEventsToStart
 * and mReleaseQueue until those queues are worked off. Reloads swap setups inside cached
 * descriptions, since playing records point at them.
 */
#include "audio/audio_engine_impl.h"

#include "audio/audio_context.h"
#include "audio/audio_random.h"
#include "audio/audio_result.h"
#include "audio/bank_paths.h"
#include "utils/logger/logger.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>

namespace audio_impl {

namespace {

// Upper bound of a bank or sound file we read; larger files are refused.
constexpr std::streamoff kMaxAudioFileBytes = 256ll * 1024 * 1024;

} // namespace

// [SECTION] Start-up and shut-down

AudioEngineImpl::AudioEngineImpl(const AudioEngineDef& def) : mDef(def), mMixer(std::make_unique<Mixer>())
{
    logger << "AudioEngine - Init\n";
    // The master bus has to be in the map first: RegisterBus numbers a new bus by the map's size,
    // so the first one after it gets index 1.
    mBuses["bus:/"] = kMasterBus;
    if (!def.capture_file.empty()) {
        mCapture = std::make_unique<MixCapture>();
        if (!mCapture->Open(def.capture_file)) {
            // Without the capture object the next line falls through to the device, as if no
            // capture had been asked for.
            mCapture.reset();
        }
    }
    // The short circuit matters: with a capture running, or in pull mode, the device is never
    // opened.
    mRunning = mCapture || !def.open_device || mDevice.Open(mMixer.get(), def.block_frames);
    if (!mRunning) {
        logger << "   FAILED\n";
        return;
    }
    // Runs before the hot reloader exists and goes straight to ReadBank, so this pass neither
    // watches the master banks nor enters them in mBanks.
    LoadMasterBanks();
    mHotReloader =
        std::make_unique<FileHotReloader>([this](const std::string& name) { return FileStamp(name); });
    mHotReloader->SetInterval(0.1f);
}

AudioEngineImpl::~AudioEngineImpl()
{
    mDevice.Close();
    if (mCapture) {
        mCapture->Close();
    }
}

void AudioEngineImpl::LoadMasterBanks()
{
    for (const char* name : {"Master Bank.bank", "Master Bank.strings.bank"}) {
        // Their results are not reported: a game without sound data runs silent.
        const std::string file = std::string(kAudioFolder) + name;
        // Probing first keeps a missing master bank quiet; ReadManifest would report FileNotFound
        // for it.
        if (std::ifstream(mDef.root + file)) {
            // The slot is thrown away after the read. What lasts are the buses and event
            // definitions that ApplyManifest puts into the engine's own maps.
            BankSlot slot;
            ReadBank(file, slot);
        }
    }
}

// [SECTION] Banks, sounds and buses

std::string AudioEngineImpl::ReadFile(const std::string& path) const
{
    // Opened at the end, so that tellg gives the file's size before a byte is read. A missing or
    // too large file yields an empty string, which callers can't tell from an empty file.
    std::ifstream in(mDef.root + path, std::ios::binary | std::ios::ate);
    if (!in || in.tellg() > kMaxAudioFileBytes) {
        return std::string();
    }
    in.seekg(0);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

bool AudioEngineImpl::LoadBank(const std::string& bank)
{
    // The slot also exists for a bank that failed to load, so the flag has to be checked along
    // with the pointer.
    const BankSlot* slot = LoadBankSlot(bank);
    return slot && slot->loaded;
}

// Finds or makes the one slot of a bank, keyed by file name, so game names that map to the same
// file share it. A failed read is remembered as well: later requests get the unloaded slot without
// touching the disk, and only a reload can still turn it into a loaded one.
AudioEngineImpl::BankSlot* AudioEngineImpl::LoadBankSlot(const std::string& bank)
{
    const std::string file = BankFileFromName(bank);
    auto found = mBanks.find(file);
    if (found != mBanks.end()) {
        return found->second.get();
    }
    auto slot = std::make_unique<BankSlot>();
    if (!IsInAudioFolder(file)) {
        AUDIO_CHECK(AudioResult::BadPath);
        // A path outside the audio folder gets an unloaded slot too, so it is reported once and is
        // neither read nor watched.
        return mBanks.emplace(file, std::move(slot)).first->second.get();
    }
    slot->loaded = ReadBank(file, *slot);
    // Watched from its first request on, so that a bank that comes later or comes back is read too.
    if (mHotReloader && GetAudioContext().IsDevMode()) {
        mHotReloader->AddFileListener(file, this);
        logger << "AudioEngine - watching " << file << "\n";
    }
    return mBanks.emplace(file, std::move(slot)).first->second.get();
}

bool AudioEngineImpl::ReadBank(const std::string& file, BankSlot& slot)
{
    BankManifest manifest;
    if (!ReadManifest(file, manifest)) {
        return false;
    }
    ApplyManifest(file, manifest, slot);
    return true;
}

bool AudioEngineImpl::ReadManifest(const std::string& file, BankManifest& manifest)
{
    // Opened only to tell a missing file from a malformed one, since ReadFile returns an empty
    // string in either case.
    std::ifstream probe(mDef.root + file, std::ios::binary);
    if (!probe) {
        AUDIO_CHECK(AudioResult::FileNotFound);
        return false;
    }
    std::string error;
    if (!ParseBankManifest(ReadFile(file), manifest, error)) {
        logger_error << "AudioEngine - bank " << file << " - " << error << "\n";
        AUDIO_CHECK(AudioResult::BadFile);
        return false;
    }
    return true;
}

void AudioEngineImpl::ApplyManifest(const std::string& file, const BankManifest& manifest, BankSlot& slot)
{
    // Buses go in before events: AddEvent looks its bus up by path and falls back to the master
    // bus when the path is not registered yet.
    for (const BankBusDef& bus : manifest.buses) {
        RegisterBus(bus.path, bus.parent);
    }
    for (const BankEventDef& def : manifest.events) {
        AddEvent(file, def, slot);
    }
}

// [SECTION] Reloading changed banks

std::string AudioEngineImpl::FileStamp(const std::string& name) const
{
    // Finer than the file system's one-second stamps: a bank rewritten twice in a second still counts.
    std::error_code error;
    // The stamp joins write time and size, so a 4096-byte file ends in "/4096" and a rewrite that
    // changes the length shows even if the time is the same. A file whose time can't be read gives
    // an empty stamp.
    const std::filesystem::path path(mDef.root + name);
    const auto written = std::filesystem::last_write_time(path, error);
    if (error) {
        return std::string();
    }
    const auto size = std::filesystem::file_size(path, error);
    return std::to_string(written.time_since_epoch().count()) + "/" + std::to_string(error ? 0 : size);
}

void AudioEngineImpl::OnFileChanged(const std::string& name)
{
    // The listener was added under the slot's key in mBanks, so the name finds the slot directly;
    // names without a slot are ignored.
    const auto found = mBanks.find(name);
    if (found != mBanks.end()) {
        ReloadBank(name, *found->second);
    }
}

// Replaces a bank's contents in place. The manifest is parsed before anything is touched, so a
// half-written file leaves the sounds, events and descriptions as they were.
void AudioEngineImpl::ReloadBank(const std::string& file, BankSlot& slot)
{
    BankManifest manifest;
    if (!ReadManifest(file, manifest)) {
        logger_error << "AudioEngine - bank " << file << " kept as it was\n";
        return;
    }
    // The bank's sounds are read again, and its events defined anew; events of other banks stay.
    for (const BankEventDef& def : manifest.events) {
        if (!def.sound.empty()) {
            // Dropping the cache entry makes AddEvent read the file anew, also when the earlier
            // attempt failed and left a null. Setups that share the old sound keep it alive
            // through their own pointers.
            mSounds.erase(ResolveBankSound(file, def.sound));
        }
    }
    // The old definitions must go before ApplyManifest runs, because AddEvent leaves an event that
    // is already defined alone.
    for (auto it = mEventDefs.begin(); it != mEventDefs.end();) {
        it = it->second.bank_file == file ? mEventDefs.erase(it) : std::next(it);
    }
    // The former names are kept for RefreshEventInfos, which could not otherwise find the events
    // that the new manifest dropped.
    const std::vector<std::string> old_events = std::move(slot.events);
    slot.events.clear();
    ApplyManifest(file, manifest, slot);
    // Set here too, since a bank missing at its first request has an unloaded slot until this
    // reload succeeds.
    slot.loaded = true;
    RefreshEventInfos(file, old_events);
    logger << "AudioEngine - reloaded bank " << file << " (" << slot.events.size() << " events)\n";
}

// Brings cached descriptions in line with the new definitions. It visits the union of the bank's
// old and new names: old ones may have vanished, and new ones may be cached as missing.
void AudioEngineImpl::RefreshEventInfos(const std::string& file, const std::vector<std::string>& old_events)
{
    std::set<std::string> names(old_events.begin(), old_events.end());
    for (const auto& [name, def] : mEventDefs) {
        if (def.bank_file == file) {
            names.insert(name);
        }
    }
    for (const std::string& name : names) {
        const auto cached = mEventInfos.find(name);
        if (cached == mEventInfos.end()) {
            continue;
        }
        const auto defined = mEventDefs.find(name);
        if (defined == mEventDefs.end() || !cached->second) {
            // Gone, or remembered as missing: the next lookup asks the banks again.
            if (cached->second) {
                // Records hold plain pointers to their description, so it is parked until the
                // engine goes instead of being freed under a playing event.
                mRetiredInfos.push_back(std::move(cached->second));
            }
            mEventInfos.erase(cached);
            continue;
        }
        // Overwritten inside the existing object, so its address stays valid for records that
        // point to it. Voices created later pick up the new setup, while the others keep the one
        // they were created with.
        cached->second->setup = defined->second.setup;
        cached->second->length_ms = defined->second.length_ms;
    }
}

// Returns the cached sound, reading it on first use. A failure is cached as null, so a broken file
// is read and reported once, until ReloadBank erases its entry.
std::shared_ptr<const SoundData> AudioEngineImpl::LoadSound(const std::string& path)
{
    auto found = mSounds.find(path);
    if (found != mSounds.end()) {
        return found->second;
    }
    auto sound = std::make_shared<SoundData>();
    const std::string bytes = ReadFile(path);
    if (!ParseWav(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size(), *sound)) {
        logger_error << "AudioEngine - unreadable sound " << path << "\n";
        AUDIO_CHECK(bytes.empty() ? AudioResult::FileNotFound : AudioResult::BadFile);
        sound.reset();
    }
    mSounds[path] = sound;
    return sound;
}

// Gives a bus path a fixed index and tells the mixer about it. A path registered before keeps its
// index and its first parent. An unknown parent becomes the master bus, so a manifest has to list
// parents ahead of their children.
int32_t AudioEngineImpl::RegisterBus(const std::string& path, const std::string& parent)
{
    auto found = mBuses.find(path);
    if (found != mBuses.end()) {
        return found->second;
    }
    const auto parent_found = mBuses.find(parent);
    const int32_t parent_index = parent_found == mBuses.end() ? kMasterBus : parent_found->second;
    // Taken before the insertion below. Entries are never removed from the map, so the size can't
    // yield an index twice.
    const int32_t index = static_cast<int32_t>(mBuses.size());
    mBuses[path] = index;
    MixerCommand command;
    command.type = MixerCommandType::AddBus;
    command.bus = index;
    command.parent = parent_index;
    mMixer->Post(std::move(command));
    return index;
}

void AudioEngineImpl::AddEvent(const std::string& file, const BankEventDef& def, BankSlot& slot)
{
    // Listed even when another bank already defined the event, so that GetBankEventNames shows it
    // for both; the definition itself stays with the first bank.
    slot.events.push_back(def.path);
    if (mEventDefs.count(def.path) != 0) {
        return;
    }
    auto setup = std::make_shared<VoiceSetup>();
    if (!def.sound.empty()) {
        const std::string path = ResolveBankSound(file, def.sound);
        // An event without a usable sound is still defined, with a null sound and a length of 0.
        if (path.empty()) {
            AUDIO_CHECK(AudioResult::BadPath);
        } else {
            setup->sound = LoadSound(path);
        }
    }
    const auto bus = mBuses.find(def.bus);
    setup->bus = bus == mBuses.end() ? kMasterBus : bus->second;
    setup->loop = def.loop;
    setup->spatial = def.spatial;
    setup->min_distance = def.min_distance;
    setup->max_distance = def.max_distance;
    setup->volume = def.volume;
    setup->markers = def.markers;
    setup->tempo_bpm = def.tempo_bpm;
    setup->beats_per_bar = def.beats_per_bar;
    setup->parameters = def.parameters;
    EventDef& entry = mEventDefs[def.path];
    entry.bank_file = file;
    entry.def = def;
    const SoundData* sound = setup->sound.get();
    // Whole milliseconds: 66150 frames at 44100 Hz give 1500. The rate check keeps a zero from
    // being divided by.
    entry.length_ms = sound && sound->sample_rate > 0
                          ? static_cast<int32_t>(sound->Frames() * 1000 / sound->sample_rate)
                          : 0;
    entry.setup = std::move(setup);
}

// [SECTION] Events

const AudioEventInfo* AudioEngineImpl::GetEventInfo(const std::string& bank, const std::string& event)
{
    if (bank.empty() || event.empty()) {
        return nullptr;
    }
    // The cache is keyed by event name alone, so the bank counts only until the event has been
    // found once.
    auto cached = mEventInfos.find(event);
    if (cached != mEventInfos.end()) {
        return cached->second.get();
    }
    // The result is not needed: the event may come from another bank, such as a master bank, even
    // if this one failed.
    LoadBankSlot(bank);
    ++mDescriptionLookups;
    const auto found = mEventDefs.find(event);
    if (found == mEventDefs.end()) {
        if (!GetAudioContext().IsDevMode()) {
            // Remembering the miss spares later lookups. In developer mode it is left out, so an
            // event added by a reload is found at the next call.
            mEventInfos[event] = nullptr;
        }
        return nullptr;
    }
    auto info = std::make_unique<AudioEventInfo>();
    info->setup = found->second.setup;
    info->name = event;
    info->length_ms = found->second.length_ms;
    return (mEventInfos[event] = std::move(info)).get();
}

// Starts a record under a new handle and applies it at once. With is_playing false it gets no
// voice yet but still returns a valid handle; the voice follows when an update sees is_playing
// turn true.
int32_t AudioEngineImpl::PlayEvent(const std::string& bank, const std::string& event,
                                   const AudioPlayParams& params)
{
    const AudioEventInfo* info = GetEventInfo(bank, event);
    if (!info) {
        return -1;
    }
    const int32_t handle = mNextHandle++;
    auto record = std::make_unique<PlayingEvent>();
    record->handle = handle;
    record->params = params;
    record->applied = params;
    record->info = info;
    record->timeline.length_ms = info->length_ms;
    // Drawn after params was copied, so the random pitch and volume replace whatever the caller
    // passed in these two fields.
    record->params.pitch = AudioRandomFloat(info->sound.random_pitch_min, info->sound.random_pitch_max);
    record->params.volume = AudioRandomFloat(info->sound.random_volume_min, info->sound.random_volume_max);
    PlayingEvent* playing = record.get();
    mPlayingEvents[handle] = std::move(record);
    // Forced, because applied was filled from the same parameters and the comparison could
    // otherwise skip the first update.
    if (UpdatePlayingEvent(handle, playing, true)) {
        return handle;
    }
    // The handle is used up even on failure, and the record stays in the map until the release
    // queue is worked off.
    QueueRelease(handle);
    return -1;
}

PlayingEvent* AudioEngineImpl::FindPlayingEvent(int32_t handle)
{
    const auto found = mPlayingEvents.find(handle);
    return found == mPlayingEvents.end() ? nullptr : found->second.get();
}

void AudioEngineImpl::MarkDirty(int32_t handle, PlayingEvent* event)
{
    // The flag keeps a handle from being listed twice, however many setters touch the event in a
    // frame; UpdatePlayingEvent clears it.
    if (event && !event->queued) {
        event->queued = true;
        mDirtyEvents.push_back(handle);
    }
}

// Carries a record's wanted state over to the mixer and returns true only if it was applied. Dead
// records and those whose voice has ended are queued for release, and unchanged ones are skipped
// unless forced.
bool AudioEngineImpl::UpdatePlayingEvent(int32_t handle, PlayingEvent* event, bool force)
{
    if (!event) {
        return false;
    }
    event->queued = false;
    const bool live_voice = event->has_voice && !event->voice_ended;
    if (!event->params.is_alive) {
        // A voice that has already ended needs no Stop, but the record is released either way.
        if (live_voice) {
            MixerCommand stop;
            stop.type = MixerCommandType::Stop;
            stop.handle = handle;
            mMixer->Post(std::move(stop));
        }
        event->has_voice = false;
        event->applied_playing = false;
        QueueRelease(handle);
        return false;
    }
    if (event->has_voice && event->voice_ended) {
        QueueRelease(handle);
        return false;
    }
    if (!force && event->params.SameApplied(event->applied)) {
        return false;
    }
    event->applied = event->params;
    if (event->applied_playing != event->params.is_playing) {
        event->applied_playing = event->params.is_playing;
        // Only the first start creates a voice. Pausing and resuming later keep it and merely
        // change the pause flag in the state posted below.
        if (!event->has_voice && !CreateVoice(handle, *event)) {
            return false;
        }
    }
    if (event->has_voice) {
        MixerCommand state;
        state.type = MixerCommandType::SetState;
        state.handle = handle;
        state.state = {event->params.x, event->params.y, event->params.z, event->params.volume,
                       !event->params.is_playing};
        mMixer->Post(std::move(state));
    }
    event->params.last_x = event->params.x;
    event->params.last_y = event->params.y;
    return true;
}

bool AudioEngineImpl::CreateVoice(int32_t handle, PlayingEvent& event)
{
    if (!event.info || !event.info->setup) {
        AUDIO_CHECK(AudioResult::InvalidHandle);
        return false;
    }
    MixerCommand create;
    create.type = MixerCommandType::Create;
    create.handle = handle;
    create.setup = event.info->setup;
    create.state = {event.params.x, event.params.y, event.params.z, event.params.volume, false};
    // Create is posted ahead of the parameters, which address the voice by its handle.
    mMixer->Post(std::move(create));
    // Replayed in the order they were set, so for a name set twice the later value is posted last.
    for (const auto& [name, value] : event.early_parameters) {
        PostParameter(handle, name, value);
    }
    event.early_parameters.clear();
    event.has_voice = true;
    event.params.last_x = event.params.x;
    event.params.last_y = event.params.y;
    // The voice is not started here: Update first sends its lowpass value, then Start.
    mEventsToStart.push_back(handle);
    return true;
}

// Defers the removal, so pointers to the record and loops over mPlayingEvents stay valid. It locks
// mMutex, which is not recursive, so callers must not hold that lock.
void AudioEngineImpl::QueueRelease(int32_t handle)
{
    std::lock_guard<std::mutex> lock(mMutex);
    mReleaseQueue.push_back(handle);
}

void AudioEngineImpl::ReleaseQueuedEvents()
{
    std::lock_guard<std::mutex> lock(mMutex);
    for (int32_t handle : mReleaseQueue) {
        // A handle queued twice does no harm, as erasing a missing key does nothing. Pointers from
        // FindPlayingEvent or GetTimeline to this record end here.
        mPlayingEvents.erase(handle);
    }
    mReleaseQueue.clear();
}

void AudioEngineImpl::SetParameter(int32_t handle, const std::string& name, float value)
{
    PlayingEvent* event = FindPlayingEvent(handle);
    if (!event) {
        return;
    }
    // A playing event starts at the next update: its parameters wait for its voice. A paused one has
    // nothing to set yet.
    if (!event->has_voice) {
        if (event->params.is_playing && !event->applied_playing) {
            event->early_parameters.emplace_back(name, value);
        }
        return;
    }
    PostParameter(handle, name, value);
}

void AudioEngineImpl::PostParameter(int32_t handle, const std::string& name, float value)
{
    MixerCommand command;
    command.type = MixerCommandType::SetParameter;
    command.handle = handle;
    command.name = name;
    command.value = value;
    mMixer->Post(std::move(command));
}

const AudioTimeline* AudioEngineImpl::GetTimeline(int32_t handle)
{
    PlayingEvent* event = FindPlayingEvent(handle);
    if (!event || !event->has_voice || event->voice_ended) {
        return nullptr;
    }
    // The position is fetched from the mixer on request only; the returned pointer leads into the
    // record and lasts no longer than it does.
    event->timeline.timeline_position_ms = mMixer->GetPositionMs(handle);
    return &event->timeline;
}

// [SECTION] Listeners and user properties

void AudioEngineImpl::SetListener(int32_t index, const float position[4])
{
    if (index < 0) {
        return;
    }
    if (static_cast<std::size_t>(index) >= mListeners.size()) {
        // Gaps are filled with zeros: setting index 2 first makes three listeners, the first two
        // at the origin. Growing may move the storage, which ends pointers from GetListener.
        mListeners.resize(static_cast<std::size_t>(index) + 1);
    }
    std::copy(position, position + 4, mListeners[index].begin());
    // The mixer hears through listener 0 alone.
    if (index == 0) {
        MixerCommand command;
        command.type = MixerCommandType::SetListener;
        command.state.x = position[0];
        command.state.y = position[1];
        command.state.z = position[2];
        mMixer->Post(std::move(command));
    }
}

const float* AudioEngineImpl::GetListener(int32_t index) const
{
    if (index < 0 || static_cast<std::size_t>(index) >= mListeners.size()) {
        return nullptr;
    }
    return mListeners[index].data();
}

bool AudioEngineImpl::GetUserPropertyFloat(const std::string& bank, const std::string& event,
                                           const std::string& property, float& value)
{
    if (!GetEventInfo(bank, event)) {
        return false;
    }
    // Indexing can't insert an empty definition here: a non-null description means the event is
    // defined, and RefreshEventInfos drops descriptions whose event has gone.
    for (const BankProperty& entry : mEventDefs[event].def.properties) {
        if (entry.name == property) {
            value = entry.value;
            return true;
        }
    }
    return false;
}

bool AudioEngineImpl::GetUserPropertyInt(const std::string& bank, const std::string& event,
                                         const std::string& property, int32_t& value)
{
    float number = 0.0f;
    if (!GetUserPropertyFloat(bank, event, property, number)) {
        return false;
    }
    // Rounds to the nearest integer with halves away from zero, as the cast only cuts off: 2.5
    // becomes 3, -2.5 becomes -3 and 2.4 becomes 2.
    value = static_cast<int32_t>(number >= 0.0f ? number + 0.5f : number - 0.5f);
    return true;
}

void AudioEngineImpl::GetBankEventNames(const std::string& bank, std::vector<std::string>& names)
{
    const BankSlot* slot = LoadBankSlot(bank);
    if (!slot || !slot->loaded) {
        return;
    }
    // Names are appended in the bank's order without clearing the caller's list, and snapshots are
    // left out.
    for (const std::string& event : slot->events) {
        const auto found = mEventDefs.find(event);
        if (found != mEventDefs.end() && !found->second.def.snapshot) {
            names.push_back(event);
        }
    }
}

AudioUsage AudioEngineImpl::GetUsage() const
{
    const MixerUsage mixer = mMixer->GetUsage();
    AudioUsage usage;
    usage.dsp = mixer.render_percent;
    usage.update = mUpdateUsage;
    usage.studio = mixer.command_percent;
    usage.buffer_current = mixer.queued;
    usage.buffer_peak = mixer.queued_peak;
    usage.buffer_stalls = mixer.stalls;
    return usage;
}

void AudioEngineImpl::RenderFrames(float* out, int32_t frames)
{
    mMixer->Render(out, frames);
}

} // namespace audio_impl
