#include "audio/mixer_voice.h"

#include <gtest/gtest.h>
#include <memory>

namespace {

using audio_impl::MixerVoice;
using audio_impl::VoiceSetup;

MixerVoice VoiceOf(bool spatial)
{
    auto setup = std::make_shared<VoiceSetup>();
    setup->spatial = spatial;
    return MixerVoice(1, setup);
}

// The engine sets "lowpass" on every event that asks for it, the interface's cues at no place included:
// only a voice heard from a place is muffled by it.
TEST(MixerVoiceLowpass, OnlyAPlacedVoiceIsMuffledAndTheValueIsClamped)
{
    MixerVoice placed = VoiceOf(true);
    placed.SetParameter("lowpass", 0.64f);
    EXPECT_FLOAT_EQ(placed.lowpass, 0.64f);
    placed.SetParameter("lowpass", 3.0f);
    EXPECT_FLOAT_EQ(placed.lowpass, 1.0f);

    MixerVoice cue = VoiceOf(false);
    cue.SetParameter("lowpass", 0.64f);
    EXPECT_FLOAT_EQ(cue.lowpass, 0.0f);
}

} // namespace
