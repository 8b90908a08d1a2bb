#pragma once
// VideoCapture: the video half of the Screenshotter. While a capture runs, every frame of the back
// buffer is read back as 8-bit RGB (rows bottom first) and, one frame late, written to the encoder's
// standard input and saved as a numbered ".ppng" frame file (a PNG, cropped in cropped mode) by a
// worker thread, while the next frame is read into the other buffer. The encoder is a program named
// by a tunable, started with an argument vector (never a shell); a program that does not start is
// logged and the frames are still saved. Main thread only, apart from the save thread.

#include "render/capture/capture_names.h"

#include <cstdint>
#include <future>
#include <string>
#include <vector>

namespace zoru {
class IGraphics;
}

namespace render {

// The encoder's arguments: raw 60 fps RGB frames of the size on standard input, flipped upright,
// H.264 at constant quality 10 in 4:2:0 into the output file (overwritten), no sound.
std::vector<std::string> MakeVideoEncoderArguments(int width, int height, const std::string& output);

class VideoCapture
{
public:
    VideoCapture() = default;
    // Finishes the save in flight and closes the encoder.
    ~VideoCapture();
    VideoCapture(const VideoCapture&) = delete;
    VideoCapture& operator=(const VideoCapture&) = delete;

    // Sizes the buffers to the viewport (remade whenever it changed) and starts the encoder when a
    // program is named.
    void Start(zoru::IGraphics* graphics, const std::string& encoder, const std::string& output_file,
               int start_frame);
    // Closes the encoder, waiting for it to finish its file.
    void StopEncoder();
    // The end of a capture: the frame read last is handed on and saved, then the encoder closes.
    void Finish(zoru::IGraphics* graphics, bool save_frames);
    // Hands the frame read last to the encoder and to a save (when save_frames), then reads the back
    // buffer under `path`; an empty path only hands on the pending frame.
    void WriteFrame(zoru::IGraphics* graphics, const std::string& path, const CaptureRect* crop,
                    bool save_frames);

    bool HasPendingFrame() const { return !mPendingPath.empty(); }
    bool IsEncoderOpen() const { return mEncoderInput >= 0; }
    int GetStartFrame() const { return mStartFrame; }
    int GetWidth() const { return mWidth; }
    int GetHeight() const { return mHeight; }

private:
    void AllocateBuffers(zoru::IGraphics* graphics);
    void WaitForSave();
    void HandOnPending(bool save_frames);

    int mWidth = 0;
    int mHeight = 0;
    int mStartFrame = 0;
    std::string mPendingPath;
    bool mPendingCropped = false;
    CaptureRect mPendingCrop;
    // The frame read last and the one being saved.
    std::vector<std::uint8_t> mCurrent;
    std::vector<std::uint8_t> mPrevious;
    std::future<void> mSaveJob;
    int mEncoderInput = -1;
    int mEncoderProcess = -1;
};

// The frame file: the PNG of the bottom-first RGB frame (cut to the rectangle in window pixels when
// one is given). False when it was not written.
bool SaveVideoFrameFile(const std::string& path, const std::vector<std::uint8_t>& rgb, int width, int height,
                        const CaptureRect* crop);

} // namespace render
