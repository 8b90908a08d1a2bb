// The software mixer on one core: 128 looping voices, each placed, panned, low-passed and routed through
// a bus under a parent, rendered in 256-frame blocks at 48 kHz, beside one voice (the baseline) in the
// same run. "realtime_factor" is seconds of sound mixed per second of one core.

#include "audio/mixer.h"

#include <benchmark/benchmark.h>
#include <cmath>
#include <memory>
#include <vector>

namespace {

using namespace audio_impl;

// Measures how much faster than real time the mixer renders a set of looping voices. MixVoices
// posts the buses, then three commands per voice that share one ToneSetup, and times only the
// Render calls that follow. The voice count is checked at the end, so a run that dropped voices
// reports an error instead of a flattering speed.
constexpr int32_t kBlock = 256;

std::shared_ptr<const VoiceSetup> ToneSetup(int32_t bus)
{
    auto sound = std::make_shared<SoundData>();
    sound->channels = 1;
    sound->sample_rate = kMixRate;
    // As many samples as the rate, so one second of sound.
    sound->samples.resize(kMixRate);
    for (std::size_t i = 0; i < sound->samples.size(); ++i) {
        sound->samples[i] = 0.1f * std::sin(0.05f * static_cast<float>(i));
    }
    auto setup = std::make_shared<VoiceSetup>();
    setup->sound = sound;
    setup->bus = bus;
    // Without looping, a voice would run out of samples after 48000 / 256 = 187.5 blocks, and
    // later iterations would mix silence.
    setup->loop = true;
    setup->parameters.push_back({"intensity", ParameterEffect::Volume, 1.0f});
    return setup;
}

// Fills every field whatever the command type, so one helper serves all three posts. Handles are
// laid out in rows of 40: handle 127 lands at x = 7 * 10 - 200 = -130 and y = 3 * 10 = 30.
void Post(Mixer& mixer, MixerCommandType type, int32_t handle,
          std::shared_ptr<const VoiceSetup> setup = nullptr)
{
    MixerCommand command;
    command.type = type;
    command.handle = handle;
    command.setup = std::move(setup);
    command.state.x = static_cast<float>(handle % 40) * 10.0f - 200.0f;
    command.state.y = static_cast<float>(handle / 40) * 10.0f;
    command.name = "lowpass";
    command.value = 0.3f;
    mixer.Post(std::move(command));
}

void MixVoices(benchmark::State& state)
{
    const int32_t voices = static_cast<int32_t>(state.range(0));
    Mixer mixer;
    // Bus 1 hangs under 0 and bus 2 under 1, each parent posted before its child. Voices go to bus
    // 2, so their sound passes through both.
    for (int32_t bus = 1; bus <= 2; ++bus) {
        MixerCommand add;
        add.type = MixerCommandType::AddBus;
        add.bus = bus;
        add.parent = bus - 1;
        mixer.Post(add);
    }
    const std::shared_ptr<const VoiceSetup> setup = ToneSetup(2);
    for (int32_t handle = 0; handle < voices; ++handle) {
        Post(mixer, MixerCommandType::Create, handle, setup);
        Post(mixer, MixerCommandType::Start, handle);
        Post(mixer, MixerCommandType::SetParameter, handle);
    }
    std::vector<float> out(kBlock * kMixChannels);
    for (auto _ : state) {
        mixer.Render(out.data(), kBlock);
        benchmark::DoNotOptimize(out.data());
    }
    if (mixer.VoiceCount() != static_cast<std::size_t>(voices)) {
        state.SkipWithError("voices were lost");
    }
    // One iteration is 256 / 48000 s, about 5.33 ms of sound. Rendering it in 53.3 microseconds
    // would give a factor of 100.
    state.counters["realtime_factor"] = benchmark::Counter(
        static_cast<double>(state.iterations()) * kBlock / kMixRate, benchmark::Counter::kIsRate);
}

BENCHMARK(MixVoices)->Arg(1)->Arg(128)->ArgName("voices")->Unit(benchmark::kMicrosecond);

} // namespace
