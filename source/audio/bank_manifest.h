#pragma once
// Our sound bank format: a text manifest (UTF-8, one statement per line, "#" starts a comment) that
// names a bank's buses and events. A bank file is the manifest; the sounds it names are WAVE files
// beside it.
//
//     tolvek-bank 1
//     bus bus:/game_sfx bus:/ambience+reverb     bus path, parent (default the master "bus:/")
//     event ui/button_click                     the event's path, as the game names it
//       sound ui/button_click.wav               WAVE file, relative to the bank's folder
//       bus bus:/ui                             the bus it plays on (default the master)
//       loop 1                                  plays until stopped (default 0)
//       spatial 0                               heard from everywhere (default 1: 3D at its position)
//       distance 16 480                         full volume up to 16 pixels, silent from 480
//       volume 0.8                              the event's own gain
//       property group 1                        a user property (a number)
//       marker end_fast 1500                    a named timeline marker at 1500 ms
//       tempo 120 4                             beats per minute and beats per bar: beats arrive
//       parameter intensity volume 1            a parameter that scales the volume (or pitch, or none),
//                                               with its starting value
//       snapshot                                a mixer snapshot: left out of bank listings
//     end

#include <cstdint>
#include <string>
#include <vector>

enum class ParameterEffect : int32_t { None, Volume, Pitch };

struct BankMarker
{
    std::string name;
    float ms = 0.0f;
};

struct BankParameter
{
    std::string name;
    ParameterEffect effect = ParameterEffect::None;
    float value = 0.0f;
};

struct BankProperty
{
    std::string name;
    float value = 0.0f;
};

struct BankEventDef
{
    std::string path;
    std::string sound;
    std::string bus = "bus:/";
    bool loop = false;
    bool spatial = true;
    float min_distance = 16.0f; // pixels
    float max_distance = 480.0f;
    float volume = 1.0f;
    std::vector<BankProperty> properties;
    std::vector<BankMarker> markers;
    float tempo_bpm = 0.0f; // 0: no beats
    int32_t beats_per_bar = 4;
    std::vector<BankParameter> parameters;
    bool snapshot = false;
};

struct BankBusDef
{
    std::string path;
    std::string parent = "bus:/";
};

struct BankManifest
{
    std::vector<BankBusDef> buses;
    std::vector<BankEventDef> events;
};

// Limits that keep a damaged or hostile bank small.
inline constexpr std::size_t kMaxBankEvents = 4096;
inline constexpr std::size_t kMaxBankBuses = 256;
inline constexpr std::size_t kMaxEventItems = 64; // properties, markers and parameters, each

// Reads a manifest. False with "line <n>: <what>" in `error` for the first fault; `out` is then empty.
bool ParseBankManifest(const std::string& text, BankManifest& out, std::string& error);
