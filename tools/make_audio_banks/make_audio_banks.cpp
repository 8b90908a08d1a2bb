// Writes data/audio/Desktop/: the master bank with the bus tree, the banks the game plays from (ui,
// event_cues, items, materials, fx, ambience, explosion, player, misc with the game effects' sounds,
// animals, music and music01 to music10) and their sounds, all synthesised here from tones and filtered
// noise, 16-bit mono at 48 kHz (music at 12 kHz).
// Deterministic: the same program writes the same bytes.

#include "audio/wav_file.h"

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

namespace {

constexpr int32_t kRate = 48000;
constexpr float kPi = 3.14159265f;

// A small deterministic noise source.
struct Noise
{
    uint32_t state = 22222;
    float Next()
    {
        state = state * 1664525u + 1013904223u;
        return static_cast<float>(state >> 8) / 8388608.0f - 1.0f;
    }
};

using Shape = std::function<float(float t, Noise& noise)>;

bool WriteSound(const std::filesystem::path& path, float seconds, const Shape& shape, int32_t rate = kRate)
{
    std::filesystem::create_directories(path.parent_path());
    const int32_t frames = static_cast<int32_t>(seconds * static_cast<float>(rate));
    std::vector<int16_t> samples(static_cast<std::size_t>(frames));
    Noise noise;
    for (int32_t i = 0; i < frames; ++i) {
        const float t = static_cast<float>(i) / static_cast<float>(rate);
        const float value = std::fmax(-1.0f, std::fmin(1.0f, shape(t, noise)));
        samples[i] = static_cast<int16_t>(value * 32767.0f);
    }
    WavDataFormat format;
    format.sample_rate = static_cast<uint32_t>(rate);
    WavWriter writer;
    if (!writer.OpenFile(path.string(), format)) {
        std::fprintf(stderr, "cannot write %s\n", path.string().c_str());
        return false;
    }
    writer.WriteSamples(samples.data(), samples.size());
    writer.Close();
    return true;
}

// [SECTION] Shapes

Shape Blip(float frequency, float seconds, float decay)
{
    return [=](float t, Noise&) {
        const float envelope = std::exp(-t * decay) * std::fmin(1.0f, (seconds - t) * 200.0f);
        return 0.5f * envelope * std::sin(2.0f * kPi * frequency * t);
    };
}

Shape Sweep(float from, float to, float seconds)
{
    return [=](float t, Noise&) {
        const float f = from + (to - from) * t / seconds;
        const float envelope = std::fmin(1.0f, std::fmin(t, seconds - t) * 100.0f);
        return 0.4f * envelope * std::sin(2.0f * kPi * f * t);
    };
}

// Low-passed noise: `smooth` near 1 gives a rumble, near 0 a hiss.
Shape Rumble(float smooth, float level, float loop_seconds)
{
    auto state = std::make_shared<float>(0.0f);
    return [=](float t, Noise& noise) {
        *state = *state * smooth + noise.Next() * (1.0f - smooth);
        // Fades at both ends so the loop point does not click.
        const float edge = std::fmin(1.0f, std::fmin(t, loop_seconds - t) * 50.0f);
        return level * edge * *state / std::sqrt(1.0f - smooth);
    };
}

Shape Crack(float smooth)
{
    auto state = std::make_shared<float>(0.0f);
    return [=](float t, Noise& noise) {
        *state = *state * smooth + noise.Next() * (1.0f - smooth);
        return 0.8f * std::exp(-t * 30.0f) * *state / std::sqrt(1.0f - smooth);
    };
}

// A footfall: a falling low tone under a burst of noise, both dying fast; `smooth` colours the noise.
Shape Thud(float frequency, float smooth)
{
    auto state = std::make_shared<float>(0.0f);
    return [=](float t, Noise& noise) {
        *state = *state * smooth + noise.Next() * (1.0f - smooth);
        const float tone = std::sin(2.0f * kPi * frequency * t * (1.0f - t * 2.0f));
        return std::exp(-t * 25.0f) * (0.5f * tone + 0.4f * *state / std::sqrt(1.0f - smooth));
    };
}

// A footstep: a soft scuff of coloured noise over a short low knock, gone in under a tenth of a second,
// at about half a landing's loudness.
Shape Step(float frequency, float smooth)
{
    auto state = std::make_shared<float>(0.0f);
    return [=](float t, Noise& noise) {
        *state = *state * smooth + noise.Next() * (1.0f - smooth);
        const float knock = std::exp(-t * 60.0f) * std::sin(2.0f * kPi * frequency * t);
        const float scuff =
            std::fmin(1.0f, t * 400.0f) * std::exp(-t * 35.0f) * *state / std::sqrt(1.0f - smooth);
        return 0.22f * knock + 0.16f * scuff;
    };
}

// The jetpack: a breathy hiss fluttering twelve times a second over a low hum, a loop of one second
// (the flutter and the hum end whole periods; the hiss fades at the seam).
Shape JetHiss()
{
    auto state = std::make_shared<float>(0.0f);
    return [=](float t, Noise& noise) {
        *state = *state * 0.55f + noise.Next() * 0.45f;
        const float flutter = 0.85f + 0.15f * std::sin(2.0f * kPi * 12.0f * t);
        const float hum =
            0.08f * std::sin(2.0f * kPi * 90.0f * t) + 0.04f * std::sin(2.0f * kPi * 180.0f * t);
        const float edge = std::fmin(1.0f, std::fmin(t, 1.0f - t) * 50.0f);
        return edge * (0.3f * flutter * *state / std::sqrt(0.45f) + hum);
    };
}

// A bar of four beats of a simple bass and pulse at the tempo.
Shape Track(float root, float bpm)
{
    return [=](float t, Noise&) {
        const float beat = 60.0f / bpm;
        const float in_beat = std::fmod(t, beat);
        const int32_t step = static_cast<int32_t>(t / beat) % 8;
        const float note = root * (step < 4 ? 1.0f : 1.2599f);
        const float pulse = std::exp(-in_beat * 12.0f) * std::sin(2.0f * kPi * note * 2.0f * t);
        return 0.25f * std::sin(2.0f * kPi * note * t) + 0.15f * pulse;
    };
}

// A loading tune: a soft arpeggio, one plucked note a beat climbing the chord of its root and falling
// back, over a quiet drone; `pattern` picks the order of the chord's tones.
Shape LoadingTune(float root, float bpm, int32_t pattern)
{
    return [=](float t, Noise&) {
        static const float kChord[4] = {1.0f, 1.2599f, 1.4983f, 2.0f};
        const float beat = 60.0f / bpm;
        const float in_beat = std::fmod(t, beat);
        const int32_t step = static_cast<int32_t>(t / beat);
        const float note = root * kChord[(step * (pattern % 3 + 1) + pattern) % 4];
        const float pluck = std::exp(-in_beat * 5.0f) * std::sin(2.0f * kPi * note * t);
        return 0.3f * pluck + 0.08f * std::sin(2.0f * kPi * root * 0.5f * t);
    };
}

// The title movie's music, 8 seconds: a low fifth that swells under the hiss of falling sand while the
// name builds up, and a bright chime as the spark runs along the letters.
Shape IntroSwell()
{
    return [](float t, Noise& noise) {
        const float swell = std::fmin(t / 5.0f, 1.0f) * std::fmax(0.0f, std::fmin((8.0f - t) / 1.5f, 1.0f));
        const float hiss = noise.Next() * 0.05f * std::fmax(0.0f, std::fmin((6.0f - t) / 2.0f, 1.0f));
        const float drone =
            0.22f * std::sin(2.0f * kPi * 55.0f * t) + 0.12f * std::sin(2.0f * kPi * 82.5f * t);
        const float since = t - 5.6f;
        const float chime =
            since > 0.0f ? 0.2f * std::exp(-since * 2.5f) * std::sin(2.0f * kPi * 880.0f * t) : 0.0f;
        return drone * swell + hiss + chime;
    };
}

// The night of the wake-up intro, after the title's swell: a quiet fifth under a chime on every second
// beat (one constellation each), alternating between two notes; from the dawn on a warmer chord rises,
// and the piece fades out at its end.
Shape IntroNight(float bpm, float seconds)
{
    const float swell_end = 8.0f;
    Shape title = IntroSwell();
    return [=](float t, Noise& noise) {
        if (t < swell_end) {
            return title(t, noise);
        }
        const float beat = 60.0f / bpm;
        const float in =
            std::fmin((t - swell_end) / 2.0f, 1.0f) * std::fmax(0.0f, std::fmin((seconds - t) / 2.0f, 1.0f));
        const float pad =
            0.12f * std::sin(2.0f * kPi * 110.0f * t) + 0.07f * std::sin(2.0f * kPi * 165.0f * t);
        const float since = std::fmod(t, 2.0f * beat);
        const int32_t pair = static_cast<int32_t>(t / (2.0f * beat));
        const float note = pair % 2 == 0 ? 660.0f : 880.0f;
        const float chime = 0.14f * std::exp(-since * 3.0f) * std::sin(2.0f * kPi * note * t);
        const float dawn = std::fmax(0.0f, std::fmin((t - 40.0f) / 10.0f, 1.0f));
        const float warm =
            dawn * (0.06f * std::sin(2.0f * kPi * 138.6f * t) + 0.05f * std::sin(2.0f * kPi * 220.0f * t));
        return in * (pad + chime + warm);
    };
}

// A blast: a deep falling thump under a burst of noise that settles into a rumble. `depth` scales the
// pitch down and the tail out, so big blasts sound heavier.
Shape Blast(float depth)
{
    auto state = std::make_shared<float>(0.0f);
    return [=](float t, Noise& noise) {
        *state = *state * 0.93f + noise.Next() * 0.07f;
        const float frequency = 70.0f / depth * (1.0f - 0.5f * std::fmin(1.0f, t * 3.0f));
        const float thump = std::exp(-t * 9.0f / depth) * std::sin(2.0f * kPi * frequency * t);
        const float rumble = std::exp(-t * 4.5f / depth) * *state / std::sqrt(1.0f - 0.93f);
        const float crack = std::exp(-t * 60.0f) * noise.Next();
        return 0.55f * thump + 0.5f * rumble + 0.35f * crack;
    };
}

// Current jumping a gap: a few sharp clicks of bright noise over a fast buzz, the whole gone in a
// fifth of a second.
Shape Zap()
{
    auto state = std::make_shared<float>(0.0f);
    return [=](float t, Noise& noise) {
        *state = *state * 0.2f + noise.Next() * 0.8f;
        const float clicks = std::fmod(t * 37.0f, 1.0f) < 0.35f ? 1.0f : 0.3f;
        const float buzz = std::sin(2.0f * kPi * 120.0f * t) > 0.0f ? 0.15f : -0.15f;
        return std::exp(-t * 14.0f) * (0.6f * clicks * *state + buzz);
    };
}

// Gold running into the wallet: a loop of high chimes that glint in turn, one second long so that it
// repeats without a seam (every tone ends a whole number of periods).
Shape Glitter()
{
    return [](float t, Noise&) {
        static const float kTones[4] = {2093.0f, 2637.0f, 3136.0f, 4186.0f};
        float sum = 0.0f;
        for (int32_t i = 0; i < 4; ++i) {
            const float phase = std::fmod(t * 6.0f + static_cast<float>(i) * 0.25f, 1.0f);
            sum += std::exp(-phase * 9.0f) * std::sin(2.0f * kPi * kTones[i] * t);
        }
        return 0.18f * sum * std::fmin(1.0f, std::fmin(t, 1.0f - t) * 50.0f);
    };
}

// A throaty call: a buzzing tone that slides from `from` to `to` Hz under a breath of noise, swelling in
// and dying out.
Shape Grunt(float from, float to, float seconds)
{
    auto state = std::make_shared<float>(0.0f);
    return [=](float t, Noise& noise) {
        *state = *state * 0.8f + noise.Next() * 0.2f;
        const float f = from + (to - from) * t / seconds;
        const float phase = std::fmod(f * t, 1.0f);
        const float buzz = 2.0f * phase - 1.0f;
        const float envelope = std::fmin(1.0f, t * 40.0f) * std::fmax(0.0f, 1.0f - t / seconds);
        return envelope * (0.35f * buzz + 0.25f * std::sin(2.0f * kPi * f * t) + 0.2f * *state);
    };
}

// A rush of air: noise that brightens and fades, as of a body flung past.
Shape Whoosh(float seconds)
{
    auto state = std::make_shared<float>(0.0f);
    return [=](float t, Noise& noise) {
        const float smooth = 0.95f - 0.5f * std::sin(kPi * t / seconds);
        *state = *state * smooth + noise.Next() * (1.0f - smooth);
        const float envelope = std::sin(kPi * std::fmin(t / seconds, 1.0f));
        return 0.9f * envelope * *state / std::sqrt(1.0f - smooth);
    };
}

// Blood spurting from a torn body: wet, low-passed noise that gushes five times a second with a faint
// gurgle, a loop of one second (whole pulses; the noise fades at the seam).
Shape Spurt()
{
    auto state = std::make_shared<float>(0.0f);
    return [=](float t, Noise& noise) {
        *state = *state * 0.8f + noise.Next() * 0.2f;
        const float pulse = 0.35f + 0.65f * std::pow(0.5f + 0.5f * std::sin(2.0f * kPi * 5.0f * t), 3.0f);
        const float gurgle = 0.06f * std::sin(2.0f * kPi * 70.0f * t + 3.0f * std::sin(2.0f * kPi * 5.0f * t));
        const float edge = std::fmin(1.0f, std::fmin(t, 1.0f - t) * 50.0f);
        return edge * pulse * (0.55f * *state / std::sqrt(0.2f / 1.8f) + gurgle);
    };
}

// A geared whine for a turning weapon: two close tones beating, a loop of whole periods (1 s).
Shape Whine()
{
    return [](float t, Noise&) {
        const float edge = std::fmin(1.0f, std::fmin(t, 1.0f - t) * 50.0f);
        return edge * (0.15f * std::sin(2.0f * kPi * 330.0f * t) + 0.12f * std::sin(2.0f * kPi * 336.0f * t));
    };
}

// [SECTION] Banks

std::string Event(const std::string& path, const std::string& sound, const std::string& bus,
                  const std::string& extra)
{
    return "event " + path + "\n  sound " + sound + "\n  bus " + bus + "\n" + extra + "end\n";
}

const char* kLoopItems = "  loop 1\n  parameter intensity volume 0\n";

bool WriteBank(const std::filesystem::path& path, const std::string& body)
{
    std::ofstream out(path);
    out << "tolvek-bank 1\n" << body;
    return static_cast<bool>(out);
}

bool WriteMaster(const std::filesystem::path& folder)
{
    return WriteBank(folder / "Master Bank.bank", "bus bus:/ambience+reverb\n"
                                                  "bus bus:/game_sfx bus:/ambience+reverb\n"
                                                  "bus bus:/lowpass bus:/game_sfx\n"
                                                  "bus bus:/ambient bus:/ambience+reverb\n"
                                                  "bus bus:/ui\n"
                                                  "bus bus:/music\n"
                                                  "bus bus:/music_intro_etc\n") &&
           WriteBank(folder / "Master Bank.strings.bank", "");
}

bool WriteUi(const std::filesystem::path& folder)
{
    struct Cue
    {
        const char* name;
        Shape shape;
    };
    const Cue cues[] = {{"button_click", Blip(1200.0f, 0.05f, 60.0f)},
                        {"button_denied", Sweep(300.0f, 180.0f, 0.15f)},
                        {"button_select", Blip(1800.0f, 0.03f, 90.0f)},
                        {"item_move_denied", Sweep(250.0f, 150.0f, 0.12f)},
                        {"item_move_over_new_slot", Blip(900.0f, 0.03f, 90.0f)},
                        {"item_move_success", Sweep(600.0f, 900.0f, 0.08f)},
                        {"item_remove", Sweep(700.0f, 400.0f, 0.08f)},
                        {"item_switch_places", Blip(700.0f, 0.06f, 50.0f)},
                        {"item_equipped", Sweep(500.0f, 1000.0f, 0.1f)},
                        {"inventory_open", Sweep(450.0f, 750.0f, 0.1f)},
                        {"inventory_close", Sweep(750.0f, 450.0f, 0.1f)},
                        {"game_paused", Sweep(800.0f, 400.0f, 0.2f)},
                        {"game_resume", Sweep(400.0f, 800.0f, 0.2f)}};
    std::string body;
    for (const Cue& cue : cues) {
        const std::string sound = std::string("ui/") + cue.name + ".wav";
        if (!WriteSound(folder / sound, 0.25f, cue.shape)) {
            return false;
        }
        body += Event(std::string("ui/") + cue.name, sound, "bus:/ui", "  spatial 0\n");
    }
    return WriteBank(folder / "ui.bank", body);
}

// The cues of the world's events: a biome entered for the first time, a rising two-tone call; an item
// picked up, a short bright pluck at the picker; the run's end, a long fall; the statistics page, a soft
// low step; a completed game, a long rise; the controls handed over after the intro, a bright rise.
bool WriteEventCues(const std::filesystem::path& folder)
{
    const std::string biome = "event_cues/new_biome/create.wav";
    const std::string pick = "event_cues/pick_item_generic/create.wav";
    const std::string over = "event_cues/game_over/create.wav";
    const std::string stats = "event_cues/game_over_stats/create.wav";
    const std::string start = "event_cues/start_game/create.wav";
    const std::string controls = "event_cues/intro_enable_controls/create.wav";
    if (!WriteSound(folder / biome, 0.3f, Sweep(440.0f, 880.0f, 0.6f)) ||
        !WriteSound(folder / pick, 0.25f, Blip(1400.0f, 0.06f, 45.0f)) ||
        !WriteSound(folder / over, 0.35f, Sweep(330.0f, 90.0f, 1.8f)) ||
        !WriteSound(folder / stats, 0.25f, Sweep(220.0f, 165.0f, 0.5f)) ||
        !WriteSound(folder / start, 0.3f, Sweep(220.0f, 660.0f, 1.4f)) ||
        !WriteSound(folder / controls, 0.4f, Sweep(330.0f, 990.0f, 0.8f))) {
        return false;
    }
    const std::string flat = "  spatial 0\n";
    return WriteBank(folder / "event_cues.bank",
                     Event("event_cues/new_biome/create", biome, "bus:/ui", flat) +
                         Event("event_cues/pick_item_generic/create", pick, "bus:/game_sfx", "") +
                         Event("event_cues/game_over/create", over, "bus:/ui", flat) +
                         Event("event_cues/game_over_stats/create", stats, "bus:/ui", flat) +
                         Event("event_cues/start_game/create", start, "bus:/ui", flat) +
                         Event("event_cues/intro_enable_controls/create", controls, "bus:/ui", flat));
}

// The teleport's two sounds: a rising shimmer as it takes the travellers, a falling one where they land;
// and the ticks of the game effects: ice cracking on a frozen creature that is hit, a sour low blip of
// poison, a soft rising chime of regeneration, a quick high zip of a random jump, and a falling and a
// rising hush as the owner fades out of sight and back in; the gush of blood from a torn body's joints.
bool WriteMisc(const std::filesystem::path& folder)
{
    const std::string use = "misc/teleport_use.wav";
    const std::string end = "misc/teleport_use_end.wav";
    const std::string frozen = "game_effect/frozen_damage.wav";
    const std::string poison = "game_effect/poison_tick.wav";
    const std::string regeneration = "game_effect/regeneration_tick.wav";
    const std::string jump = "game_effect/teleport_tick.wav";
    const std::string fade_out = "game_effect/invisibility_activate.wav";
    const std::string fade_in = "game_effect/invisibility_deactivate.wav";
    const std::string spurt = "misc/blood_spray.wav";
    if (!WriteSound(folder / use, 0.3f, Sweep(300.0f, 1500.0f, 0.5f)) ||
        !WriteSound(folder / end, 0.3f, Sweep(1500.0f, 400.0f, 0.4f)) ||
        !WriteSound(folder / frozen, 0.2f, Crack(0.1f)) ||
        !WriteSound(folder / poison, 0.15f, Blip(140.0f, 0.15f, 20.0f)) ||
        !WriteSound(folder / regeneration, 0.2f, Sweep(700.0f, 1100.0f, 0.2f)) ||
        !WriteSound(folder / jump, 0.25f, Sweep(2000.0f, 900.0f, 0.15f)) ||
        !WriteSound(folder / fade_out, 0.15f, Sweep(900.0f, 250.0f, 0.4f)) ||
        !WriteSound(folder / fade_in, 0.15f, Sweep(250.0f, 900.0f, 0.4f)) ||
        !WriteSound(folder / spurt, 1.0f, Spurt(), kRate / 2)) {
        return false;
    }
    return WriteBank(folder / "misc.bank",
                     Event("misc/teleport_use", use, "bus:/game_sfx", "") +
                         Event("misc/teleport_use_end", end, "bus:/game_sfx", "") +
                         Event("game_effect/frozen/damage", frozen, "bus:/game_sfx", "") +
                         Event("game_effect/poison/tick", poison, "bus:/game_sfx", "") +
                         Event("game_effect/regeneration/tick", regeneration, "bus:/game_sfx", "") +
                         Event("game_effect/teleport/tick", jump, "bus:/game_sfx", "") +
                         Event("game_effect/invisibility/activate", fade_out, "bus:/game_sfx", "") +
                         Event("game_effect/invisibility/deactivate", fade_in, "bus:/game_sfx", "") +
                         Event("misc/blood_spray", spurt, "bus:/game_sfx", kLoopItems));
}

// The wand's cues: the refused click while it recharges, a card used up, mana run dry, a wand without cards.
bool WriteItems(const std::filesystem::path& folder)
{
    struct Cue
    {
        const char* name;
        Shape shape;
    };
    const Cue cues[] = {{"recharging", Blip(500.0f, 0.06f, 40.0f)},
                        {"action_consumed", Sweep(900.0f, 300.0f, 0.15f)},
                        {"out_of_mana", Sweep(400.0f, 120.0f, 0.2f)},
                        {"casting_empty_wand", Blip(220.0f, 0.08f, 30.0f)}};
    std::string body;
    for (const Cue& cue : cues) {
        const std::string sound = std::string("magic_wand/") + cue.name + ".wav";
        if (!WriteSound(folder / sound, 0.25f, cue.shape)) {
            return false;
        }
        body += Event(std::string("magic_wand/") + cue.name, sound, "bus:/game_sfx", "");
    }
    return WriteBank(folder / "items.bank", body);
}

bool WriteMaterials(const std::filesystem::path& folder)
{
    struct Loop
    {
        const char* name;
        float smooth;
        float level;
    };
    const Loop loops[] = {{"liquid_flow", 0.9f, 0.4f},
                          {"liquid_displaced", 0.8f, 0.4f},
                          {"liquid_displaced_little", 0.7f, 0.3f},
                          {"grain_flow", 0.3f, 0.3f},
                          {"fire_wood", 0.6f, 0.4f},
                          {"fire_gas", 0.4f, 0.35f},
                          {"lava", 0.98f, 0.6f},
                          {"chemical_reaction", 0.05f, 0.25f},
                          {"ice_cracked", 0.5f, 0.3f},
                          {"fast_spinning_object", 0.95f, 0.5f},
                          {"electricity", 0.02f, 0.3f}};
    std::string body;
    for (const Loop& loop : loops) {
        const std::string sound = std::string("materials/") + loop.name + ".wav";
        if (!WriteSound(folder / sound, 1.0f, Rumble(loop.smooth, loop.level, 1.0f))) {
            return false;
        }
        std::string extra = kLoopItems;
        if (std::string(loop.name) == "lava") {
            extra += "  parameter heavy_intensity none 0\n";
        }
        body += Event(std::string("materials/") + loop.name, sound, "bus:/lowpass", extra);
    }
    if (!WriteSound(folder / "materials/liquid_splash.wav", 0.5f, Crack(0.85f))) {
        return false;
    }
    body += Event("materials/liquid_splash", "materials/liquid_splash.wav", "bus:/game_sfx",
                  "  parameter intensity volume 1\n");
    // A character falling into liquid.
    body += Event("materials/liquid_splash_player", "materials/liquid_splash.wav", "bus:/game_sfx",
                  "  parameter intensity volume 1\n");
    const char* groups[] = {"rock", "wood", "metal", "glass", "ice", "meat", "sand", "liquid"};
    const float smooth[] = {0.6f, 0.8f, 0.2f, 0.1f, 0.3f, 0.9f, 0.5f, 0.85f};
    for (int32_t i = 0; i < 8; ++i) {
        const std::string sound = std::string("collision/") + groups[i] + ".wav";
        if (!WriteSound(folder / sound, 0.3f, Crack(smooth[i]))) {
            return false;
        }
        body += Event(std::string("collision/") + groups[i], sound, "bus:/game_sfx",
                      "  parameter intensity volume 1\n  parameter size none 1\n");
    }
    // A split wooden body.
    if (!WriteSound(folder / "collision/wood_break.wav", 0.5f, Crack(0.7f))) {
        return false;
    }
    body += Event("collision/wood_break", "collision/wood_break.wav", "bus:/game_sfx",
                  "  parameter intensity volume 1\n");
    // A bolt's first step through a conductor.
    if (!WriteSound(folder / "materials/electric_spark.wav", 0.2f, Zap())) {
        return false;
    }
    body += Event("materials/electric_spark", "materials/electric_spark.wav", "bus:/game_sfx", "");
    return WriteBank(folder / "materials.bank", body);
}

bool WriteFxAndAmbience(const std::filesystem::path& folder)
{
    const bool sounds = WriteSound(folder / "fx/fx_underwater.wav", 2.0f, Rumble(0.97f, 0.4f, 2.0f)) &&
                        WriteSound(folder / "fx/fx_drugged.wav", 2.0f, Sweep(200.0f, 260.0f, 2.0f)) &&
                        WriteSound(folder / "ambience/ambience.wav", 2.0f, Rumble(0.99f, 0.1f, 2.0f));
    return sounds &&
           WriteBank(folder / "fx.bank", Event("fx/fx_underwater", "fx/fx_underwater.wav", "bus:/game_sfx",
                                               "  spatial 0\n" + std::string(kLoopItems)) +
                                             Event("fx/fx_drugged", "fx/fx_drugged.wav", "bus:/game_sfx",
                                                   "  spatial 0\n" + std::string(kLoopItems))) &&
           WriteBank(folder / "ambience.bank",
                     Event("ambience", "ambience/ambience.wav", "bus:/ambient",
                           "  spatial 0\n  loop 1\n  parameter hills volume 1\n  parameter desert none 0\n"
                           "  parameter cave none 0\n  parameter altitude_normalized none 0\n"));
}

// The blasts: "explosion" and "explosion_small", whose "size" parameter (the radius) the game sets.
bool WriteExplosions(const std::filesystem::path& folder)
{
    const bool sounds = WriteSound(folder / "explosion/explosion.wav", 1.4f, Blast(1.6f)) &&
                        WriteSound(folder / "explosion/explosion_small.wav", 0.6f, Blast(0.8f));
    const std::string extra = "  distance 32 900\n  parameter size none 20\n";
    return sounds &&
           WriteBank(folder / "explosion.bank",
                     Event("explosion", "explosion/explosion.wav", "bus:/game_sfx", extra) +
                         Event("explosion_small", "explosion/explosion_small.wav", "bus:/game_sfx", extra));
}

// The player's hits by kind ("player/damage/projectile", ...), added to the bank's body. A player's
// death plays no sound of its own.
bool WritePlayerHurt(const std::filesystem::path& folder, std::string& body)
{
    struct Hurt
    {
        const char* event;
        const char* sound;
        float frequency;
        float smooth;
    };
    const Hurt hurts[] = {{"damage/projectile", "damage_projectile", 140.0f, 0.5f},
                          {"damage/melee", "damage_melee", 90.0f, 0.7f},
                          {"damage/physics_hit", "damage_physics_hit", 60.0f, 0.8f},
                          {"damage/explosion", "damage_explosion", 40.0f, 0.9f}};
    for (const Hurt& hurt : hurts) {
        const std::string sound = std::string("player/") + hurt.sound + ".wav";
        if (!WriteSound(folder / sound, 0.15f, Thud(hurt.frequency, hurt.smooth), kRate / 2)) {
            return false;
        }
        body += Event(std::string("player/") + hurt.event, sound, "bus:/game_sfx", "");
    }
    return true;
}

// The grounds a player's feet meet: the relation of the player's group ("meat") and the ground's, one per
// cell of the "meat" column of material_relations.csv ("collision/meat" for meat or ungrouped ground),
// each with the pitch and the colour of the noise of its knock.
struct Ground
{
    const char* suffix;
    const char* sound;
    float frequency;
    float smooth;
};
const Ground kGrounds[] = {{"_rock", "rock", 80.0f, 0.6f},     {"_wood", "wood", 110.0f, 0.8f},
                           {"_metal", "metal", 160.0f, 0.2f},  {"_glass", "glass", 220.0f, 0.1f},
                           {"_ice", "ice", 180.0f, 0.3f},      {"_sand", "sand", 60.0f, 0.4f},
                           {"_liquid", "liquid", 50.0f, 0.9f}, {"_collision/meat", "meat", 55.0f, 0.9f}};

// The steps of the walk and the run, "player/footstep_left" and "_right" followed by the ground's
// relation: the two feet sound a little apart, so that a walk does not tick like a clock. A step with
// no ground under it (the walk the flying player falls back to) has no event and stays silent.
bool WritePlayerSteps(const std::filesystem::path& folder, std::string& body)
{
    const struct
    {
        const char* foot;
        float pitch;
        float smooth;
    } feet[] = {{"left", 1.0f, 0.0f}, {"right", 1.12f, -0.05f}};
    for (const auto& foot : feet) {
        for (const Ground& ground : kGrounds) {
            const std::string sound =
                std::string("player/footstep_") + foot.foot + "_" + ground.sound + ".wav";
            const float smooth = std::fmax(0.05f, ground.smooth + foot.smooth);
            if (!WriteSound(folder / sound, 0.1f, Step(ground.frequency * foot.pitch, smooth), kRate / 2)) {
                return false;
            }
            body += Event(std::string("player/footstep_") + foot.foot + ground.suffix, sound, "bus:/game_sfx",
                          "");
        }
    }
    return true;
}

// The player's landing: "player/land" followed by the ground's relation, and the bare event for landing
// where no ground cell is found; its steps; its jetpack's loop while it flies ("player/flying", louder
// the more flying energy is left); the gold pick-up and its hurts.
bool WritePlayer(const std::filesystem::path& folder)
{
    std::string body;
    // Thuds need no more than half the rate.
    if (!WriteSound(folder / "player/land.wav", 0.2f, Thud(70.0f, 0.7f), kRate / 2)) {
        return false;
    }
    body += Event("player/land", "player/land.wav", "bus:/game_sfx", "");
    for (const Ground& ground : kGrounds) {
        const std::string sound = std::string("player/land_") + ground.sound + ".wav";
        if (!WriteSound(folder / sound, 0.2f, Thud(ground.frequency, ground.smooth), kRate / 2)) {
            return false;
        }
        body += Event(std::string("player/land") + ground.suffix, sound, "bus:/game_sfx", "");
    }
    if (!WritePlayerSteps(folder, body) ||
        !WriteSound(folder / "player/flying.wav", 1.0f, JetHiss(), kRate / 2)) {
        return false;
    }
    body += Event("player/flying", "player/flying.wav", "bus:/game_sfx", kLoopItems);
    // Gold dust picked up: a loop the wallet keeps playing while the dust keeps coming.
    if (!WriteSound(folder / "player/pick_gold_sand.wav", 1.0f, Glitter(), kRate / 2)) {
        return false;
    }
    body += Event("player/pick_gold_sand", "player/pick_gold_sand.wav", "bus:/game_sfx", kLoopItems);
    return WritePlayerHurt(folder, body) && WriteBank(folder / "player.bank", body);
}

// The seven tunes of the loading screen, one bar each that loops ("music/menu/loading00" to "06"), kept
// in "music" itself; at 6 kHz, which their notes stay well below. Empty when a sound cannot be written.
std::string LoadingTunes(const std::filesystem::path& folder)
{
    const float roots[7] = {220.0f, 196.0f, 246.9f, 174.6f, 261.6f, 207.7f, 233.1f};
    std::string body;
    for (int32_t n = 0; n < 7; ++n) {
        const std::string path = "music/menu/loading0" + std::to_string(n);
        const std::string sound = path + ".wav";
        if (!WriteSound(folder / sound, 4.0f * 60.0f / 80.0f, LoadingTune(roots[n], 80.0f, n), kRate / 8)) {
            return "";
        }
        body += Event(path, sound, "bus:/music", "  loop 1\n  spatial 0\n");
    }
    return body;
}

// The music directories of our biomes, one track per numbered bank ("music01" ... "music10") so that
// each file stays small; "music" itself holds the reverb send. Every track is two bars at its tempo.
bool WriteMusic(const std::filesystem::path& folder)
{
    struct Piece
    {
        const char* path;
        float root;
        float bpm;
        int32_t group;
    };
    const Piece pieces[] = {{"music/coalmine/00", 55.0f, 96.0f, 1}, {"music/coalmine/01", 61.7f, 96.0f, 1},
                            {"music/coalmine/02", 49.0f, 96.0f, 1}, {"music/coalmine/03", 58.3f, 96.0f, 1},
                            {"music/coalmine/04", 51.9f, 96.0f, 1}, {"music/hills/00", 73.4f, 110.0f, 1},
                            {"music/hills/01", 82.4f, 110.0f, 1},   {"music/hills/02", 65.4f, 110.0f, 1},
                            {"music/hills/03", 77.8f, 110.0f, 1},   {"music/hills/04", 69.3f, 110.0f, 1}};
    int32_t number = 1;
    for (const Piece& piece : pieces) {
        const std::string sound = std::string(piece.path) + ".wav";
        // Bass and pulse need no more than a quarter of the rate.
        if (!WriteSound(folder / sound, 8.0f * 60.0f / piece.bpm, Track(piece.root, piece.bpm), kRate / 4)) {
            return false;
        }
        const std::string items = "  spatial 0\n  property group " + std::to_string(piece.group) +
                                  "\n  tempo " + std::to_string(static_cast<int32_t>(piece.bpm)) +
                                  " 4\n  parameter energy volume 1\n";
        const std::string bank =
            std::string(number < 10 ? "music0" : "music") + std::to_string(number) + ".bank";
        if (!WriteBank(folder / bank, Event(piece.path, sound, "bus:/music", items))) {
            return false;
        }
        ++number;
    }
    // The title movie plays the first eight seconds; the wake-up intro's 84 beats and the player's
    // waking take the rest. Chimes and drone need no more than an eighth of the rate.
    const float intro_seconds = 62.0f;
    if (!WriteSound(folder / "music/intro/00.wav", intro_seconds, IntroNight(90.0f, intro_seconds),
                    kRate / 8)) {
        return false;
    }
    return WriteBank(
        folder / "music.bank",
        "event music_reverb\n  loop 1\n  spatial 0\n  bus bus:/music\n  parameter intensity none 0\nend\n" +
            LoadingTunes(folder) +
            Event("music/intro/00", "music/intro/00.wav", "bus:/music_intro_etc",
                  "  spatial 0\n  tempo 90 4\n"));
}

// The creatures' own sounds, "animals/<creature>/<event>": a cave dweller's call when it first sees the
// player, the rush of its leap at its prey, and the sentry's whine while its gun turns.
bool WriteAnimals(const std::filesystem::path& folder)
{
    struct Cue
    {
        const char* event;
        float seconds;
        Shape shape;
        const char* extra;
    };
    const Cue cues[] = {{"cave_brute/notice_player", 0.45f, Grunt(150.0f, 95.0f, 0.45f), ""},
                        {"cave_brute/attack_dash", 0.35f, Whoosh(0.35f), ""},
                        {"spear_hunter/notice_player", 0.35f, Grunt(260.0f, 180.0f, 0.35f), ""},
                        {"wand_hunter/notice_player", 0.35f, Grunt(220.0f, 300.0f, 0.35f), ""},
                        {"sentry/notice_player", 0.3f, Sweep(900.0f, 1400.0f, 0.3f), ""},
                        {"sentry/turret_rotate", 1.0f, Whine(), kLoopItems}};
    std::string body;
    for (const Cue& cue : cues) {
        const std::string sound = std::string("animals/") + cue.event + ".wav";
        // Calls and whooshes need no more than half the rate.
        if (!WriteSound(folder / sound, cue.seconds, cue.shape, kRate / 2)) {
            return false;
        }
        body += Event(std::string("animals/") + cue.event, sound, "bus:/game_sfx", cue.extra);
    }
    return WriteBank(folder / "animals.bank", body);
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: make_audio_banks <data folder>\n");
        return 2;
    }
    const std::filesystem::path folder = std::filesystem::path(argv[1]) / "audio" / "Desktop";
    std::filesystem::create_directories(folder);
    const bool ok = WriteMaster(folder) && WriteUi(folder) && WriteEventCues(folder) && WriteItems(folder) &&
                    WriteMaterials(folder) && WriteFxAndAmbience(folder) && WriteExplosions(folder) &&
                    WritePlayer(folder) && WriteMisc(folder) && WriteMusic(folder) && WriteAnimals(folder);
    return ok ? 0 : 1;
}
