#pragma once
// A running audio engine without banks or a device, installed as the game's for the test's scope: the
// game's sound steps run against it, and the engine installed before comes back at the end.

#include "audio/audio_engine.h"

#include <filesystem>

struct BanklessGameAudio
{
    static AudioEngineDef Def()
    {
        AudioEngineDef def;
        def.root = std::filesystem::temp_directory_path().string() + "/tolvek_no_banks/";
        def.open_device = false;
        return def;
    }

    BanklessGameAudio() : previous(GetAudioEngine()) { SetAudioEngine(&audio); }
    ~BanklessGameAudio() { SetAudioEngine(previous); }
    BanklessGameAudio(const BanklessGameAudio&) = delete;
    BanklessGameAudio& operator=(const BanklessGameAudio&) = delete;

    AudioEngine audio{true, Def()};
    AudioEngine* previous;
};
