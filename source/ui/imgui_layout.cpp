// Placement, the layout stack, auto-boxes and positions in per cent of the screen.
#include "ui/imgui_context.h"

#include <algorithm>
#include <cfloat>
#include <cmath>

namespace {

// Looks at the top group only, so a group without entries hides the layouts of the groups below
// it. The pointer aims into a vector and must not be kept across a push or pop.
ImGuiLayout* InnermostEntry(ImGuiContextImpl& c)
{
    if (c.layout_groups.empty() || c.layout_groups.back().entries.empty()) {
        return nullptr;
    }
    return &c.layout_groups.back().entries.back();
}

// The low two bits hold the direction, so the anchored (4) and backwards (8) bits drop out: a type
// of 9 gives 1, horizontal.
int32_t KindOf(const ImGuiLayout& layout)
{
    return layout.type & 3;
}

} // namespace

// Turns the caller's offset into the final top left corner and, on the way, advances the innermost
// layout. A widget must therefore be placed once per call, before its rectangle is tested or
// drawn.
void ImGuiContext::PlaceWidget(GuiVec2& position, float w, float h, uint32_t flags)
{
    ImGuiContextImpl& c = *mImpl;
    if (flags & ImGuiFlags::kCentreX) {
        position.x -= w * 0.5f;
    }
    if (flags & ImGuiFlags::kRightAlignX) {
        position.x -= w;
    }
    ImGuiLayout* entry = InnermostEntry(c);
    // In a disabled group a widget keeps its own coordinates unless it carries kFollowLayout.
    const bool follows = !c.layout_groups.empty() &&
                         (c.layout_groups.back().enabled || (flags & ImGuiFlags::kFollowLayout) != 0);
    if (entry && follows) {
        ImGuiLayout& e = *entry;
        const bool anchored = (e.type & ImGuiLayoutKind::kAnchored) != 0;
        if (anchored) {
            position.x += e.origin.x;
            // The bottom edge ends spacing.y above the origin plus the offset: origin 100, offset
            // 0, height 10 and spacing 2 put the top at 88. Anchored widgets leave the cursor
            // alone, so each starts from the same origin.
            position.y = e.origin.y + position.y - h - e.spacing.y;
        } else {
            position.x += e.cursor.x;
            position.y += e.cursor.y;
            if (e.type & ImGuiLayoutKind::kBackwards) {
                position.x -= w;
            }
        }
        // A widget put left, right or above is shifted by its own size and leaves cursor and
        // extent as they were, so the next widget is placed as if this one were absent.
        if (flags & ImGuiFlags::kPlaceLeft) {
            position.x -= w + e.spacing.x;
        } else if (flags & ImGuiFlags::kPlaceRight) {
            position.x += w + e.spacing.x;
        } else if (flags & ImGuiFlags::kPlaceAbove) {
            position.y -= h + e.spacing.y;
        } else if (!anchored) {
            // The cursor follows from the final position, so the caller's offset carries over. In
            // a forward row, cursor 10, offset 3 and width 20 with spacing 2 put this widget at 13
            // and the cursor at 35.
            if (KindOf(e) == ImGuiLayoutKind::kHorizontal) {
                const bool backwards = (e.type & ImGuiLayoutKind::kBackwards) != 0;
                e.cursor.x = backwards ? position.x + w - e.spacing.x : position.x + w + e.spacing.x;
            } else if (KindOf(e) == ImGuiLayoutKind::kVertical && !(flags & ImGuiFlags::kNoVerticalAdvance)) {
                e.cursor.y = position.y + h + e.spacing.y;
            }
            // A maximum, not a sum: heights 8 and 12 with spacing 2 leave extent.y at 14, the
            // amount by which LayoutEnd moves a vertical parent on.
            e.extent.x = std::max(e.extent.x, w + e.spacing.x);
            e.extent.y = std::max(e.extent.y, h + e.spacing.y);
        }
    }
    // Runs for widgets outside a layout too. Only the innermost box grows; the boxes around it do
    // not see this widget.
    if (!c.auto_boxes.empty()) {
        ImGuiAutoBox& box = c.auto_boxes.back();
        box.min_x = std::min(box.min_x, position.x);
        box.min_y = std::min(box.min_y, position.y);
        box.max_x = std::max(box.max_x, position.x + w);
        box.max_y = std::max(box.max_y, position.y + h);
    }
}

// [SECTION] Layout stack

void ImGuiContext::LayoutBegin(int32_t type, float x, float y, float spacing_x, float spacing_y)
{
    ImGuiContextImpl& c = *mImpl;
    // The group made here outlives the matching LayoutEnd, which removes entries but not groups.
    if (c.layout_groups.empty()) {
        c.layout_groups.push_back(ImGuiLayoutGroup{});
    }
    // A nested layout starts at its parent's cursor. The parent is read before push_back, which
    // may move the entries and invalidate the pointer.
    if (const ImGuiLayout* parent = InnermostEntry(c)) {
        x += parent->cursor.x;
        y += parent->cursor.y;
    }
    ImGuiLayout entry;
    entry.type = type;
    entry.origin = {x, y};
    entry.cursor = {x, y};
    entry.spacing = {spacing_x, spacing_y};
    c.layout_groups.back().entries.push_back(entry);
}

void ImGuiContext::LayoutEnd()
{
    ImGuiContextImpl& c = *mImpl;
    if (c.layout_groups.empty() || c.layout_groups.back().entries.empty()) {
        return;
    }
    std::vector<ImGuiLayout>& entries = c.layout_groups.back().entries;
    // Copied because pop_back destroys the entry while its extent and type are still needed.
    const ImGuiLayout child = entries.back();
    entries.pop_back();
    if (entries.empty()) {
        return;
    }
    ImGuiLayout& parent = entries.back();
    // The parent's direction picks the extent that counts, while the child's backwards bit picks
    // the sign.
    if (KindOf(parent) == ImGuiLayoutKind::kHorizontal) {
        const bool backwards = (child.type & ImGuiLayoutKind::kBackwards) != 0;
        parent.cursor.x += backwards ? -child.extent.x : child.extent.x;
    } else if (KindOf(parent) == ImGuiLayoutKind::kVertical) {
        parent.cursor.y += child.extent.y;
    }
}

void ImGuiContext::LayoutAddHorizontalSpacing()
{
    if (ImGuiLayout* entry = InnermostEntry(*mImpl)) {
        entry->cursor.x += entry->spacing.x;
    }
}

void ImGuiContext::LayoutAddVerticalSpacing()
{
    if (ImGuiLayout* entry = InnermostEntry(*mImpl)) {
        entry->cursor.y += entry->spacing.y;
    }
}

void ImGuiContext::LayoutAddVerticalOffset(float amount)
{
    if (ImGuiLayout* entry = InnermostEntry(*mImpl)) {
        entry->cursor.y += amount;
    }
}

// The new group has no entries, so layouts begun in it take x and y as absolute and the outer ones
// rest until LayoutPopGroup.
void ImGuiContext::LayoutPushGroup(bool enabled)
{
    ImGuiLayoutGroup group;
    group.enabled = enabled;
    mImpl->layout_groups.push_back(group);
}

void ImGuiContext::LayoutPopGroup()
{
    if (!mImpl->layout_groups.empty()) {
        mImpl->layout_groups.pop_back();
    }
}

void ImGuiContext::LayoutSetGroupEnabled(bool enabled)
{
    if (!mImpl->layout_groups.empty()) {
        mImpl->layout_groups.back().enabled = enabled;
    }
}

// [SECTION] Auto-boxes

// The maximum starts at the lowest float, not the smallest positive one, so that a box around widgets
// at negative coordinates ends where they end.
void ImGuiContext::BeginAutoBox()
{
    // Inverted limits let the first widget placed set all four edges.
    mImpl->auto_boxes.push_back(ImGuiAutoBox{FLT_MAX, FLT_MAX, -FLT_MAX, -FLT_MAX});
}

namespace {

// The popped auto box grown by the margin, made symmetric about centre_x unless that is 0.
bool PopAutoBox(ImGuiContextImpl& c, float margin, float centre_x, float& x, float& y, float& w, float& h)
{
    if (c.auto_boxes.empty()) {
        return false;
    }
    const ImGuiAutoBox box = c.auto_boxes.back();
    c.auto_boxes.pop_back();
    x = box.min_x - margin;
    y = box.min_y - margin;
    w = box.max_x - box.min_x + 2.0f * margin;
    h = box.max_y - box.min_y + 2.0f * margin;
    if (centre_x != 0.0f) {
        // The farther edge decides, so the box only grows: edges 10 and 40 about centre 20 give
        // half 20, hence x 0 and width 40.
        const float half = std::max(std::fabs(x + w - centre_x), std::fabs(x - centre_x));
        x = centre_x - half;
        w = 2.0f * half;
    }
    return true;
}

} // namespace

ImGuiWidgetResult ImGuiContext::EndAutoBoxImage(float depth, float margin, float centre_x,
                                                const std::string& image, const std::string& hover_image)
{
    ImGuiContextImpl& c = *mImpl;
    float x = 0.0f, y = 0.0f, w = 0.0f, h = 0.0f;
    if (!PopAutoBox(c, margin, centre_x, x, y, w, h)) {
        return {};
    }
    // Hover is tested before Image is called because it chooses the picture; without a hover image
    // the normal one stays.
    const bool hovered = !c.hover_taken && IsPointInRect(x, y, x + w, y + h, c.mouse.x, c.mouse.y);
    const std::string& shown = hovered && !hover_image.empty() ? hover_image : image;
    return Image(1, x, y, w, h, shown, 1.0f, depth, 0, "");
}

ImGuiWidgetResult ImGuiContext::EndAutoBox(float depth, float margin, float centre_x,
                                           const std::string& image)
{
    ImGuiContextImpl& c = *mImpl;
    float x = 0.0f, y = 0.0f, w = 0.0f, h = 0.0f;
    if (!PopAutoBox(c, margin, centre_x, x, y, w, h)) {
        return {};
    }
    // The box is queued after its widgets, so the caller needs a larger depth than theirs to keep
    // it behind them.
    c.DrawRect(x, y, w, h, image, 1.0f, depth);
    ImGuiWidgetResult result;
    result.hovered = !c.hover_taken && IsPointInRect(x, y, x + w, y + h, c.mouse.x, c.mouse.y);
    result.x = result.drawn_x = x;
    result.y = result.drawn_y = y;
    result.w = result.drawn_w = w;
    result.h = result.drawn_h = h;
    return result;
}

// [SECTION] Per-cent positions

GuiVec2 ImGuiContext::GetAnchoredPosition(int anchor, float percent) const
{
    const GuiVec2 screen = GetVirtualScreenSize();
    const float f = percent * 0.01f;
    switch (anchor) {
    // Anchors 0 to 3 measure from the left, right, top and bottom edge, with the other axis at the
    // middle. 25 per cent from the right of a screen 400 wide gives x 300.
    case 0:
        return {screen.x * f, screen.y * 0.5f};
    case 1:
        return {(1.0f - f) * screen.x, screen.y * 0.5f};
    case 2:
        return {screen.x * 0.5f, screen.y * f};
    case 3:
        return {screen.x * 0.5f, (1.0f - f) * screen.y};
    default:
        return {0.0f, 0.0f};
    }
}

GuiVec2 ImGuiContext::GetPositionFromPercent(int horizontal_anchor, int vertical_anchor,
                                             float horizontal_percent, float vertical_percent) const
{
    // One component is taken from each call, so a vertical anchor passed as the horizontal one
    // yields the middle of the screen.
    return {GetAnchoredPosition(horizontal_anchor, horizontal_percent).x,
            GetAnchoredPosition(vertical_anchor, vertical_percent).y};
}
