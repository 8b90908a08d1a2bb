// Banks rewritten while the game runs, and the engine's usage figures.
#include "audio/audio_context.h"
#include "audio/audio_engine.h"
#include "audio_test_bank.h"

#include <chrono>
#include <filesystem>
#include <gtest/gtest.h>
#include <string>

namespace {

using audio_test::AudioBankTest;
using audio_test::RenderPeak;

// Plays ask for the .snd name, while the file read and rewritten is ui.bank.
constexpr const char* kReloadUi = "data/audio/Desktop/ui.snd";

class DevModeContext : public IAudioContext
{
public:
    bool IsDevMode() const override { return dev_mode; }
    // Open to the tests, so that one can turn dev mode off before it builds its engine.
    bool dev_mode = true;
};

class BankReloadTest : public AudioBankTest
{
protected:
    void SetUp() override
    {
        AudioBankTest::SetUp();
        SetAudioContext(&mContext);
    }
    void TearDown() override
    {
        // The context is a member of the fixture, so the global pointer to it is cleared before
        // the fixture goes. The test's engine, a local of the test body, is already destroyed by
        // now.
        SetAudioContext(nullptr);
        AudioBankTest::TearDown();
    }

    // Rewrites the ui bank as a designer's tool would, its stamp moved on so that no clock's
    // granularity hides the change.
    void RewriteUiBank(const std::string& text)
    {
        const std::filesystem::path bank = mRoot / "data/audio/Desktop/ui.bank";
        const auto before = std::filesystem::last_write_time(bank);
        audio_test::WriteText(bank, text);
        // Has to follow the write, which sets a stamp of its own. Counting from the old stamp
        // makes the new one later whatever the clock says.
        std::filesystem::last_write_time(bank, before + std::chrono::seconds(2));
    }

    // The peak of a play of the event, heard alone to its end; -1 when it does not play.
    static float PlayedPeak(AudioEngine& audio, const char* event)
    {
        // A negative handle means that the event did not play, which callers tell from silence by
        // the -1.
        if (audio.PlayEvent(kReloadUi, event, AudioPlayParams()) < 0) {
            return -1.0f;
        }
        // A zero step handles the new play without adding to the time that paces the bank check.
        audio.Update(0.0f);
        const float peak = RenderPeak(*audio.GetImpl(), 1024);
        // Plays the rest out: 1024 + 8192 = 9216 frames is more than the 2400 of click.wav or the
        // 4800 of loud.wav, so the next peak is not mixed with this sound.
        RenderPeak(*audio.GetImpl(), 8192);
        return peak;
    }

    DevModeContext mContext;
};

constexpr const char* kLouderUi = R"(tolvek-bank 1
event ui/button_click
  sound ui/loud.wav
  bus bus:/ui
  spatial 0
end
event ui/item_move_success
  sound ui/loud.wav
  bus bus:/ui
  spatial 0
end
)";

TEST_F(BankReloadTest, InDevModeARewrittenBankIsReadAgainWithItsSounds)
{
    AudioEngine audio(true, PullDef());
    EXPECT_NEAR(PlayedPeak(audio, "ui/button_click"), 0.5f, 0.05f);
    EXPECT_LT(PlayedPeak(audio, "ui/item_move_success"), 0.0f) << "not in the bank yet";
    EXPECT_NEAR(PlayedPeak(audio, "ui/item_equipped"), 0.5f, 0.05f);

    // The sound is written before the bank that names it, so a reload cannot find the event
    // without its file.
    audio_test::WriteTone(mRoot / "data/audio/Desktop/ui/loud.wav", 4800, 500.0f, 0.9f);
    RewriteUiBank(kLouderUi);
    // 0.05 s is short of the tenth of a second between checks. The 0.06 s below brings the sum to
    // 0.11 s, and only then is the rewritten bank read.
    audio.Update(0.05f);
    EXPECT_NEAR(PlayedPeak(audio, "ui/button_click"), 0.5f, 0.05f) << "checked a tenth of a second at a time";
    audio.Update(0.06f);
    EXPECT_NEAR(PlayedPeak(audio, "ui/button_click"), 0.9f, 0.05f) << "the event takes the new sound";
    EXPECT_NEAR(PlayedPeak(audio, "ui/item_move_success"), 0.9f, 0.05f) << "a new event plays";
    EXPECT_LT(PlayedPeak(audio, "ui/item_equipped"), 0.0f) << "an event the bank dropped is gone";
    std::vector<std::string> names;
    audio.GetBankEventNames(kReloadUi, names);
    EXPECT_EQ(names, (std::vector<std::string>{"ui/button_click", "ui/item_move_success"}));
}

TEST_F(BankReloadTest, ABankThatNoLongerReadsStaysAsItWas)
{
    AudioEngine audio(true, PullDef());
    EXPECT_NEAR(PlayedPeak(audio, "ui/button_click"), 0.5f, 0.05f);
    // This text has no bank header, so reading it fails and the bank loaded before stays in use.
    RewriteUiBank("not a bank\n");
    audio.Update(0.2f);
    EXPECT_NEAR(PlayedPeak(audio, "ui/button_click"), 0.5f, 0.05f);
    std::filesystem::remove(mRoot / "data/audio/Desktop/ui.bank");
    audio.Update(0.2f);
    EXPECT_NEAR(PlayedPeak(audio, "ui/button_click"), 0.5f, 0.05f) << "a vanished bank is kept too";
}

TEST_F(BankReloadTest, ABankMissingAtFirstIsReadWhenItComes)
{
    const std::filesystem::path bank = mRoot / "data/audio/Desktop/ui.bank";
    std::filesystem::remove(bank);
    AudioEngine audio(true, PullDef());
    // A failed play does not settle the matter for good: the same name plays once the file has
    // appeared and an update has passed.
    EXPECT_LT(PlayedPeak(audio, "ui/button_click"), 0.0f);
    audio_test::WriteTone(mRoot / "data/audio/Desktop/ui/loud.wav", 4800, 500.0f, 0.9f);
    audio_test::WriteText(bank, kLouderUi);
    audio.Update(0.2f);
    EXPECT_NEAR(PlayedPeak(audio, "ui/button_click"), 0.9f, 0.05f);
}

TEST_F(BankReloadTest, OutsideDevModeBanksAreReadOnce)
{
    // Set before the engine is built, so that it never runs in dev mode.
    mContext.dev_mode = false;
    AudioEngine audio(true, PullDef());
    EXPECT_NEAR(PlayedPeak(audio, "ui/button_click"), 0.5f, 0.05f);
    audio_test::WriteTone(mRoot / "data/audio/Desktop/ui/loud.wav", 4800, 500.0f, 0.9f);
    RewriteUiBank(kLouderUi);
    audio.Update(0.2f);
    EXPECT_NEAR(PlayedPeak(audio, "ui/button_click"), 0.5f, 0.05f);
    EXPECT_LT(PlayedPeak(audio, "ui/item_move_success"), 0.0f);
}

TEST_F(BankReloadTest, AVoicePlayingThroughAReloadKeepsItsSound)
{
    AudioEngine audio(true, PullDef());
    AudioPlayParams params;
    params.use_lowpass = false;
    // The hum loops, so its voice is still sounding when the bank is read again, well after the
    // 4800 frames of its file.
    const int32_t hum = audio.PlayEvent("data/audio/Desktop/materials.snd", "materials/hum", params);
    ASSERT_GE(hum, 0);
    audio.Update(0.0f);
    const float before = RenderPeak(*audio.GetImpl(), 1024);
    // The same file is overwritten at a fifth of its amplitude. A voice that switched to the new
    // samples would drop far below the level measured before.
    audio_test::WriteTone(mRoot / "data/audio/Desktop/materials/hum.wav", 4800, 200.0f, 0.1f);
    const std::filesystem::path bank = mRoot / "data/audio/Desktop/materials.bank";
    // The bank's text stays the same; the later stamp alone marks it as changed.
    std::filesystem::last_write_time(bank, std::filesystem::last_write_time(bank) + std::chrono::seconds(2));
    audio.Update(0.2f);
    EXPECT_NEAR(RenderPeak(*audio.GetImpl(), 1024), before, 0.02f);
    EXPECT_NE(audio.GetEventInstance(hum), nullptr);
}

TEST(AudioUsage, WithoutAnEngineAllFiguresAreZero)
{
    AudioEngine audio(false);
    const AudioUsage usage = audio.GetUsage();
    EXPECT_EQ(usage.dsp + usage.stream + usage.geometry + usage.update + usage.studio, 0.0f);
    EXPECT_EQ(usage.buffer_current + usage.buffer_peak + usage.buffer_stalls, 0);
}

TEST_F(AudioBankTest, UsageCountsTheCommandsWaitingForTheMixer)
{
    AudioEngine audio(true, PullDef());
    audio_impl::AudioEngineImpl& engine = *audio.GetImpl();
    // Lets the mixer take whatever building the engine has queued, so the count below starts from
    // zero.
    RenderPeak(engine, 256);
    EXPECT_EQ(audio.GetUsage().buffer_current, 0);
    for (int i = 0; i < 5; ++i) {
        audio.PlayEvent(kReloadUi, "ui/button_click", AudioPlayParams());
    }
    audio.Update(1.0f / 60.0f);
    const AudioUsage waiting = audio.GetUsage();
    // Five plays with two commands each make 10; the bound is a minimum because other commands may
    // be queued too.
    EXPECT_GE(waiting.buffer_current, 10) << "a create and a start for each";
    RenderPeak(engine, 2400);
    const AudioUsage rendered = audio.GetUsage();
    EXPECT_EQ(rendered.buffer_current, 0);
    // The peak keeps the highest count seen, although the current count has fallen back to zero.
    EXPECT_GE(rendered.buffer_peak, waiting.buffer_current);
    EXPECT_GT(rendered.dsp, 0.0f) << "five voices took some time to mix";
    EXPECT_EQ(rendered.stream + rendered.geometry, 0.0f);
    EXPECT_EQ(rendered.buffer_stalls, 0) << "nothing renders while this thread posts";
}

} // namespace
