/*
 * Writes the mixer's output to a 16-bit WAVE file by turning frame time into whole sample frames.
 * Open resets the counters, Advance renders and converts block by block, and Close ends the file;
 * it also runs from the destructor and at the start of Open.
 */
#include "audio/mix_capture.h"

#include "audio/mixer.h"
#include "utils/logger/logger.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <system_error>

namespace audio_impl {

namespace {

// Frames rendered at a time, so a long step needs no large buffer.
constexpr int32_t kBlockFrames = 1024;

} // namespace

MixCapture::~MixCapture()
{
    Close();
}

bool MixCapture::Open(const std::string& full_path)
{
    Close();
    const std::filesystem::path parent = std::filesystem::path(full_path).parent_path();
    std::error_code error;
    // A bare file name has no parent folder to create. The error code keeps a file system failure
    // from throwing, and OpenFile then decides the outcome.
    if (!parent.empty()) {
        std::filesystem::create_directories(parent, error);
    }
    WavDataFormat format;
    format.channels = kMixChannels;
    format.sample_rate = kMixRate;
    format.bits_per_sample = 16;
    if (full_path.empty() || !mWriter.OpenFile(full_path, format)) {
        logger_error << "AudioEngine - couldn't write the mix capture to '" << full_path << "'\n";
        return false;
    }
    mPendingFrames = 0.0;
    mFramesWritten = 0;
    logger << "AudioEngine - writing the mix to " << full_path << "\n";
    return true;
}

void MixCapture::Advance(Mixer& mixer, float dt)
{
    if (!IsOpen() || !std::isfinite(dt) || dt <= 0.0f) {
        return;
    }
    // If a step covers 800.5 frames, 800 are rendered and the half is carried, so the next such
    // step renders 801.
    mPendingFrames += static_cast<double>(std::min(dt, kMaxStepSeconds)) * kMixRate;
    int64_t frames = static_cast<int64_t>(mPendingFrames);
    mPendingFrames -= static_cast<double>(frames);
    mMix.resize(static_cast<std::size_t>(kBlockFrames) * kMixChannels);
    mSamples.resize(mMix.size());
    while (frames > 0) {
        const int32_t count = static_cast<int32_t>(std::min<int64_t>(frames, kBlockFrames));
        const std::size_t values = static_cast<std::size_t>(count) * kMixChannels;
        mixer.Render(mMix.data(), count);
        for (std::size_t i = 0; i < values; ++i) {
            // A non-finite value becomes silence, and the clamp keeps the scaled value within 16
            // bits.
            const float value = std::isfinite(mMix[i]) ? std::clamp(mMix[i], -1.0f, 1.0f) : 0.0f;
            mSamples[i] = static_cast<int16_t>(std::lround(value * 32767.0f));
        }
        mWriter.WriteSamples(mSamples.data(), values);
        mFramesWritten += static_cast<uint64_t>(count);
        frames -= count;
    }
}

void MixCapture::Close()
{
    mWriter.Close();
}

} // namespace audio_impl
