/*
 * Connects one SDL output device to the mixer: SDL runs the callback on its own thread, and the
 * callback has the mixer render straight into SDL's buffer. Opening begins by closing, so a second
 * call replaces the device, and a failed call leaves nothing open. The mixer is not owned and must
 * outlive the open device.
 */
#include "audio/audio_device.h"

#include "audio/mixer.h"
#include "utils/logger/logger.h"

#include <SDL.h>

namespace audio_impl {

namespace {

void RenderCallback(void* user_data, Uint8* stream, int bytes)
{
    // Turns bytes into frames: with two float channels, 4096 bytes / 8 gives 512.
    const int32_t frames = bytes / static_cast<int32_t>(sizeof(float) * kMixChannels);
    static_cast<Mixer*>(user_data)->Render(reinterpret_cast<float*>(stream), frames);
}

} // namespace

AudioDevice::~AudioDevice()
{
    Close();
}

bool AudioDevice::Open(Mixer* mixer, int32_t block_frames)
{
    Close();
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        logger_error << "AudioEngine - SDL audio: " << SDL_GetError() << "\n";
        return false;
    }
    // Recorded before the device is opened, so that Close also releases the subsystem when opening
    // fails.
    mInitialisedSubsystem = true;
    SDL_AudioSpec wanted{};
    wanted.freq = kMixRate;
    wanted.format = AUDIO_F32SYS;
    wanted.channels = kMixChannels;
    wanted.samples = static_cast<Uint16>(block_frames);
    wanted.callback = RenderCallback;
    wanted.userdata = mixer;
    SDL_AudioSpec obtained{};
    // No changes allowed: SDL converts whatever the hardware wants from our format.
    mDevice = SDL_OpenAudioDevice(nullptr, 0, &wanted, &obtained, 0);
    if (mDevice == 0) {
        logger_error << "AudioEngine - SDL audio device: " << SDL_GetError() << "\n";
        Close();
        return false;
    }
    SDL_PauseAudioDevice(mDevice, 0);
    return true;
}

void AudioDevice::Close()
{
    if (mDevice != 0) {
        // Closing waits for a running callback to return; none starts afterwards.
        SDL_PauseAudioDevice(mDevice, 1);
        SDL_CloseAudioDevice(mDevice);
        mDevice = 0;
    }
    if (mInitialisedSubsystem) {
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        mInitialisedSubsystem = false;
    }
}

} // namespace audio_impl
