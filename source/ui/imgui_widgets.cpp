// The text button, the multi-line text, the image rectangle, the style stack and its timers.
#include "ui/imgui_context.h"
#include "ui/imgui_text.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr float kPopSnap = 0.992f;
// Added per call, not per second, so a fade from 0 takes about twenty calls.
constexpr float kFadeStep = 0.05f;
constexpr float kDraggedDepth = 1.0f;

// True only when every wanted bit is set; a plain flags & wanted test would also accept one flag
// out of a pair.
bool HasFlags(uint32_t flags, uint32_t wanted)
{
    return (flags & wanted) == wanted;
}

// Rises as a square root to full size at the halfway point, then swells and settles: 0.125 gives
// 0.5, 0.5 gives 1, 0.75 gives the peak of 1.05, and 1 comes back to about 1. Both branches give 1
// at 0.5, so the scale doesn't jump.
float TweenPopIn(float t)
{
    if (t < 0.5f) {
        return std::sqrt(2.0f * t);
    }
    return 1.0f + 0.05f * std::sin((t - 0.5f) * 3.14159f * 2.0f);
}

} // namespace

// Advances the fade stored in the record and returns the alpha to draw with. The pulse and the
// halving work on a local copy, so they never feed back into the stored fade. A restarted fade
// returns 0.05 on its first call, not 0.
float GetWidgetFadeAlpha(ImGuiWidget& record, uint32_t flags, bool restart)
{
    if (flags & ImGuiFlags::kFadeIn) {
        if (restart) {
            record.fade = 0.0f;
        }
        record.fade = std::min(1.0f, record.fade + kFadeStep);
    }
    float alpha = record.fade;
    // The sine swings the alpha between its own value and 0.4 below it, so a fully faded-in widget
    // pulses from 0.6 to 1. The lower clamp matters while the fade is still under 0.4.
    if (flags & ImGuiFlags::kPulse) {
        alpha = std::max(0.0f, alpha + 0.2f * std::sin(5.0f * GetGuiEnvironment().game_time) - 0.2f);
    }
    if (flags & ImGuiFlags::kHalfAlpha) {
        alpha *= 0.5f;
    }
    return alpha;
}

// [SECTION] Button

void ImGuiContext::ButtonReactions(uint64_t id, ImGuiWidget& record, uint32_t flags,
                                   ImGuiWidgetResult& result, bool& entered)
{
    ImGuiContextImpl& c = *mImpl;
    const bool hover_only = HasFlags(flags, ImGuiFlags::kNotClickable | ImGuiFlags::kHoverOnly);
    // The first widget to claim the mouse in a frame keeps it: widgets handled later find
    // hover_taken set and report no hover, so call order decides between overlapping ones.
    const bool free = !c.hover_taken;
    const bool inside = record.Contains(c.mouse.x, c.mouse.y);
    const bool hovered = free && (!(flags & ImGuiFlags::kNotClickable) || hover_only) && inside;
    // Reported for non-clickable widgets too, which lets plain text show a tooltip; such text does
    // not claim the mouse, as that depends on the stricter hovered above.
    result.hovered = free && inside;
    result.double_clicked = c.double_clicked && hovered;
    // An ordinary click counts when the mouse button is released, not when it goes down; the press
    // serves only to arm a drag below.
    const bool click = c.released || ((flags & ImGuiFlags::kDoubleClickIsClick) && result.double_clicked);
    result.clicked = (click && hovered) || (flags & ImGuiFlags::kAlwaysClicked) != 0;
    result.right_clicked = c.right_clicked && hovered;
    const bool pressed = c.clicked && hovered && !hover_only;
    // Must be read before record.hovered is overwritten, since the record still holds the previous
    // call's state here.
    entered = hovered && !record.hovered;
    record.hovered = hovered;
    if (hovered) {
        c.hover_taken = true;
    }
    if (result.clicked || result.right_clicked || result.double_clicked) {
        record.last_activated_frame = c.frame;
    }
    // A press only makes this widget the drag candidate and notes where the mouse was. A press and
    // release seen in the same frame stays a click and arms nothing.
    if (pressed && !c.released && (flags & ImGuiFlags::kDraggable)) {
        c.drag_armed = true;
        c.drag_start = c.mouse;
        c.drag_candidate = id;
    }
}

// Measures and places the text, fetches its record, lets ButtonReactions settle the mouse state,
// then draws with a colour chosen from that state. The reactions must come before the tint, which
// reads record.hovered and last_activated_frame.
ImGuiWidgetResult ImGuiContext::Button(uint64_t id, float x, float y, const std::string& text, uint32_t flags,
                                       float depth, float scale, const ImGuiFontRef& font,
                                       const kuvo::CColorFloat& colour)
{
    ImGuiContextImpl& c = *mImpl;
    const ImGuiCachedText& metrics = c.MeasureText(text, font, 1.0f);
    // The caller's scale applies to pixel fonts alone; other fonts keep their measured size.
    const float s = metrics.pixel_font ? scale : 1.0f;
    const float w = metrics.Width() * s;
    const float h = metrics.Height() * s;
    GuiVec2 position{x, y};
    PlaceWidget(position, w, h, flags);
    bool created = false;
    ImGuiWidget& record =
        c.GetWidget(id, position, {position.x + w, position.y + h}, depth, flags, {}, &created);
    record.label = text;
    // The record was registered with the laid-out rectangle; from here on a dragged widget is
    // drawn and reported at its drag position instead.
    if (record.dragged) {
        position = record.drag_position;
    }
    ImGuiWidgetResult result;
    bool entered = false;
    ButtonReactions(id, record, flags, result, entered);
    const bool hover_only = HasFlags(flags, ImGuiFlags::kNotClickable | ImGuiFlags::kHoverOnly);

    // Pop-in unfolds the text from the centre of its final rectangle.
    float pop = 1.0f;
    if (flags & ImGuiFlags::kPopIn) {
        if (created) {
            record.pop = 0.0f;
        }
        // Covers a fixed share of the remaining distance per call: at a speed of 0.5 the values
        // run 0.5, 0.75, 0.875. This slows down near 1, hence the snap to exactly 1 above
        // kPopSnap.
        record.pop += (1.0f - record.pop) * GetGuiEnvironment().ui_scale_in_speed;
        if (record.pop > kPopSnap) {
            record.pop = 1.0f;
        }
        pop = record.pop;
    }
    // With w 100 and pop 0.5 the text starts 25 units in and is 50 wide. Height is not affected,
    // and x and w of the result keep the full rectangle, so callers can align to it during the
    // animation.
    const float draw_x = position.x + w * 0.5f * (1.0f - pop);
    result.drawn_x = draw_x;
    result.drawn_y = position.y;
    result.drawn_w = w * pop;
    result.drawn_h = h;
    if (metrics.sprite) {
        // A colour with alpha 0 stands for the theme's text colour. The tests below run from
        // weakest to strongest, each overwriting the last: hover or focus, recent activation, then
        // the disabled look.
        kuvo::CColorFloat tint = colour.a == 0.0f ? c.theme.text_colour : colour;
        if (record.hovered || id == c.focus_id) {
            tint = c.theme.hover_colour;
        }
        if (record.last_activated_frame >= c.frame - c.theme.highlight_frames) {
            tint = c.theme.activated_colour;
        }
        if ((flags & ImGuiFlags::kDisabledLook) && !hover_only) {
            tint = c.theme.disabled_colour;
        }
        tint.a *= GetWidgetFadeAlpha(record, flags, created);
        const float draw_scale = metrics.text_scale;
        c.DrawSprite(metrics.sprite.get(), {draw_x, position.y}, tint, record.dragged ? kDraggedDepth : depth,
                     {draw_scale * pop * s, draw_scale * s}, 0.0f);
    }
    if (!(flags & ImGuiFlags::kSilent)) {
        if (entered && !(flags & ImGuiFlags::kNotClickable)) {
            PlayGuiSound("ui/button_select");
        }
        if (result.clicked) {
            PlayGuiSound("ui/button_click");
        }
    }
    result.x = position.x;
    result.y = position.y;
    result.w = w;
    result.h = h;
    return result;
}

// [SECTION] Text

ImGuiWidgetResult ImGuiContext::Text(uint64_t id, float x, float y, const std::string& text, uint32_t flags,
                                     float depth, float scale, const ImGuiFontRef& font,
                                     const kuvo::CColorFloat& colour)
{
    const std::string translated = GuiTranslate(text);
    flags |= ImGuiFlags::kNotClickable;
    const std::vector<std::string> lines = SplitGuiLines(translated);
    if (lines.size() == 1) {
        return Button(id, x, y, translated, flags, depth, scale, font, colour);
    }
    ImGuiWidgetResult first;
    ImGuiWidgetResult last;
    bool hovered = false;
    for (size_t i = 0; i < lines.size(); ++i) {
        // Each line passes the same id, x and y, so the lines are set apart by the placement
        // inside Button, not by this loop.
        last = Button(id, x, y, lines[i], flags, depth, scale, font, colour);
        hovered = hovered || last.hovered;
        if (i == 0) {
            first = last;
        }
    }
    ImGuiWidgetResult result;
    result.hovered = hovered;
    result.x = result.drawn_x = first.x;
    result.y = result.drawn_y = first.y;
    result.w = result.drawn_w = last.w + last.x - first.x;
    // Spans from the top of the first line to the bottom of the last: lines at y 100 and 120, each
    // 10 high, give 30.
    result.h = result.drawn_h = last.h + last.y - first.y;
    return result;
}

GuiVec2 ImGuiContext::GetTextDimensions(const std::string& text, float scale, const ImGuiFontRef& font,
                                        float line_spacing)
{
    const std::string translated = GuiTranslate(text);
    const std::vector<std::string> lines = SplitGuiLines(translated);
    if (lines.size() == 1) {
        const ImGuiCachedText& metrics = mImpl->MeasureText(translated, font, 1.0f);
        return {metrics.Width() * scale, metrics.Height() * scale};
    }
    GuiVec2 size{0.0f, 0.0f};
    for (const std::string& line : lines) {
        const ImGuiCachedText& metrics = mImpl->MeasureText(line, font, 1.0f);
        size.x = std::max(size.x, metrics.Width());
        size.y += metrics.Height() + line_spacing;
    }
    return {size.x * scale, size.y * scale};
}

// [SECTION] Image rectangle

ImGuiWidgetResult ImGuiContext::ImageRect(uint64_t id, float x, float y, float w, float h,
                                          const std::string& image, float alpha, float depth, uint32_t flags,
                                          const std::string& hover_image)
{
    ImGuiContextImpl& c = *mImpl;
    // Without a record, as for id 1, the image still reports hover and clicks but plays no sounds
    // and never swaps to its hover picture.
    const bool interactive = id != 1 && (flags & ImGuiFlags::kInteractiveImage) != 0;
    ImGuiWidget* record =
        interactive ? &c.GetWidget(id, {x, y}, {x + w, y + h}, depth, flags, {}, nullptr) : nullptr;
    ImGuiWidgetResult result;
    result.hovered = !c.hover_taken && !(flags & ImGuiFlags::kNotClickable) &&
                     IsPointInRect(x, y, x + w, y + h, c.mouse.x, c.mouse.y);
    result.clicked = c.released && result.hovered;
    const bool show_hover = result.hovered && interactive && !hover_image.empty();
    c.DrawRect(x, y, w, h, show_hover ? hover_image : image, alpha, depth);
    if (record) {
        if (result.clicked) {
            PlayGuiSound("ui/button_click");
        }
        // Compared with the previous call's state, so the sound plays on entry and not on every
        // frame the mouse stays; the record is updated afterwards.
        if (result.hovered && !record->hovered) {
            PlayGuiSound("ui/button_select");
        }
        record->hovered = result.hovered;
    }
    result.x = result.drawn_x = x;
    result.y = result.drawn_y = y;
    result.w = result.drawn_w = w;
    result.h = result.drawn_h = h;
    return result;
}

// [SECTION] Style stack

void ImGuiContext::PushStyle()
{
    // The new entry starts from defaults and inherits no alpha or scale from the style below it.
    mImpl->styles.push_back(ImGuiStyle{});
}

void ImGuiContext::PopStyle()
{
    // The bottom style stays, because FadeIn and PopInScale write to styles.back(), which is
    // undefined on an empty vector. A surplus pop does nothing.
    if (mImpl->styles.size() > 1) {
        mImpl->styles.pop_back();
    }
}

// Keeps its timer in an empty, non-clickable widget record and writes the alpha to the top style,
// so call PushStyle first to confine the effect and PopStyle afterwards.
void ImGuiContext::FadeIn(uint64_t id, float speed, float delay, bool restart)
{
    bool created = false;
    ImGuiWidget& record =
        mImpl->GetWidget(id, {0.0f, 0.0f}, {0.0f, 0.0f}, 1000.0f, ImGuiFlags::kNotClickable, {}, &created);
    if (created || restart) {
        record.fade_timer = 0.0f;
    }
    record.fade_timer = std::min(1.0f, record.fade_timer + speed);
    float alpha = record.fade_timer;
    if (delay > 0.0f) {
        // The delay is a share of the timer, not a time: with delay 0.5, a timer of 0.75 gives
        // alpha 0.5. A delay of 1 or more would divide by zero or less, so it switches from hidden
        // to full when the timer ends.
        alpha = delay >= 1.0f ? (alpha >= 1.0f ? 1.0f : 0.0f)
                              : std::clamp((alpha - delay) / (1.0f - delay), 0.0f, 1.0f);
    }
    mImpl->styles.back().alpha = alpha;
}

// Works like FadeIn on the top style's scale, with a timer of its own, so one id can drive both. A
// step of 0.25 gives about 0.71 on the first call and 1 on the second.
void ImGuiContext::PopInScale(uint64_t id, float step, bool restart)
{
    bool created = false;
    ImGuiWidget& record =
        mImpl->GetWidget(id, {0.0f, 0.0f}, {0.0f, 0.0f}, 1000.0f, ImGuiFlags::kNotClickable, {}, &created);
    if (created || restart) {
        record.pop_timer = 0.0f;
    }
    record.pop_timer = std::min(1.0f, record.pop_timer + step);
    mImpl->styles.back().scale = TweenPopIn(record.pop_timer);
}
