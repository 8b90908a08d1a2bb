#pragma once
// RunBreakDownAPixelScene ("-splice_pixel_scene"): the pixel-scene splicer as an application of the
// engine runner, which sets up the platform, the working folder and the random generators as for any
// application. Its start splices the scene the parameters name and ends the frame loop before a frame.

#include "zoru/iapplication.h"

#include <cstdint>
#include <string>

struct PixelSceneSpliceParameters
{
    std::string file;
    int32_t x = 0;
    int32_t y = 0;
    bool debug = false;
    bool written = false; // set by the application: whether the pieces and their list were written
};

// The process's parameters: the program entry sets them, the application reads them and sets `written`.
PixelSceneSpliceParameters& GetPixelSceneSpliceParameters();

class RunBreakDownAPixelScene : public zoru::DefaultApplication
{
public:
    void Init() override;
};
