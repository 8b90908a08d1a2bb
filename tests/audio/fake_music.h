/*
 * Lets the music director run without a sound engine or a game. A play becomes an entry in tables
 * keyed by a counting handle, and time is a frame number set by the test. Events have to be
 * entered before they can be played; clearing is_alive on an instance makes its handle read as
 * ended.
 */
#pragma once
// Stand-ins for the director's audio facade and game: events with user properties, live parameters
// per handle, parameters recorded, a clock the test moves.

#include "audio/music_director.h"

#include <map>
#include <string>
#include <vector>

namespace audio_test {

class FakeMusicAudio : public IMusicAudio
{
public:
    struct Event
    {
        std::string bank;
        std::map<std::string, int32_t> properties;
    };

    int32_t PlayEvent(const std::string& /*bank*/, const std::string& event,
                      const AudioPlayParams& params) override
    {
        // An unknown event returns -1 and uses up no handle. The bank is ignored here and counts
        // only when names are listed.
        if (events.count(event) == 0) {
            return -1;
        }
        played.push_back(event);
        instances[next_handle] = params;
        timelines[next_handle] = AudioTimeline();
        return next_handle++;
    }
    AudioPlayParams* GetEventInstance(int32_t handle) override
    {
        auto found = instances.find(handle);
        // The pointer leads into the map, so changes made through it last, and later plays do not
        // move it.
        return found == instances.end() || !found->second.is_alive ? nullptr : &found->second;
    }
    void SetAudioEventParameter(int32_t handle, const std::string& name, float value) override
    {
        // Kept for any handle, played or not; a later value replaces the earlier one.
        parameters[{handle, name}] = value;
    }
    const AudioTimeline* GetEventTimeline(int32_t handle) override
    {
        auto found = timelines.find(handle);
        // A timeline outlives its event in the table but is given out only while the event is
        // alive.
        return GetEventInstance(handle) && found != timelines.end() ? &found->second : nullptr;
    }
    bool GetEventUserPropertyInt(const std::string& /*bank*/, const std::string& event,
                                 const std::string& property, int32_t& value) override
    {
        auto found = events.find(event);
        if (found == events.end() || found->second.properties.count(property) == 0) {
            return false;
        }
        value = found->second.properties.at(property);
        return true;
    }
    void GetBankEventNames(const std::string& bank, std::vector<std::string>& names) override
    {
        // Names are appended in alphabetical order, the map's own, and the caller's list is not
        // cleared first.
        for (const auto& [name, event] : events) {
            if (event.bank == bank) {
                names.push_back(name);
            }
        }
    }
    // A music track of the music bank in group 1.
    void AddTrack(const std::string& name) { events[name] = {kMusicBank, {{"group", 1}}}; }

    std::map<std::string, Event> events;
    std::map<int32_t, AudioPlayParams> instances;
    std::map<int32_t, AudioTimeline> timelines;
    std::map<std::pair<int32_t, std::string>, float> parameters;
    std::vector<std::string> played;
    int32_t next_handle = 0;
};

class FakeMusicWorld : public IMusicWorld
{
public:
    int32_t GetFrame() const override { return frame; }
    // Both clocks derive from the frame: frame 90 is 1.5 s on each.
    float GetGameTime() const override { return frame / 60.0f; }
    double GetPlatformTime() const override { return frame / 60.0; }
    void GetCameraRect(float rect[4]) const override
    {
        rect[0] = camera_x;
        rect[1] = camera_y;
        rect[2] = 427.0f;
        rect[3] = 240.0f;
    }
    ZEF::EntityManager* GetEntities() const override { return entities; }
    MusicTunables& GetTunables() override { return tunables; }
    void SetMusicName(const std::string& name) override { music_name = name; }

    int32_t frame = 0;
    // Half of the fixed 427 x 240 view, negated, so the camera starts centred on the origin.
    float camera_x = -213.5f;
    float camera_y = -120.0f;
    ZEF::EntityManager* entities = nullptr;
    MusicTunables tunables;
    std::string music_name;
};

} // namespace audio_test
