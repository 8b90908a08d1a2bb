#pragma once
// A platform whose frame number the test sets and which counts exits; the application asks it nothing
// else here (the frame profiler's frame start reads its clock, which stands still).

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
    double GetTime() override { return 0.0; }
    void Exit() override { exits += 1; }
    zoru::AppConfig* GetApplicationConfig() override { return config; }

    zoru::AppConfig* config = nullptr; // not owned
    int frame = 0;
    int exits = 0;
};
