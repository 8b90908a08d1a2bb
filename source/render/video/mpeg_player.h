#pragma once
// MpegPlayer: plays an MPEG-1 movie full-screen over the game's picture. The decoder's Y, Cb and Cr
// planes go into three one-channel textures, which a shader turns into colour (ITU-R BT.601, studio
// range) on one quad over the internal resolution. Of several pictures decoded in one update only the
// first is shown; an update that decodes none shows the last again. The movie's own sound is decoded
// and dropped. The shader is made once and shared by every player. Main thread only (graphics device).

#include "render/video/mpeg_decoder.h"

#include <string>

namespace zoru {
class IGraphics;
class ITexture;
} // namespace zoru

namespace render {

struct MpegPlayer
{
    mpeg::MpegDecoder* decoder = nullptr;
    int width = 0;
    int height = 0;
    zoru::ITexture* texture_y = nullptr;
    zoru::ITexture* texture_cb = nullptr;
    zoru::ITexture* texture_cr = nullptr;
    bool done = false;
    bool frame_uploaded = false;
    zoru::IGraphics* graphics = nullptr;
};

// Null (logged) when the file on disk cannot be opened.
MpegPlayer* MpegPlayer_Create(zoru::IGraphics* graphics, const std::string& path);
// Decodes by the time step and draws; the update that meets the end draws nothing and sets done.
void MpegPlayer_Update(MpegPlayer* player, float seconds);
bool MpegPlayer_IsDone(const MpegPlayer* player);
void MpegPlayer_Destroy(MpegPlayer* player);
// A developer's timing of decoding and drawing: "intro.mpg" of the working folder played through in
// steps of 1/60 s, then "done  " and the seconds it took on the main log. Nothing without the file.
void MpegPlayer_Benchmark(zoru::IGraphics* graphics);

} // namespace render
