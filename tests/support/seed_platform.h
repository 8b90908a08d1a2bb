#pragma once
// A platform that only hands out seeds. Every world object draws its first random state from this
// sequence, so a run that starts the sequence anew repeats.

#include "zoru/iplatform.h"

#include <cstdint>
#include <string>

class SeedPlatform final : public zoru::IPlatform
{
public:
    explicit SeedPlatform(std::uint32_t first_seed) : mSeed(first_seed) {}

    void StartMainLoop() override {}
    zoru::IGraphics* GetGraphics() override { return nullptr; }
    void* GetAuxiliaryDevice() override { return nullptr; }
    zoru::FileSystem* GetFileSystem() override { return nullptr; }
    zoru::Mouse* GetMouse() override { return nullptr; }
    std::string GetKeyName(int /*keycode*/) override { return {}; }
    std::uint32_t GetRandomSeed() override { return mSeed = mSeed * 1103515245u + 12345u; }
    // The frame never moves on: the rules that ask it (a burning body cell's) see frame 0.
    int GetFrameNum() override { return 0; }

private:
    std::uint32_t mSeed;
};
