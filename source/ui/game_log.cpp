/*
 * Keeps two queues of timed messages, the ordinary lines and the important ones, and draws them.
 * Adding stamps an entry with the game frame on which it expires. Update drops what has expired
 * from the front of the queues and begins the GUI context's frame; Draw then puts texts into that
 * context or hands the lines to the environment's stroke-text callback. One mutex guards both
 * queues, and pausing stops Update and Draw alike.
 */
#include "ui/game_log.h"

#include "game_utils/actionscript/render_state.h"
#include "ui/gui_environment.h"
#include "utils/math/xform.h"
#include "zoru/igraphics.h"

#include <algorithm>
#include <vector>

namespace {

constexpr int kGameLogPriority = 75;
constexpr float kSpriteLineSpacing = 15.0f; // pixels, and twice the GUI units of the pixel-font path
constexpr float kMarginPercent = 5.0f;
constexpr uint64_t kLineId = 1;
constexpr uint64_t kTitleId = 57;
constexpr uint64_t kDescriptionId = 61;
constexpr uint32_t kTitleFlags = ImGuiFlags::kPopIn | ImGuiFlags::kCentreX;
constexpr float kTextDepth = kGameLogTextDepth;
constexpr float kFrameDepth = 101.0f;
constexpr int32_t kShownBeforeDrawn = 10;
constexpr float kStrokeTextSize = 12.0f; // the debug texts' pixels per 24 design units
// The debug log's box around each line: pixels beyond the text's start, end, top and below its point.
constexpr float kBoxMargin = 6.0f;
constexpr float kBoxBelow = 21.0f;
constexpr uint8_t kBoxGrey = 46; // 0.18 of full

kuvo::CColorFloat ColourOfKind(int32_t kind)
{
    switch (kind) {
    case GameLogKind::kRed:
        return {1.0f, 0.0f, 0.0f, 1.0f};
    case GameLogKind::kBlue:
        return {0.5f, 0.5f, 1.0f, 1.0f};
    case GameLogKind::kWhite:
        return {1.0f, 1.0f, 1.0f, 1.0f};
    // Alpha 0 for other kinds; the debug path replaces it with 1 and shows them in black.
    default:
        return {0.0f, 0.0f, 0.0f, 0.0f};
    }
}

void AddBox(std::vector<zoru::Vertex_PosColor>& out, float x0, float y0, float x1, float y1)
{
    const auto corner = [](float x, float y) {
        zoru::Vertex_PosColor v{};
        v.x = x;
        v.y = y;
        v.r = v.g = v.b = kBoxGrey;
        v.a = 255;
        return v;
    };
    // Two triangles sharing the diagonal from (x0, y0) to (x1, y1), six vertices a box, as no
    // index buffer is used.
    for (const auto& [x, y] : {std::pair{x0, y0}, {x1, y0}, {x1, y1}, {x0, y0}, {x1, y1}, {x0, y1}}) {
        out.push_back(corner(x, y));
    }
}

float FadeAlpha(const GameLogLine& line, int32_t now, float alpha)
{
    const int32_t left = line.expiry_frame - now;
    // The fade replaces the alpha instead of scaling it: with a quarter of kFadeFrames left it is
    // 0.25. From the expiry on the result is 0 or less, and the callers draw only above 0.
    return left < GameLog::kFadeFrames ? static_cast<float>(left) / GameLog::kFadeFrames : alpha;
}

} // namespace

GameLog::GameLog() : mContext(std::make_unique<ImGuiContext>(kGameLogPriority, "Game log ui")) {}

GameLog::~GameLog() = default;

void GameLog::AddLine(const std::string& text, int32_t kind)
{
    std::lock_guard<std::recursive_mutex> guard(mLock);
    const int32_t now = GetGuiEnvironment().game_frame;
    GameLogLine line;
    line.text = text;
    line.kind = kind;
    line.expiry_frame = now + line_lifetime;
    line.colour = ColourOfKind(kind);
    mLines.push_back(line);
    const int32_t count = static_cast<int32_t>(mLines.size());
    for (int32_t i = 0; i < count - full_time_lines; ++i) {
        GameLogLine& older = mLines[static_cast<size_t>(i)];
        // Red lines keep their time, and so do lines that expire together with the new one, such
        // as those added on the same frame with the same lifetime.
        if (older.expiry_frame == line.expiry_frame || older.kind == GameLogKind::kRed) {
            continue;
        }
        const int32_t limit = i < count - most_lines ? now : now + kFadeFrames;
        older.expiry_frame = std::min(older.expiry_frame, limit);
    }
}

void GameLog::AddImportantMessage(const std::string& title, const std::string& description)
{
    std::lock_guard<std::recursive_mutex> guard(mLock);
    GameLogLine message;
    message.text = title;
    message.description = description;
    message.colour = ColourOfKind(GameLogKind::kWhite);
    message.kind = GameLogKind::kWhite;
    message.expiry_frame = GetGuiEnvironment().game_frame + kImportantMessageFrames;
    mImportant.push_back(message);
}

void AddGameLogMessage(GameLog* log, const std::string& text, const std::string& parameter)
{
    if (log) {
        log->AddImportantMessage(text, parameter);
    }
}

std::deque<GameLogLine> GameLog::GetLines() const
{
    // The copy is made under the lock, so the caller can go through it while lines are added.
    std::lock_guard<std::recursive_mutex> guard(mLock);
    return mLines;
}

std::deque<GameLogLine> GameLog::GetImportantMessages() const
{
    std::lock_guard<std::recursive_mutex> guard(mLock);
    return mImportant;
}

// [SECTION] Update

void GameLog::Update(float /*dt*/)
{
    if (GetGuiEnvironment().paused) {
        return;
    }
    std::lock_guard<std::recursive_mutex> guard(mLock);
    mContext->StartFrame(1);
    const int32_t now = GetGuiEnvironment().game_frame;
    // Only the front is tested, so a line cut short behind a longer-lived red one stays queued
    // until that one has gone.
    while (!mLines.empty() && now >= mLines.front().expiry_frame) {
        mLines.pop_front();
    }
    // A waiting message gets its own time once it comes to the front.
    while (!mImportant.empty() && now >= mImportant.front().expiry_frame) {
        mImportant.pop_front();
        if (!mImportant.empty()) {
            // Two messages added on frame 100 both expire at 100 + kImportantMessageFrames; when
            // the first goes, the second is moved to 100 + 2 * kImportantMessageFrames.
            mImportant.front().expiry_frame += kImportantMessageFrames;
        }
    }
}

// [SECTION] Draw

bool GameLog::ShowsLine(const GameLogLine& line) const
{
    return mode != 0 || line.kind < GetGuiEnvironment().debug_log_level;
}

void GameLog::Draw(zoru::IGraphics* graphics, int pass_through, RenderState& state)
{
    const GuiEnvironment& environment = GetGuiEnvironment();
    if (environment.paused) {
        return;
    }
    std::lock_guard<std::recursive_mutex> guard(mLock);
    if (environment.gui_disabled || (mode == 1 && !environment.game_log_enabled) ||
        (mode == 0 && environment.debug_log_level == 0)) {
        return;
    }
    // Without a device the sprite's own drawing is skipped, but the GUI texts are still put into
    // the context.
    if (graphics) {
        as::Sprite::Draw(graphics, pass_through, state);
    }
    if (mLines.empty() && mImportant.empty()) {
        return;
    }
    const int32_t now = environment.game_frame;
    // Pushed after the early returns, so the push meets its pop; the debug texts take their
    // position from the resulting transform.
    state.PushRenderState(xform, color);
    DrawLines(graphics, state, now);
    DrawImportantMessage(now);
    state.PopRenderState();
}

void GameLog::DrawLines(zoru::IGraphics* graphics, RenderState& state, int32_t now)
{
    const GuiEnvironment& environment = GetGuiEnvironment();
    const bool gui_text = mode == 1 && environment.pixel_font_game_log;
    // Three lines in mode 1 start at -45, -30 and -15, which the halving below turns into 22.5, 15
    // and 7.5 units above the bottom margin. In mode 0 the list starts at 0 and grows downwards.
    float y = mode == 1 ? -kSpriteLineSpacing * static_cast<float>(mLines.size()) : 0.0f;
    const float left = mContext->GetAnchoredPosition(0, kMarginPercent).x;
    const float bottom = mContext->GetAnchoredPosition(3, kMarginPercent).y;
    // The language may give the log a pixel font of its own, one whose line fits the spacing.
    const ImGuiFontRef font = environment.font_game_log.empty()
                                  ? ImGuiFontRef{}
                                  : ImGuiFontRef{environment.font_game_log, environment.fonts_pixel_font};
    if (graphics && mode == 0 && environment.debug_log_solid_background) {
        DrawLineBoxes(graphics, state);
    }
    std::vector<GuiStrokeText> texts;
    for (size_t i = 0; i < mLines.size(); ++i) {
        const GameLogLine& line = mLines[i];
        if (!ShowsLine(line)) {
            // y is not advanced, so a hidden line leaves no gap; DrawLineBoxes has to skip and
            // step the same way for the boxes to fit the texts.
            continue;
        }
        if (gui_text) {
            kuvo::CColorFloat colour = line.colour;
            colour.a = FadeAlpha(line, now, colour.a);
            if (colour.a > 0.0f) {
                // In GUI units, half the sprite spacing: the lines stack up from the bottom margin.
                mContext->Text(kLineId, left, bottom + 0.5f * y, line.text, ImGuiFlags::kHalfAlpha,
                               kTextDepth, 1.0f, font, colour);
            }
        } else {
            // Debug texts stay opaque to the end.
            texts.push_back({line.text,
                             TransformPoint(state.transform, {-centre_offset.x, y - centre_offset.y}),
                             kStrokeTextSize,
                             {line.colour.r, line.colour.g, line.colour.b, 1.0f}});
        }
        y += kSpriteLineSpacing;
    }
    if (!texts.empty() && environment.draw_stroke_texts) {
        environment.draw_stroke_texts(graphics, texts);
    }
}

// The debug log's lines stay readable over a bright world on dark boxes, drawn before any text.
void GameLog::DrawLineBoxes(zoru::IGraphics* graphics, const RenderState& state)
{
    const GuiEnvironment& environment = GetGuiEnvironment();
    std::vector<zoru::Vertex_PosColor> vertices;
    float y = 0.0f;
    for (const GameLogLine& line : mLines) {
        if (!ShowsLine(line)) {
            continue;
        }
        const kuvo::math::CVector2<float> point =
            TransformPoint(state.transform, {-centre_offset.x, y - centre_offset.y});
        // Without the callback the width is 0 and the box is just its two margins, 12 pixels wide.
        // A box is 6 + 21 = 27 pixels high against a spacing of 15, so at scale 1 neighbours
        // overlap into one dark block.
        const float width =
            environment.stroke_text_width ? environment.stroke_text_width(line.text, kStrokeTextSize) : 0.0f;
        AddBox(vertices, point.x - kBoxMargin, point.y - kBoxMargin, point.x + width + kBoxMargin,
               point.y + kBoxBelow);
        y += kSpriteLineSpacing;
    }
    if (vertices.empty()) {
        return;
    }
    graphics->BindTexture(nullptr);
    zoru::DrawParams params;
    params.primitive_type = zoru::PRIMITIVE_TYPE::TRIANGLES;
    graphics->DrawVertices(vertices.data(), static_cast<int>(vertices.size()), params);
}

void GameLog::DrawImportantMessage(int32_t now)
{
    if (mImportant.empty()) {
        return;
    }
    const GuiEnvironment& environment = GetGuiEnvironment();
    // A reference, as the count raised at the end must stay in the queue; messages behind the
    // front one wait undrawn.
    GameLogLine& message = mImportant.front();
    kuvo::CColorFloat colour = message.colour;
    colour.a = FadeAlpha(message, now, colour.a);
    if (colour.a > 0.0f && message.shown_count > kShownBeforeDrawn) {
        const GuiVec2 screen = mContext->GetVirtualScreenSize();
        // The setting is a percentage of the screen height: 25 puts the message a quarter of the
        // way down.
        const float top = screen.y * static_cast<float>(environment.important_message_pos_y) * 0.01f;
        mContext->LayoutBegin(ImGuiLayoutKind::kVertical, screen.x * 0.5f, top, 2.0f, 2.0f);
        const ImGuiFontRef title_font{environment.font_important_message_title, environment.fonts_pixel_font};
        const ImGuiWidgetResult title =
            mContext->Text(kTitleId, 0.0f, 0.0f, message.text, kTitleFlags, kTextDepth,
                           environment.important_message_title_scale, title_font, colour);
        // The frame comes after the title because it takes the rectangle that Text returned.
        mContext->ImageThreeSlice(title.x, title.y, title.w, title.h, kImportantMessageFrame, colour.a,
                                  kFrameDepth);
        mContext->LayoutAddVerticalSpacing();
        mContext->LayoutAddVerticalSpacing();
        mContext->LayoutAddVerticalSpacing();
        mContext->Text(kDescriptionId, 0.0f, 0.0f, message.description, kTitleFlags, kTextDepth, 1.0f,
                       ImGuiFontRef{}, colour);
        mContext->LayoutEnd();
    }
    // Counted even when nothing was drawn; otherwise the count would never pass kShownBeforeDrawn.
    // Starting from 0, the first eleven calls only count and the twelfth can draw.
    message.shown_count += 1;
}
