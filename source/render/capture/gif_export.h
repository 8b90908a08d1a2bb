#pragma once
// GifExportJob: the replay editor's export of a clip of recorded frames (the recorder's render
// textures, oldest first) into a looping GIF, one frame per call, so a progress screen can be drawn
// between frames. The box (x1, y1)-(x2, y2) is in frame pixels counted from the top (all zero: the
// whole frame); parts of it outside the frame come out black; the divisor (1 or 2) scales the output
// down with nearest-pixel sampling. A cancelled export leaves no file. Main thread only (it reads
// render textures).

#include "render/capture/gif_writer.h"

#include <string>
#include <vector>

namespace zoru {
class IGraphics;
class IRenderTexture;
} // namespace zoru

namespace render {

struct GifProgress
{
    double elapsed = 0.0;
    int frames_done = 0;
    int frames_total = 0;
    // Set on the call that finished the file: whether it was written whole.
    bool finished = false;
    bool succeeded = false;
};

struct GifBox
{
    int x1 = 0;
    int y1 = 0;
    int x2 = 0;
    int y2 = 0;
};

class GifExportJob
{
public:
    GifExportJob(const std::string& path, int frames_total, double start_time);
    const std::string& GetPath() const { return mPath; }
    GifProgress GetProgress() const;

private:
    friend GifExportJob* SaveGif(GifExportJob*, zoru::IGraphics*, const std::string&,
                                 const std::vector<zoru::IRenderTexture*>&, int, int, const GifBox&,
                                 GifProgress*);
    friend void CancelGif(GifExportJob*);

    unsigned int mNextFrame = 0;
    GifWriterState mWriter;
    std::string mPath;
    double mElapsed = 0.0;
    int mFramesDone = 0;
    int mFramesTotal = 0;
    double mStartTime = 0.0;
};

// One step: creates the job on the first call (job null), encodes the next clip frame, and on the
// last one closes the file, deletes the job and returns null (progress, when given, then tells
// whether the file was written). An empty clip returns null.
GifExportJob* SaveGif(GifExportJob* job, zoru::IGraphics* graphics, const std::string& path,
                      const std::vector<zoru::IRenderTexture*>& clip, int delay, int divisor,
                      const GifBox& box, GifProgress* progress);
// Closes the writer, deletes the partial file and the job.
void CancelGif(GifExportJob* job);
// The box cut from a bottom-first RGBA frame, scaled down by the divisor and turned upright:
// exactly (box width / divisor) x (box height / divisor) pixels, black outside the frame.
std::vector<std::uint8_t> CutGifFrame(const std::uint8_t* frame, int frame_width, int frame_height,
                                      const GifBox& box, int divisor);

} // namespace render
