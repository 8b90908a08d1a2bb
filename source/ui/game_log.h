#pragma once
// GameLog: the short messages at the lower left of the screen and, one at a time, the important
// messages (a large title and a description) in the middle. A sprite of the game's sprite tree: its
// update expires lines and messages, its draw shows them through its own GUI context, "Game log ui"
// (priority 75). Both freeze while the game is paused.
//
// Lines may be added from any thread; every access to the queues and the context takes the log's lock.

#include "game_utils/actionscript/sprite.h"
#include "ui/imgui_context.h"

#include <cstdint>
#include <deque>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

// The depth of the log's lines in the GUI draw queue (a larger depth is drawn earlier, under the rest).
inline constexpr float kGameLogTextDepth = 100.0f;

struct GameLogLine
{
    std::string text;
    std::string description; // important messages only
    kuvo::CColorFloat colour{0.0f, 0.0f, 0.0f, 0.0f};
    int32_t expiry_frame = 0; // game frame
    int32_t kind = 0;         // -2 red (never shortened), 0 light blue, 1 white
    int32_t shown_count = 0;  // frames an important message has been drawn
};

namespace GameLogKind {
constexpr int32_t kRed = -2;
constexpr int32_t kBlue = 0;
constexpr int32_t kWhite = 1;
} // namespace GameLogKind

class GameLog : public as::Sprite
{
public:
    static constexpr int32_t kImportantMessageFrames = 240;
    static constexpr int32_t kFadeFrames = 60;
    static constexpr const char* kImportantMessageFrame = "data/ui_gfx/decorations/3piece_important_msg.png";

    GameLog();
    ~GameLog() override;

    // A line of the kind, expiring after the line lifetime; older lines beyond the newest full-time
    // ones are cut to 60 more frames, beyond the most kept to now (red lines keep theirs).
    void AddLine(const std::string& text, int32_t kind);
    // White, for 240 frames once it comes to the front.
    void AddImportantMessage(const std::string& title, const std::string& description);

    void Update(float dt) override;
    void Draw(zoru::IGraphics* graphics, int pass_through, RenderState& state) override;

    std::deque<GameLogLine> GetLines() const;
    std::deque<GameLogLine> GetImportantMessages() const;
    ImGuiContext& GetContext() { return *mContext; }

    int32_t mode = 1; // 1 the game's log; 0 the debug log, filtered by DEBUG_LOG_LEVEL
    int32_t full_time_lines = 5;
    int32_t most_lines = 10;
    int32_t line_lifetime = 300;

private:
    bool ShowsLine(const GameLogLine& line) const;
    void DrawLines(zoru::IGraphics* graphics, RenderState& state, int32_t now);
    void DrawLineBoxes(zoru::IGraphics* graphics, const RenderState& state);
    void DrawImportantMessage(int32_t now);

    std::deque<GameLogLine> mLines;
    std::deque<GameLogLine> mImportant;
    std::unique_ptr<ImGuiContext> mContext;
    mutable std::recursive_mutex mLock;
};

// An entry of the text and its parameter, white, for 240 frames; null log: nothing.
void AddGameLogMessage(GameLog* log, const std::string& text, const std::string& parameter);
