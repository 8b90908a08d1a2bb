/*
 * Runs the splicer once from Init on a parameter block shared with the program entry, which reads
 * the outcome there to choose its exit code.
 */
#include "game/application/session/pixel_scene_splice_app.h"

#include "procedural_utils/pixel_scenes/pixel_scene_splicer.h"
#include "zoru/iplatform.h"

PixelSceneSpliceParameters& GetPixelSceneSpliceParameters()
{
    static PixelSceneSpliceParameters parameters;
    return parameters;
}

void RunBreakDownAPixelScene::Init()
{
    zoru::DefaultApplication::Init();
    PixelSceneSpliceParameters& splice = GetPixelSceneSpliceParameters();
    splice.written = worldgen::SplicePixelScene(splice.file, splice.x, splice.y, splice.debug);
    zoru::IPlatform::Instance()->Exit();
}
