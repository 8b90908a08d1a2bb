#pragma once
// A small sound set written for each test into a folder of its own: the master bank with the game's bus
// tree, a "ui" bank, a "materials" bank and a "music" bank, and the sounds they name, synthesised here.

#include "audio/audio_engine.h"
#include "audio/wav_file.h"

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <string>
#include <unistd.h>
#include <vector>

namespace audio_test {

inline void WriteText(const std::filesystem::path& path, const std::string& text)
{
    std::filesystem::create_directories(path.parent_path());
    std::ofstream(path) << text;
}

// A sine of `frequency` at `amplitude` for `frames` frames, mono 16-bit at 48 kHz.
inline void WriteTone(const std::filesystem::path& path, int32_t frames, float frequency, float amplitude)
{
    std::filesystem::create_directories(path.parent_path());
    std::vector<int16_t> samples(static_cast<std::size_t>(frames));
    for (int32_t i = 0; i < frames; ++i) {
        samples[i] =
            static_cast<int16_t>(amplitude * 32767.0f * std::sin(6.2831853f * frequency * i / 48000.0f));
    }
    WavWriter writer;
    ASSERT_TRUE(writer.OpenFile(path.string(), WavDataFormat()));
    writer.WriteSamples(samples.data(), samples.size());
    writer.Close();
}

inline const char* kMasterBank = R"(tolvek-bank 1
bus bus:/ambience+reverb
bus bus:/game_sfx bus:/ambience+reverb
bus bus:/lowpass bus:/game_sfx
bus bus:/ambient bus:/ambience+reverb
bus bus:/ui
bus bus:/music
bus bus:/music_intro_etc
)";

inline const char* kUiBank = R"(tolvek-bank 1
event ui/button_click
  sound ui/click.wav
  bus bus:/ui
  spatial 0
end
event ui/item_equipped
  sound ui/click.wav
  bus bus:/ui
  spatial 0
end
event ui/silent_snapshot
  snapshot
end
)";

inline const char* kMaterialsBank = R"(tolvek-bank 1
event collision/wood_break
  sound materials/hum.wav
  bus bus:/game_sfx
end
event props/crate/destroy
  sound materials/hum.wav
  bus bus:/game_sfx
end
event props/land_T
  sound materials/hum.wav
  bus bus:/game_sfx
end
event props/land
  sound materials/hum.wav
  bus bus:/game_sfx
end
event materials/hum
  sound materials/hum.wav
  bus bus:/game_sfx
  loop 1
  distance 16 480
  parameter intensity volume 1
end
)";

inline const char* kMusicBankText = R"(tolvek-bank 1
event music/test/00
  sound music/beat.wav
  bus bus:/music
  spatial 0
  property group 2
  property half -2.5
  marker end_fast 1000
  tempo 120 4
end
)";

class AudioBankTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        mRoot =
            std::filesystem::temp_directory_path() / (std::string("tolvek_audio_") + info->test_suite_name() +
                                                      "_" + info->name() + "_" + std::to_string(::getpid()));
        const std::filesystem::path folder = mRoot / "data/audio/Desktop";
        WriteText(folder / "Master Bank.bank", kMasterBank);
        WriteText(folder / "ui.bank", kUiBank);
        WriteText(folder / "materials.bank", kMaterialsBank);
        WriteText(folder / "music.bank", kMusicBankText);
        WriteTone(folder / "ui/click.wav", 2400, 1000.0f, 0.5f);
        WriteTone(folder / "materials/hum.wav", 4800, 200.0f, 0.5f);
        WriteTone(folder / "music/beat.wav", 48000 * 3, 110.0f, 0.25f);
    }

    void TearDown() override
    {
        std::error_code ignored;
        std::filesystem::remove_all(mRoot, ignored);
    }

    // A pull-mode engine over the test's folder.
    AudioEngineDef PullDef() const
    {
        AudioEngineDef def;
        def.root = mRoot.string() + "/";
        def.open_device = false;
        return def;
    }

    std::filesystem::path mRoot;
};

// The largest absolute sample of `frames` stereo frames rendered now; `right_minus_left` gets the
// difference of the channels' peaks.
inline float RenderPeak(audio_impl::AudioEngineImpl& engine, int32_t frames,
                        float* right_minus_left = nullptr)
{
    std::vector<float> out(static_cast<std::size_t>(frames) * 2);
    engine.RenderFrames(out.data(), frames);
    float peak[2] = {0.0f, 0.0f};
    for (std::size_t i = 0; i < out.size(); ++i) {
        peak[i % 2] = std::max(peak[i % 2], std::fabs(out[i]));
    }
    if (right_minus_left) {
        *right_minus_left = peak[1] - peak[0];
    }
    return std::max(peak[0], peak[1]);
}

} // namespace audio_test
