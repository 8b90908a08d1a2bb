#pragma once
// MixCapture: the developer's capture of the final mix to a WAVE file (16-bit PCM, stereo, at the mix
// rate). While it runs the engine opens no audio device: every update renders the frames its frame
// time covers and appends them, so a capture does not depend on the machine keeping up in real time.
// Main thread only; the file's sizes are right once the capture is closed.

#include "audio/wav_file.h"

#include <cstdint>
#include <string>
#include <vector>

namespace audio_impl {

class Mixer;

class MixCapture
{
public:
    // The longest frame time one update renders, in seconds: a stall is not turned into minutes of mix.
    static constexpr float kMaxStepSeconds = 1.0f;

    ~MixCapture();

    // Creates the file's folder and opens the file (a full path); false, logged, when it cannot.
    bool Open(const std::string& full_path);
    // Renders `dt` seconds of `mixer` into the file: whole frames, the remainder carried to the next
    // call. A negative or non-finite `dt` renders nothing.
    void Advance(Mixer& mixer, float dt);
    void Close();

    bool IsOpen() const { return mWriter.IsOpen(); }
    uint64_t FramesWritten() const { return mFramesWritten; }

private:
    WavWriter mWriter;
    double mPendingFrames = 0.0;
    uint64_t mFramesWritten = 0;
    std::vector<float> mMix;
    std::vector<int16_t> mSamples;
};

} // namespace audio_impl
