/*
 * Encodes a clip into a GIF one frame per call. SaveGif opens the writer on the first call, then
 * reads one texture back, cuts it and writes it; the caller hands the returned job to the next
 * call. The job keeps the writer, path and counters, but not the clip, box, divisor or delay, so
 * these must stay the same from call to call. The finishing call and CancelGif both delete the
 * job, after which its pointer must not be used.
 */
#include "render/capture/gif_export.h"

#include "utils/logger/logger.h"
#include "zoru/fileio/file_system.h"
#include "zoru/igraphics.h"
#include "zoru/iplatform.h"
#include "zoru/irender_texture.h"
#include "zoru/itexture.h"

#include <algorithm>

namespace render {

namespace {

constexpr int kGifRepeatForever = 0;
constexpr int kGifColours = 256;

double GifClock()
{
    return zoru::IPlatform::Instance()->GetTime();
}

} // namespace

GifExportJob::GifExportJob(const std::string& path, int frames_total, double start_time)
    : mPath(path), mFramesTotal(frames_total), mStartTime(start_time)
{
}

GifProgress GifExportJob::GetProgress() const
{
    // finished and succeeded keep their false defaults here; SaveGif sets them on its last call.
    GifProgress progress;
    progress.elapsed = mElapsed;
    progress.frames_done = mFramesDone;
    progress.frames_total = mFramesTotal;
    return progress;
}

std::vector<std::uint8_t> CutGifFrame(const std::uint8_t* frame, int frame_width, int frame_height,
                                      const GifBox& box, int divisor)
{
    // A divisor of 0 would divide by zero. SaveGif clamps the same way, so the cut has the size
    // GifBegin was given.
    divisor = std::max(divisor, 1);
    const int out_width = (box.x2 - box.x1) / divisor;
    const int out_height = (box.y2 - box.y1) / divisor;
    // A box with swapped corners gives negative sizes; clamping them to 0 avoids a huge
    // allocation, and the result is empty.
    std::vector<std::uint8_t> out(
        static_cast<std::size_t>(std::max(out_width, 0)) * std::max(out_height, 0) * 4, 0);
    // With frame_height 360, y1 10 and divisor 2, output row 0 reads frame row 349 and row 1 reads
    // 347.
    for (int y = 0; y < out_height; ++y) {
        // Rows of the frame count from the bottom.
        const int source_y = frame_height - 1 - (box.y1 + y * divisor);
        for (int x = 0; x < out_width; ++x) {
            const int source_x = box.x1 + x * divisor;
            std::uint8_t* to = out.data() + (static_cast<std::size_t>(y) * out_width + x) * 4;
            if (source_x < 0 || source_x >= frame_width || source_y < 0 || source_y >= frame_height) {
                // The buffer starts zeroed, so setting alpha alone makes the pixel opaque black.
                to[3] = 255;
                continue;
            }
            const std::uint8_t* from =
                frame + (static_cast<std::size_t>(source_y) * frame_width + source_x) * 4;
            std::copy(from, from + 4, to);
        }
    }
    return out;
}

GifExportJob* SaveGif(GifExportJob* job, zoru::IGraphics* graphics, const std::string& path,
                      const std::vector<zoru::IRenderTexture*>& clip, int delay, int divisor,
                      const GifBox& box, GifProgress* progress)
{
    if (clip.empty() || !graphics) {
        return nullptr;
    }
    // The first texture sets the size used for an all-zero box. A clip texture of another size is
    // still cut with that box, so the output size holds.
    zoru::ITexture* first = clip.front()->GetTexture();
    const int frame_width = first->GetDataWidth();
    const int frame_height = first->GetDataHeight();
    GifBox cut = box;
    if (cut.x1 == 0 && cut.y1 == 0 && cut.x2 == 0 && cut.y2 == 0) {
        cut = {0, 0, frame_width, frame_height};
    }
    divisor = std::max(divisor, 1);
    const int out_width = (cut.x2 - cut.x1) / divisor;
    const int out_height = (cut.y2 - cut.y1) / divisor;
    // The first call does not stop after opening the file; it goes on to encode frame 0.
    if (!job) {
        job = new GifExportJob(path, static_cast<int>(clip.size()), GifClock());
        GifBegin(job->mWriter, path, out_width, out_height, kGifRepeatForever, kGifColours);
    }
    logger << "Saving gif to '" << job->mPath << "' - " << (job->mFramesTotal - job->mFramesDone)
           << " frames to process\n";
    // mFramesTotal is fixed when the job is created. If a later clip is shorter, no frame is read
    // but the count below still advances, so the export ends.
    if (job->mNextFrame < clip.size()) {
        zoru::IRenderTexture* texture = clip[job->mNextFrame];
        zoru::ITexture* pixels_of = texture->GetTexture();
        std::vector<std::uint8_t> frame(static_cast<std::size_t>(pixels_of->GetDataWidth()) *
                                        pixels_of->GetDataHeight() * 4);
        graphics->ReadRenderTexturePixels(texture, frame.data());
        const std::vector<std::uint8_t> cut_frame =
            CutGifFrame(frame.data(), pixels_of->GetDataWidth(), pixels_of->GetDataHeight(), cut, divisor);
        GifWriteFrame(job->mWriter, cut_frame.data(), delay, true);
        job->mNextFrame += 1;
    }
    job->mFramesDone += 1;
    job->mElapsed = GifClock() - job->mStartTime;
    // For a clip of 3 frames, calls one and two return the job here, and call three goes on to
    // close the file.
    if (job->mFramesDone < job->mFramesTotal) {
        if (progress) {
            *progress = job->GetProgress();
        }
        return job;
    }
    const bool written = GifEnd(job->mWriter);
    if (!written) {
        logger_error << "Error! the gif " << job->mPath << " was not written\n";
    }
    // Must come before the delete, since GetProgress reads the job.
    if (progress) {
        *progress = job->GetProgress();
        progress->finished = true;
        progress->succeeded = written;
    }
    delete job;
    return nullptr;
}

void CancelGif(GifExportJob* job)
{
    // Null is accepted, so a caller may cancel when no export is running.
    if (!job) {
        return;
    }
    // The writer is closed before its file is deleted; the result is ignored because the file is
    // discarded.
    GifEnd(job->mWriter);
    zoru::FileSystem* files = zoru::IPlatform::Instance()->GetFileSystem();
    if (files && files->DoesExist(job->mPath)) {
        files->DeleteFile(job->mPath, zoru::LOCATION_WORKING_DIR);
    }
    delete job;
}

} // namespace render
