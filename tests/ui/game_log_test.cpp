/*
 * Drives the game log with a hand-set frame counter and checks its line expiries, important
 * messages and draw output without a graphics device. A test sets the frame in the global GUI
 * environment, adds lines, then calls Update to drop what has expired and Draw to queue what
 * remains. Pixel-font lines land in the ImGui draw queue, while stroke-font lines go to a callback
 * in the environment. Draw gets a null graphics pointer throughout, so what is checked is the
 * queued commands or collected texts, not pixels.
 */
#include "gui_test_support.h"
#include "ui/game_log.h"

#include <algorithm>

namespace {

class GameLogTest : public gui_test::GuiFixture
{
protected:
    // The log takes its time from this shared counter, so the frame must be set before AddLine for
    // the expiry to count from it. Nothing expires by moving the counter alone; that takes an
    // Update.
    void AtFrame(int32_t frame) { GetGuiEnvironment().game_frame = frame; }
    // Expiry frames in the log's own order, oldest line first.
    std::vector<int32_t> Expiries(const GameLog& log)
    {
        std::vector<int32_t> out;
        for (const GameLogLine& line : log.GetLines()) {
            out.push_back(line.expiry_frame);
        }
        return out;
    }
};

TEST_F(GameLogTest, ALineExpiresAfterItsLifetimeAndTheUpdateDropsIt)
{
    GameLog log;
    AtFrame(100);
    log.AddLine("hello", GameLogKind::kWhite);
    // A line lives 300 frames: added at 100, it expires at 400. It is still kept at 399 and goes
    // in the Update at 400 itself.
    EXPECT_EQ(Expiries(log), std::vector<int32_t>{400});
    AtFrame(399);
    log.Update(0.0f);
    EXPECT_EQ(log.GetLines().size(), 1u);
    AtFrame(400);
    log.Update(0.0f);
    EXPECT_TRUE(log.GetLines().empty());
}

TEST_F(GameLogTest, OlderLinesAreCutBeyondTheFullTimeAndMostCounts)
{
    GameLog log;
    AtFrame(0);
    for (int i = 0; i < 5; ++i) {
        log.AddLine("full", GameLogKind::kWhite);
    }
    AtFrame(10);
    log.AddLine("sixth", GameLogKind::kBlue);
    // The five newest lines keep their full time. The sixth pushes the oldest out of that group,
    // which cuts it to 60 frames from now: 10 + 60 = 70.
    EXPECT_EQ(Expiries(log), (std::vector<int32_t>{70, 300, 300, 300, 300, 310}));
    EXPECT_EQ(log.GetLines().back().colour.r, 0.5f);

    AtFrame(20);
    for (int i = 0; i < 5; ++i) {
        log.AddLine("more", GameLogKind::kWhite);
    }
    // With eleven lines, the six older than the newest five are cut to 20 + 60 = 80, the blue one
    // that had 310 among them. The very oldest, already at 70, is past the limit of ten and
    // expires at the current frame.
    const std::vector<int32_t> expiries = Expiries(log);
    ASSERT_EQ(expiries.size(), 11u);
    EXPECT_EQ(expiries[0], 20); // beyond the most kept: now
    EXPECT_EQ(expiries[1], 80);
    EXPECT_EQ(expiries[5], 80);
    EXPECT_EQ(expiries[6], 320);
    // AddLine only shortens the expiry, so the eleventh line stays in the list until this Update
    // removes it.
    log.Update(0.0f);
    EXPECT_EQ(log.GetLines().size(), 10u);
}

TEST_F(GameLogTest, RedLinesKeepTheirLifetime)
{
    GameLog log;
    AtFrame(0);
    log.AddLine("red", GameLogKind::kRed);
    AtFrame(10);
    // Eleven newer lines put the red one past both limits, where a white line would have been cut
    // to frame 10. It keeps 0 + 300.
    for (int i = 0; i < 11; ++i) {
        log.AddLine("white", GameLogKind::kWhite);
    }
    EXPECT_EQ(log.GetLines().front().colour.r, 1.0f);
    EXPECT_EQ(log.GetLines().front().colour.g, 0.0f);
    EXPECT_EQ(Expiries(log).front(), 300);
}

TEST_F(GameLogTest, AWaitingImportantMessageGetsItsOwnTimeAtTheFront)
{
    GameLog log;
    AtFrame(0);
    log.AddImportantMessage("first", "");
    AddGameLogMessage(&log, "second", "more");
    // A null log is accepted and the message dropped.
    AddGameLogMessage(nullptr, "nobody", "");
    // Steps through each frame, since the waiting message gets its time when it reaches the front,
    // not when it is added. The first one ends at 240, so the second runs to 240 + 240 = 480.
    for (int frame = 1; frame <= 240; ++frame) {
        AtFrame(frame);
        log.Update(0.0f);
    }
    ASSERT_EQ(log.GetImportantMessages().size(), 1u);
    EXPECT_EQ(log.GetImportantMessages().front().text, "second");
    EXPECT_EQ(log.GetImportantMessages().front().description, "more");
    EXPECT_EQ(log.GetImportantMessages().front().expiry_frame, 480);
}

TEST_F(GameLogTest, PausingFreezesTheLog)
{
    GameLog log;
    AtFrame(0);
    log.AddLine("held", GameLogKind::kWhite);
    log.AddImportantMessage("title", "");
    GetGuiEnvironment().paused = true;
    // Far past the line's expiry at 300, so only the pause can keep it in the list.
    AtFrame(1000);
    log.Update(0.0f);
    RenderState state;
    log.Draw(nullptr, 0, state);
    EXPECT_EQ(log.GetLines().size(), 1u);
    EXPECT_EQ(log.GetImportantMessages().front().shown_count, 0);
    EXPECT_TRUE(GetImGuiDrawQueue().empty());
}

TEST_F(GameLogTest, LinesFadeOverTheirLastSixtyFramesAndTheMessageShowsFromItsEleventhFrame)
{
    GameLog log;
    AtFrame(0);
    log.AddLine("line", GameLogKind::kWhite);
    log.AddImportantMessage("Title", "words");
    RenderState state;
    // The game frame stays at 0 here, so the message's delay is counted in passes, not in game
    // frames. The eleventh pass still queues the line alone. The next Draw shows the message with
    // no Update between, so drawing itself moves the count.
    for (int frame = 0; frame <= 10; ++frame) {
        GetImGuiDrawQueue().clear();
        log.Update(0.0f);
        log.Draw(nullptr, 0, state);
    }
    EXPECT_EQ(GetImGuiDrawQueue().size(), 1u); // the line alone
    GetImGuiDrawQueue().clear();
    log.Draw(nullptr, 0, state);
    EXPECT_GE(GetImGuiDrawQueue().size(), 3u); // line, title, frame and description
    // The line expires at 300, so 30 of its 60 fading frames are left and its alpha is 0.5 * 30 /
    // 60 = 0.25.
    AtFrame(270);
    GetImGuiDrawQueue().clear();
    log.Draw(nullptr, 0, state);
    const ImGuiDrawCommand& line = GetImGuiDrawQueue().front();
    EXPECT_NEAR(line.colour.a, 0.5f * 30.0f / 60.0f, 1e-5f); // half alpha, half faded

    GetGuiEnvironment().game_log_enabled = false;
    GetImGuiDrawQueue().clear();
    log.Draw(nullptr, 0, state);
    EXPECT_TRUE(GetImGuiDrawQueue().empty());
}

// The pixel-font lines stack up from the bottom margin, newest lowest, half the sprite spacing apart in
// GUI units whatever the font's line (the test font's is 8 units); the newest stands 7.5 above the margin.
TEST_F(GameLogTest, PixelFontLinesStandHalfTheSpriteSpacingApart)
{
    GameLog log;
    AtFrame(0);
    for (const char* text : {"Build 1", "Seed: 4242", "Equipped Bolt wand"}) {
        log.AddLine(text, GameLogKind::kBlue);
    }
    log.Update(0.0f);
    RenderState state;
    log.Draw(nullptr, 0, state);
    const std::vector<ImGuiDrawCommand>& queue = GetImGuiDrawQueue();
    ASSERT_EQ(queue.size(), 3u);
    for (size_t i = 1; i < queue.size(); ++i) {
        EXPECT_NEAR(queue[i].position.y, queue[i - 1].position.y + 7.5f, 1e-3f) << "line " << i;
    }
    const GuiVec2 screen = log.GetContext().GetVirtualScreenSize();
    EXPECT_NEAR(queue.back().position.y, screen.y * 0.95f - 7.5f, 1e-3f) << "the newest line by the margin";
}

// The language may name a font for the log's lines; without one they are in the default font.
TEST_F(GameLogTest, PixelFontLinesAreInTheLanguagesLogFontOrTheDefaultOne)
{
    for (const char* log_font : {"data/fonts/log_font.xml", ""}) {
        SCOPED_TRACE(log_font);
        std::vector<std::string> loaded;
        SetImGuiTextSpriteFactory([&](const std::string& font) {
            loaded.push_back(font);
            auto sprite = std::make_unique<as::TextSprite>();
            sprite->SetFont(&gui_test::MonospaceFont());
            return sprite;
        });
        // Sprites cached earlier would be reused without calling the factory, and the font would
        // go unrecorded.
        GetImGuiTextCache().clear();
        GetGuiEnvironment().font_game_log = log_font;
        GameLog log;
        AtFrame(0);
        log.AddLine("Seed: 4242", GameLogKind::kBlue);
        log.Update(0.0f);
        RenderState state;
        log.Draw(nullptr, 0, state);
        const std::string wanted = *log_font ? log_font : GetGuiEnvironment().font_default;
        // Exactly one load is expected: the chosen font, with no extra try of the other.
        EXPECT_EQ(loaded, std::vector<std::string>{wanted});
    }
}

// Lines off the pixel-font path (the debug log, or the game's log with its pixel font switched off) are
// collected as stroke texts of size 12 at the line's point, fully opaque to the end, and drawn at once;
// the GUI draws none of them.
TEST_F(GameLogTest, LinesOffThePixelFontPathAreDrawnInTheStrokeFontAtTheirPoint)
{
    const struct
    {
        int32_t mode;
        // Mode 0 stacks downward from the point, at 40 and 55. Mode 1 ends its stack at the point,
        // so two lines of 15 units start 30 higher, at 10 and 25.
        float first_y;
    } cases[] = {{0, 40.0f}, {1, 40.0f - 30.0f}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.mode);
        GetGuiEnvironment().pixel_font_game_log = false;
        GetGuiEnvironment().debug_log_level = 1;
        std::vector<GuiStrokeText> drawn;
        int draws = 0;
        GetGuiEnvironment().draw_stroke_texts = [&](zoru::IGraphics*,
                                                    const std::vector<GuiStrokeText>& texts) {
            drawn = texts;
            draws += 1;
        };
        GameLog log;
        log.mode = c.mode;
        log.SetPosition(20.0f, 40.0f);
        AtFrame(0);
        log.AddLine("first", GameLogKind::kBlue);
        log.AddLine("second", GameLogKind::kBlue);
        AtFrame(270); // in the last 60 frames
        log.Update(0.0f);
        GetImGuiDrawQueue().clear();
        RenderState state;
        log.Draw(nullptr, 0, state);
        // Both lines must arrive in a single call, not one call each.
        EXPECT_EQ(draws, 1);
        ASSERT_EQ(drawn.size(), 2u);
        for (size_t i = 0; i < drawn.size(); ++i) {
            EXPECT_EQ(drawn[i].text, i == 0 ? "first" : "second");
            EXPECT_FLOAT_EQ(drawn[i].size, 12.0f);
            EXPECT_FLOAT_EQ(drawn[i].colour.a, 1.0f);
            EXPECT_FLOAT_EQ(drawn[i].position.x, 20.0f);
            EXPECT_FLOAT_EQ(drawn[i].position.y, c.first_y + 15.0f * static_cast<float>(i));
        }
        EXPECT_TRUE(GetImGuiDrawQueue().empty());
    }
}

TEST_F(GameLogTest, DestroyingTheLogRemovesItsMouseListener)
{
    auto log = std::make_unique<GameLog>();
    auto named = [](GameMouseListener* l) { return l->GetName() == "Game log ui" && l->GetPriority() == 75; };
    // Held by reference, so the second count sees the list as it is after the log is gone.
    const auto& listeners = GameMouse::Get().GetListeners();
    EXPECT_EQ(std::count_if(listeners.begin(), listeners.end(), named), 1);
    log.reset();
    EXPECT_EQ(std::count_if(listeners.begin(), listeners.end(), named), 0);
}

} // namespace
