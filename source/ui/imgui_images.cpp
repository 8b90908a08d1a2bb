// The image widgets (a sprite, an image file, a nine-piece frame, a three-slice strip) and the bar.
#include "game_utils/actionscript/sprite.h"
#include "ui/imgui_context.h"
#include "ui/imgui_draw_queue.h"

#include <algorithm>
#include <cfloat>
#include <cmath>

namespace {

void AddQuad(std::vector<ImGuiVertex>& list, float x0, float y0, float x1, float y1, float u0, float v0,
             float u1, float v1, uint32_t colour)
{
    list.push_back({x0, y0, u0, v0, colour});
    list.push_back({x1, y0, u1, v0, colour});
    list.push_back({x1, y1, u1, v1, colour});
    list.push_back({x0, y1, u0, v1, colour});
}

// Changes the rectangle in place and keeps its middle fixed: x 10, w 100 at scale 1.2 becomes x 0,
// w 120. The centre has to be taken before the size changes.
void ScaleAboutCentre(float scale, float& x, float& y, float& w, float& h)
{
    const float cx = x + w * 0.5f;
    const float cy = y + h * 0.5f;
    w *= scale;
    h *= scale;
    x = cx - w * 0.5f;
    y = cy - h * 0.5f;
}

// Sets the layout and the drawn rectangle alike; Image overwrites the drawn one afterwards to
// include its border.
void FillRect(ImGuiWidgetResult& result, float x, float y, float w, float h)
{
    result.x = result.drawn_x = x;
    result.y = result.drawn_y = y;
    result.w = result.drawn_w = w;
    result.h = result.drawn_h = h;
}

} // namespace

// Keeps no widget record, so the id goes unused and hover is worked out afresh on each call. An
// explicit w and h set the placement, the hover area and the reported rectangle but are not passed
// to DrawSprite, which gets the scale alone.
ImGuiWidgetResult ImGuiContext::ImageSprite(uint64_t /*id*/, float x, float y, float w, float h,
                                            as::Sprite* sprite, float alpha, float depth, float scale,
                                            uint32_t flags, float rotation)
{
    ImGuiContextImpl& c = *mImpl;
    GuiVec2 size{w, h};
    // Both sizes must be zero or less for the texture's size to apply; without a sprite they stay
    // as given.
    if (w <= 0.0f && h <= 0.0f && sprite) {
        size = sprite->GetTextureSize();
    }
    size = {size.x * scale, size.y * scale};
    GuiVec2 position{x, y};
    PlaceWidget(position, size.x, size.y, flags);
    ImGuiWidgetResult result;
    // Rotation is ignored here: the pointer is tested against the upright rectangle.
    const bool hovered =
        !c.hover_taken && !(flags & ImGuiFlags::kNotClickable) &&
        IsPointInRect(position.x, position.y, position.x + size.x, position.y + size.y, c.mouse.x, c.mouse.y);
    result.hovered = hovered;
    result.clicked = hovered && c.released;
    result.right_clicked = hovered && c.right_clicked;
    c.DrawSprite(sprite, position, {1.0f, 1.0f, 1.0f, alpha}, depth, {scale, scale}, rotation);
    // The pointer's place as a share of the image: at 150 over an image that starts at 100 and is
    // 200 wide, x is 0.25. The size test keeps an empty rectangle from dividing by zero.
    if (hovered && size.x > 0.0f && size.y > 0.0f) {
        result.relative_mouse = {(c.mouse.x - position.x) / size.x, (c.mouse.y - position.y) / size.y};
    }
    FillRect(result, position.x, position.y, size.x, size.y);
    return result;
}

ImGuiWidgetResult ImGuiContext::ImageFile(uint64_t id, float x, float y, const std::string& image,
                                          float alpha, float depth, float scale, uint32_t flags,
                                          float rotation)
{
    return ImageSprite(id, x, y, 0.0f, 0.0f, GetGuiImage(image), alpha, depth, scale, flags, rotation);
}

// The rectangle is the centre piece; the border pieces keep a third of the image's size each and lie
// outside it.
ImGuiWidgetResult ImGuiContext::Image(uint64_t id, float x, float y, float w, float h,
                                      const std::string& image, float alpha, float depth, uint32_t flags,
                                      const std::string& hover_image)
{
    ImGuiContextImpl& c = *mImpl;
    // The record remembers the last call's hover, which the hover sound needs; without one there
    // are no sounds and no hover image. Id 1 gets no record even when interactive.
    const bool keeps_record = (flags & ImGuiFlags::kInteractiveImage) && id != 1;
    ImGuiWidget* record =
        keeps_record ? &c.GetWidget(id, {x, y}, {x + w, y + h}, depth, flags, {}, nullptr) : nullptr;
    ImGuiWidgetResult result;
    // Done before the scaling, so the reported layout rectangle is the caller's own, while hover
    // and drawing use the scaled one.
    FillRect(result, x, y, w, h);
    ScaleAboutCentre(c.styles.back().scale, x, y, w, h);
    const bool hovered = !c.hover_taken && !(flags & ImGuiFlags::kNotClickable) &&
                         IsPointInRect(x, y, x + w, y + h, c.mouse.x, c.mouse.y);
    result.hovered = hovered;
    result.clicked = hovered && c.released;
    const bool use_hover = hovered && record && !hover_image.empty();
    as::Sprite* sprite = GetGuiImage(use_hover ? hover_image : image);
    const GuiVec2 size = sprite ? sprite->GetTextureSize() : GuiVec2{0.0f, 0.0f};
    const float sw = size.x / 3.0f;
    const float sh = size.y / 3.0f;
    // Four grid lines bound three columns. For x 10, w 100 and an image 30 wide they are 0, 10,
    // 110 and 120: the border columns stay 10 wide while the middle stretches.
    const float xs[] = {x - sw, x, x + w, x + w + sw};
    const float ys[] = {y - sh, y, y + h, y + h + sh};
    const float uv[] = {0.0f, 1.0f / 3.0f, 2.0f / 3.0f, 1.0f};
    const uint32_t colour = PackGuiColour({1.0f, 1.0f, 1.0f, c.StyleAlpha() * alpha});
    std::vector<ImGuiVertex>& list = GetImGuiVertexList();
    // The list is shared between widgets, so the command names its own run by first index and
    // count, here 36 vertices. Anything else appended between this line and DrawVertices would be
    // drawn as part of this image.
    const int32_t first = static_cast<int32_t>(list.size());
    for (int row = 0; row < 3; ++row) {
        for (int column = 0; column < 3; ++column) {
            AddQuad(list, xs[column], ys[row], xs[column + 1], ys[row + 1], uv[column], uv[row],
                    uv[column + 1], uv[row + 1], colour);
        }
    }
    c.DrawVertices(sprite, depth, first, static_cast<int32_t>(list.size()) - first);
    if (record) {
        if (result.clicked) {
            PlayGuiSound("ui/button_click");
        }
        // Compares with the previous call's hover, so the sound plays once on entry;
        // record->hovered must not be updated before this.
        if (hovered && !record->hovered) {
            PlayGuiSound("ui/button_select");
        }
        record->hovered = hovered;
    }
    result.drawn_x = x - sw;
    result.drawn_y = y - sh;
    result.drawn_w = w + 2.0f * sw;
    result.drawn_h = h + 2.0f * sh;
    return result;
}

// Stretches in width alone. The image's height is kept and centred on the rectangle, so y 100, h
// 40 and an image 20 high give 110 to 130. The reported rectangle is the scaled middle without the
// end caps, and hover is not tested.
ImGuiWidgetResult ImGuiContext::ImageThreeSlice(float x, float y, float w, float h, const std::string& image,
                                                float alpha, float depth)
{
    ImGuiContextImpl& c = *mImpl;
    ScaleAboutCentre(c.styles.back().scale, x, y, w, h);
    as::Sprite* sprite = GetGuiImage(image);
    const GuiVec2 size = sprite ? sprite->GetTextureSize() : GuiVec2{0.0f, 0.0f};
    const float cap = size.x / 3.0f;
    const float top = y + h * 0.5f - size.y * 0.5f;
    const float bottom = top + size.y;
    const float xs[] = {x - cap, x, x + w, x + w + cap};
    const float uv[] = {0.0f, 1.0f / 3.0f, 2.0f / 3.0f, 1.0f};
    const uint32_t colour = PackGuiColour({1.0f, 1.0f, 1.0f, c.StyleAlpha() * alpha});
    std::vector<ImGuiVertex>& list = GetImGuiVertexList();
    const int32_t first = static_cast<int32_t>(list.size());
    for (int column = 0; column < 3; ++column) {
        AddQuad(list, xs[column], top, xs[column + 1], bottom, uv[column], 0.0f, uv[column + 1], 1.0f,
                colour);
    }
    c.DrawVertices(sprite, depth, first, static_cast<int32_t>(list.size()) - first);
    ImGuiWidgetResult result;
    FillRect(result, x, y, w, h);
    return result;
}

ImGuiWidgetResult ImGuiContext::ProgressBar(float x, float y, uint32_t flags, float value, float maximum,
                                            float change, float change_alpha, float width_per_unit,
                                            float height, const std::string& fill_image,
                                            const std::string& decrease_image,
                                            const std::string& increase_image,
                                            const std::string& background_image, float alpha, float depth)
{
    ImGuiContextImpl& c = *mImpl;
    // The inner max keeps the upper bound from falling below the lower one, which std::clamp
    // requires.
    const float fill = std::clamp(value, 0.0f, std::max(0.0f, maximum));
    // One unit of edge on each side: maximum 100 at 0.5 per unit gives 52, with a full fill of 50
    // starting 1 in.
    const float total_width = maximum * width_per_unit + 2.0f;
    GuiVec2 position{x, y};
    PlaceWidget(position, total_width, height, flags);
    ImGuiWidgetResult result;
    result.hovered = !c.hover_taken && IsPointInRect(position.x, position.y, position.x + total_width,
                                                     position.y + height, c.mouse.x, c.mouse.y);
    // Larger depths are drawn first, so background, fill and change stack in that order.
    c.DrawRect(position.x, position.y, total_width, height, background_image, alpha, depth + 0.01f);
    if (fill > 0.0f) {
        c.DrawRect(position.x + 1.0f, position.y + 1.0f, fill * width_per_unit, height - 2.0f, fill_image,
                   alpha, depth);
    }
    if (std::fabs(change) > FLT_EPSILON) {
        // The change starts from the clamped fill and is cut to the bar. With value 60 of 100, a
        // change of -20 covers 40 to 60 on top of the fill with the decrease image; +50 covers 60
        // to 100 with the increase image.
        const float other = std::clamp(fill + change, 0.0f, std::max(0.0f, maximum));
        const float start = std::min(fill, other);
        const float end = std::max(fill, other);
        c.DrawRect(position.x + 1.0f + start * width_per_unit, position.y + 1.0f,
                   (end - start) * width_per_unit, height - 2.0f,
                   change > 0.0f ? increase_image : decrease_image, change_alpha, depth - 0.01f);
    }
    FillRect(result, position.x, position.y, total_width, height);
    return result;
}
