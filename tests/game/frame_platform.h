#pragma once
// A platform whose frame number, clock and playback flag the test sets and which counts exits; the
// application asks it nothing else here (the clock stands still unless the test moves it).

#include "zoru/iplatform.h"

#include <string>

class FramePlatform : public zoru::IPlatform
{
public:
    void StartMainLoop() override {}
    zoru::IGraphics* GetGraphics() override { return nullptr; }
    void* GetAuxiliaryDevice() override { return nullptr; }
    zoru::FileSystem* GetFileSystem() override { return nullptr; }
    zoru::Mouse* GetMouse() override { return nullptr; }
    std::string GetKeyName(int) override { return ""; }
    int GetJoystickCount() override { return 0; }
    int GetFrameNum() override { return frame; }
    double GetTime() override { return time; }
    bool IsPlayingBack() override { return playing_back; }
    void Exit() override { exits += 1; }
    zoru::AppConfig* GetApplicationConfig() override { return config; }

    zoru::AppConfig* config = nullptr; // not owned
    int frame = 0;
    double time = 0.0; // seconds
    bool playing_back = false;
    int exits = 0;
};
