/*
 * Records a running capture by moving each frame through two buffers. WriteFrame first waits for
 * the running save, then HandOnPending sends the frame read last to the encoder, swaps the buffers
 * and starts a worker that saves it, and only then is the back buffer read into the freed buffer.
 * A non-empty mPendingPath marks a frame that is read but not yet handed on, and mEncoderInput is
 * -1 while no encoder runs. Start has to come first, because it sizes the buffers; Finish flushes
 * the last frame.
 */
#include "render/capture/video_capture.h"

#include "utils/logger/logger.h"
#include "zoru/igraphics.h"
#include "zoru/image_file.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fstream>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace render {

namespace {

constexpr int kVideoBytesPerPixel = 3;

// A closed encoder must not end the game with SIGPIPE on the next write.
void IgnoreBrokenEncoderPipe()
{
    // The static initialiser runs once, and the signal setting holds for the whole process. A
    // write to a closed pipe then fails with EPIPE, which WriteAllToEncoder reports as false.
    static const bool ignored = [] {
        signal(SIGPIPE, SIG_IGN);
        return true;
    }();
    (void)ignored;
}

// Blocks until the encoder has taken all the bytes, since write may accept only part of a frame. A
// signal that interrupts it before any byte is moved just repeats the call.
bool WriteAllToEncoder(int fd, const std::uint8_t* bytes, std::size_t count)
{
    while (count > 0) {
        const ssize_t written = write(fd, bytes, count);
        if (written < 0 && errno == EINTR) {
            continue;
        }
        if (written <= 0) {
            return false;
        }
        bytes += written;
        count -= static_cast<std::size_t>(written);
    }
    return true;
}

} // namespace

std::vector<std::string> MakeVideoEncoderArguments(int width, int height, const std::string& output)
{
    // Order matters: options before "-i" describe the input, which is raw and has no header to
    // tell its size or format, and those after it describe the output. That is why "-pix_fmt"
    // appears twice.
    return {"-r",       "60",        "-f",       "rawvideo",
            "-pix_fmt", "rgb24",     "-s",       std::to_string(width) + "x" + std::to_string(height),
            "-i",       "-",         "-vcodec",  "libx264",
            "-crf",     "10",        "-pix_fmt", "yuv420p",
            "-an",      "-vf",       "vflip",    "-y",
            "-preset",  "superfast", "-tune",    "animation",
            output};
}

bool SaveVideoFrameFile(const std::string& path, const std::vector<std::uint8_t>& rgb, int width, int height,
                        const CaptureRect* crop)
{
    CaptureRect box{0, 0, width, height};
    if (crop) {
        box.x = std::clamp(crop->x, 0, width);
        box.y = std::clamp(crop->y, 0, height);
        // The corner is clamped first, so the upper limit here cannot be negative. With a width of
        // 100, a crop at x 90 that is 50 wide becomes 10 wide.
        box.w = std::clamp(crop->w, 0, width - box.x);
        box.h = std::clamp(crop->h, 0, height - box.y);
    }
    // Widening before the multiplication keeps the byte count from overflowing int. An empty box
    // or a short buffer is refused before the file is opened, so an existing file is left as it
    // was.
    if (box.w <= 0 || box.h <= 0 || rgb.size() < static_cast<std::size_t>(width) * height * 3) {
        return false;
    }
    // The frame is bottom first; the file is top first, and the box counts rows from the top.
    std::vector<std::uint8_t> upright(static_cast<std::size_t>(box.w) * box.h * 3);
    for (int row = 0; row < box.h; ++row) {
        // For a height of 720 and a box starting at row 10, the first output row comes from source
        // row 709 and the next from 708.
        const int source_row = height - 1 - (box.y + row);
        const std::uint8_t* from = rgb.data() + (static_cast<std::size_t>(source_row) * width + box.x) * 3;
        std::memcpy(upright.data() + static_cast<std::size_t>(row) * box.w * 3, from,
                    static_cast<std::size_t>(box.w) * 3);
    }
    const std::vector<std::uint8_t> png = zoru::EncodePng(box.w, box.h, 3, upright.data(), box.w * 3);
    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    file.write(reinterpret_cast<const char*>(png.data()), static_cast<std::streamsize>(png.size()));
    return !png.empty() && static_cast<bool>(file);
}

// The save job reads members through this, so it must end before they are destroyed. A frame still
// pending is dropped here, unlike in Finish.
VideoCapture::~VideoCapture()
{
    WaitForSave();
    StopEncoder();
}

void VideoCapture::AllocateBuffers(zoru::IGraphics* graphics)
{
    const zoru::GraphicsVec2 viewport = graphics->GetViewportSize();
    const int width = static_cast<int>(viewport.x);
    const int height = static_cast<int>(viewport.y);
    if (width == mWidth && height == mHeight && !mCurrent.empty()) {
        return;
    }
    // A capture after the window changed size reads the new viewport into buffers of its size.
    WaitForSave();
    mWidth = width;
    mHeight = height;
    const std::size_t bytes = static_cast<std::size_t>(width) * height * kVideoBytesPerPixel;
    mCurrent.assign(bytes, 0);
    mPrevious.assign(bytes, 0);
    mPendingPath.clear();
}

void VideoCapture::Start(zoru::IGraphics* graphics, const std::string& encoder,
                         const std::string& output_file, int start_frame)
{
    mStartFrame = start_frame;
    if (!graphics) {
        return;
    }
    AllocateBuffers(graphics);
    StopEncoder();
    // Without a program name the capture still works, as the buffers are ready and frames can be
    // saved to files.
    if (encoder.empty()) {
        return;
    }
    IgnoreBrokenEncoderPipe();
    int fds[2];
    if (pipe(fds) != 0) {
        logger_error << "Error! couldn't open a pipe to the video encoder: " << std::strerror(errno) << "\n";
        return;
    }
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, fds[0], 0);
    // The child must not keep the write end of its own input, or it would never see the end of the
    // stream when StopEncoder closes ours.
    posix_spawn_file_actions_addclose(&actions, fds[1]);
    std::vector<std::string> words = MakeVideoEncoderArguments(mWidth, mHeight, output_file);
    words.insert(words.begin(), encoder);
    // These pointers refer to the strings in words, which must stay unchanged until the spawn call
    // returns.
    std::vector<char*> argv;
    for (std::string& word : words) {
        argv.push_back(word.data());
    }
    argv.push_back(nullptr);
    pid_t child = 0;
    const int result = posix_spawnp(&child, encoder.c_str(), &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    // With the parent's read end closed, a write fails once the encoder has exited, instead of
    // blocking on a full pipe.
    close(fds[0]);
    // posix_spawnp returns the error number itself, so the message uses result and not errno.
    if (result != 0) {
        close(fds[1]);
        logger_error << "Error! couldn't start the video encoder '" << encoder
                     << "': " << std::strerror(result) << "\n";
        return;
    }
    mEncoderInput = fds[1];
    mEncoderProcess = child;
}

void VideoCapture::StopEncoder()
{
    if (mEncoderInput < 0) {
        return;
    }
    // Closing comes before waiting: the encoder finishes its file when its input ends, and the
    // reverse order would wait forever.
    close(mEncoderInput);
    waitpid(mEncoderProcess, nullptr, 0);
    mEncoderInput = -1;
    mEncoderProcess = -1;
}

void VideoCapture::Finish(zoru::IGraphics* graphics, bool save_frames)
{
    // The empty path makes WriteFrame hand on the pending frame and return before it reads the
    // screen.
    WriteFrame(graphics, "", nullptr, save_frames);
    WaitForSave();
    StopEncoder();
}

void VideoCapture::WaitForSave()
{
    if (mSaveJob.valid()) {
        mSaveJob.wait();
        mSaveJob = {};
    }
}

void VideoCapture::HandOnPending(bool save_frames)
{
    if (mPendingPath.empty()) {
        return;
    }
    if (mEncoderInput >= 0 && !WriteAllToEncoder(mEncoderInput, mCurrent.data(), mCurrent.size())) {
        logger_error << "Error! the video encoder stopped taking frames\n";
        StopEncoder();
    }
    // After the swap the frame just sent is in mPrevious for the worker, and mCurrent is free for
    // the next read. WriteFrame has already waited for the earlier save, so no worker is reading
    // either buffer.
    std::swap(mCurrent, mPrevious);
    if (save_frames) {
        // The job gets its own copies of path and crop, because WriteFrame overwrites the members
        // while it may still be running.
        const CaptureRect crop = mPendingCrop;
        const bool cropped = mPendingCropped;
        mSaveJob = std::async(std::launch::async, [this, path = mPendingPath, crop, cropped] {
            if (!SaveVideoFrameFile(path, mPrevious, mWidth, mHeight, cropped ? &crop : nullptr)) {
                logger_error << "Error! couldn't write the video frame " << path << "\n";
            }
        });
    }
    mPendingPath.clear();
}

void VideoCapture::WriteFrame(zoru::IGraphics* graphics, const std::string& path, const CaptureRect* crop,
                              bool save_frames)
{
    WaitForSave();
    HandOnPending(save_frames);
    if (path.empty() || !graphics || mCurrent.empty()) {
        return;
    }
    const zoru::GraphicsVec2 viewport = graphics->GetViewportSize();
    if (static_cast<int>(viewport.x) != mWidth || static_cast<int>(viewport.y) != mHeight) {
        // The window changed during the capture: the encoder keeps its size, the frame is skipped.
        return;
    }
    graphics->ReadScreenPixels(mCurrent.data(), static_cast<int>(mCurrent.size()));
    // Set only after a read, so a skipped frame leaves nothing pending for the next call.
    mPendingPath = path;
    mPendingCropped = crop != nullptr;
    if (crop) {
        mPendingCrop = *crop;
    }
}

} // namespace render
