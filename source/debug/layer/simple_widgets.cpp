/*
 * Turns mouse and key events into widget state and listener calls. A press is first taken into the
 * widget's parent space, then tested against the widget's own sprite tree; an empty hit list means
 * the press was elsewhere and the handler returns false. The slider carries its grab state from
 * press through move to release, and the text box carries focus and an open chooser between
 * events. State is updated before the listener is called, so a listener that reads the widget back
 * sees the new value.
 */
#include "debug/layer/simple_widgets.h"

#include "debug/layer/open_file_chooser.h"
#include "zoru/iplatform.h"

#include <algorithm>
#include <cmath>
#include <filesystem>

namespace {

constexpr int kSimpleMouseListenerPriority = 50;
constexpr uint32_t kSimpleLeftButton = 1;
// Backspace and Return by scancode or by key code.
constexpr int kSimpleKeyBackspace = 42;
constexpr int kSimpleKeyReturn = 40;
constexpr int kSimpleCodeBackspace = 8;
constexpr int kSimpleCodeReturn = 13;
constexpr int kSimpleKeyLeftShift = 225;
constexpr int kSimpleKeyRightShift = 229;
// Shift held while dragging moves the knob this fraction of the mouse movement.
constexpr float kSimpleFineDrag = 0.01f;

using Xform = kuvo::math::CXForm<float>;

float SimpleLength(const SimpleVec2& v)
{
    return std::sqrt(v.x * v.x + v.y * v.y);
}

float SimpleDot(const SimpleVec2& a, const SimpleVec2& b)
{
    return a.x * b.x + a.y * b.y;
}

SimpleVec2 SimpleSpriteSize(as::Sprite* sprite)
{
    // A sprite that shows a part of its texture is as large as that part, not as the whole
    // texture.
    if (sprite->source_rect) {
        return SimpleVec2(sprite->source_rect->w, sprite->source_rect->h);
    }
    return sprite->GetTextureSize();
}

// Tests the point against the sprite's transformed rectangle. The two edges leaving its first
// corner serve as axes, and s and t are the point's fractions along them. A 10 by 10 sprite with
// centre_offset (5, 5) and no transform has its corner at (-5, -5), so the point (0, 0) gives s =
// t = 0.5, a hit.
bool SimpleSpriteHit(as::Sprite* sprite, const Xform& accumulated, const SimpleVec2& point)
{
    const SimpleVec2 size = SimpleSpriteSize(sprite);
    // A zero size would also leave a zero-length edge to divide by below.
    if (size.x == 0.0f || size.y == 0.0f || !sprite->visible) {
        return false;
    }
    const Xform full = Xform::Multiply(accumulated, sprite->xform);
    const SimpleVec2 pivot = sprite->centre_offset;
    const SimpleVec2 origin = TransformPoint(full, SimpleVec2(-pivot.x, -pivot.y));
    const SimpleVec2 e1 = TransformPoint(full, SimpleVec2(size.x - pivot.x, -pivot.y)) - origin;
    const SimpleVec2 e2 = TransformPoint(full, SimpleVec2(-pivot.x, size.y - pivot.y)) - origin;
    const SimpleVec2 p = point - origin;
    const float s = SimpleDot(p, e1) / SimpleDot(e1, e1);
    const float t = SimpleDot(p, e2) / SimpleDot(e2, e2);
    // The far edges are excluded, so a point on the border between two adjoining sprites hits one
    // of them, not both.
    return s >= 0.0f && s < 1.0f && t >= 0.0f && t < 1.0f;
}

// Adds the sprite before its children and goes through the children in list order, which is what
// lets callers take the last entry as the topmost. The accumulated transform is that of the
// ancestors, without the sprite's own.
void SimpleCollectHits(as::Sprite* sprite, const Xform& accumulated, const SimpleVec2& point,
                       std::vector<as::Sprite*>& out)
{
    if (SimpleSpriteHit(sprite, accumulated, point)) {
        out.push_back(sprite);
    }
    if (!sprite->visible || sprite->GetChildren().empty()) {
        return;
    }
    const Xform combined = Xform::Multiply(accumulated, sprite->xform);
    for (as::DisplayObjectContainer* child : sprite->GetChildren()) {
        auto* child_sprite = dynamic_cast<as::Sprite*>(child);
        // A child of another display type, or one already dead, is left out together with its
        // subtree.
        if (child_sprite && child->GetDisplayType() == sprite->GetDisplayType() && !child_sprite->dead) {
            SimpleCollectHits(child_sprite, combined, point, out);
        }
    }
}

// False when there is no platform or no keyboard, so dragging then runs at full speed.
bool SimpleShiftHeld()
{
    zoru::IPlatform* platform = zoru::IPlatform::Instance();
    zoru::Keyboard* keyboard = platform ? platform->GetKeyboard() : nullptr;
    return keyboard &&
           (keyboard->IsKeyDown(kSimpleKeyLeftShift) || keyboard->IsKeyDown(kSimpleKeyRightShift));
}

zoru::Keyboard* SimpleKeyboard()
{
    zoru::IPlatform* platform = zoru::IPlatform::Instance();
    return platform ? platform->GetKeyboard() : nullptr;
}

} // namespace

// [SECTION] Hit test and geometry

std::vector<as::Sprite*> GetSpritesAtPoint(as::Sprite* root, const SimpleVec2& point)
{
    std::vector<as::Sprite*> hits;
    if (root) {
        SimpleCollectHits(root, Xform(), point, hits);
    }
    return hits;
}

std::string TopmostSpriteName(const std::vector<as::Sprite*>& hits)
{
    // Searches from the topmost sprite down. Unnamed sprites, such as a plain text over a named
    // image, are passed over in favour of the name beneath them.
    for (auto it = hits.rbegin(); it != hits.rend(); ++it) {
        if (!(*it)->GetName().empty()) {
            return (*it)->GetName();
        }
    }
    return "";
}

// Projects the point on the segment's direction and holds the result between the ends. On a track
// from x 130 to 200, a point at x 250 lies 120 along a length of 70 and gives the end.
SimpleVec2 ClosestPointOnSegment(const SimpleVec2& start, const SimpleVec2& end, const SimpleVec2& point)
{
    SimpleVec2 d = end - start;
    const float length = SimpleLength(d);
    // For a segment of no length d stays zero, so g is 0 and the start comes back without a
    // division.
    if (length != 0.0f) {
        d = d / length;
    }
    const float g = SimpleDot(d, point - start);
    if (g < 0.0f) {
        return start;
    }
    if (g > length) {
        return end;
    }
    return start + d * g;
}

// Meant for points on the segment, as ClosestPointOnSegment gives them: from 130 to 200 the point
// 165 is 35 from both ends, so 35 / 70 = 0.5. The equal-ends test keeps a / (a + b) from becoming
// 0 / 0.
float SegmentFraction(const SimpleVec2& start, const SimpleVec2& end, const SimpleVec2& point)
{
    if (start.x == end.x && start.y == end.y) {
        return 1.0f;
    }
    const float a = SimpleLength(point - start);
    const float b = SimpleLength(end - point);
    return a / (a + b);
}

// [SECTION] Base, button, check box, drop-down

SimpleBase::SimpleBase(SimpleUIListener* listener)
    : GameMouseListener(kSimpleMouseListenerPriority, "DebugLayer"), mListener(listener)
{
}

SimpleVec2 SimpleBase::ToParentSpace(const SimpleVec2& position)
{
    // ScreenToLocal undoes the ancestors' transforms, not the sprite's own: the parent's space.
    return ScreenToLocal(position);
}

std::vector<as::Sprite*> SimpleBase::HitsAt(const SimpleVec2& position)
{
    return GetSpritesAtPoint(this, ToParentSpace(position));
}

bool SimpleButton::OnMouseDown(const zoru::MousePos& position, uint32_t bit)
{
    // Without a listener the button lets the press go by, as there is nobody to tell.
    if (!mListener || !visible || bit != kSimpleLeftButton) {
        return false;
    }
    const std::vector<as::Sprite*> hits = HitsAt(position);
    if (hits.empty()) {
        return false;
    }
    mListener->OnButtonClicked(this, TopmostSpriteName(hits));
    return true;
}

bool SimpleCheckbox::OnMouseDown(const zoru::MousePos& position, uint32_t bit)
{
    if (!visible || bit != kSimpleLeftButton || HitsAt(position).empty()) {
        return false;
    }
    // Unlike the button, the check box toggles without a listener too; SetChecked does the
    // telling.
    SetChecked(!mChecked);
    return true;
}

void SimpleCheckbox::SetChecked(bool checked)
{
    // This early return also ends the recursion when a listener sets the same state again from its
    // callback.
    if (checked == mChecked) {
        return;
    }
    mChecked = checked;
    if (as::Sprite* overlay = GetChildByName(mOverlayName, false)) {
        overlay->visible = checked;
    }
    if (mListener) {
        mListener->OnCheckboxChanged(this, checked);
    }
}

// The first click opens the list. While it is open, a click on the widget or an option closes it
// and reports the name hit; a click elsewhere closes it and returns false.
bool SimpleDropDown::OnMouseDown(const zoru::MousePos& position, uint32_t bit)
{
    if (!mListener || !visible || bit != kSimpleLeftButton) {
        return false;
    }
    // Taken before Close, since hidden options are not hit.
    const std::vector<as::Sprite*> hits = HitsAt(position);
    if (!mOpen) {
        if (hits.empty()) {
            return false;
        }
        Open();
        return true;
    }
    if (hits.empty()) {
        Close();
        return false;
    }
    const std::string name = TopmostSpriteName(hits);
    // Closed before the listener runs, so a listener that calls Open again has the last word.
    Close();
    mListener->OnButtonClicked(this, name);
    return true;
}

void SimpleDropDown::AddOption(as::Sprite* option)
{
    AddChild(option);
    mOptions.push_back(option);
    // An option added while the list is open shows at once; otherwise it waits for Open.
    option->visible = mOpen;
}

void SimpleDropDown::Open()
{
    mOpen = true;
    for (as::Sprite* option : mOptions) {
        option->visible = true;
    }
}

void SimpleDropDown::Close()
{
    mOpen = false;
    for (as::Sprite* option : mOptions) {
        option->visible = false;
    }
}

// [SECTION] Slider

bool SimpleSlider::OnMouseDown(const zoru::MousePos& position, uint32_t bit)
{
    if (!visible || bit != kSimpleLeftButton || HitsAt(position).empty()) {
        return false;
    }
    const SimpleVec2 mouse = ToParentSpace(position);
    mPressed = true;
    // Keeps the distance between knob and mouse, so the knob does not jump to the mouse. With the
    // knob at x 165 and a press at 170 the offset is -5, and a move to 180 puts the knob at 175.
    mGrabOffset = xform.position - mouse;
    mPressPoint = mouse;
    return true;
}

bool SimpleSlider::OnMouseMove(const zoru::MousePos& position)
{
    if (!mPressed) {
        return false;
    }
    SimpleVec2 mouse = ToParentSpace(position);
    if (SimpleShiftHeld()) {
        // Measured from the press point, not from the last move: a press at 170 and a mouse at 180
        // count as 170.1. Taking Shift in the middle of a drag therefore brings the knob back
        // close to where it was grabbed.
        mouse = mPressPoint + (mouse - mPressPoint) * kSimpleFineDrag;
    }
    const SimpleVec2 knob = ClosestPointOnSegment(mTrackStart, mTrackEnd, mGrabOffset + mouse);
    SetPosition(knob.x, knob.y);
    const float value = SegmentFraction(mTrackStart, mTrackEnd, knob);
    // Movement across the track, or past its ends, leaves the value alone and makes no call.
    if (value != mValue) {
        mValue = value;
        if (mListener) {
            mListener->OnSliderValueChanged(this, value);
        }
    }
    return true;
}

bool SimpleSlider::OnMouseUp(const zoru::MousePos& position, uint32_t bit)
{
    if (!mPressed || bit != kSimpleLeftButton) {
        return false;
    }
    // Takes in the release position while mPressed is still set; the move would be ignored after
    // it is cleared.
    OnMouseMove(position);
    // Cleared before the listener is told, so a SetValue without notify from that callback is no
    // longer ignored.
    mPressed = false;
    if (mListener) {
        mListener->OnSliderReleased(this, mValue);
    }
    return true;
}

void SimpleSlider::SetValue(float value, bool notify)
{
    // Keeps a regular refresh from outside from pulling the knob away from the user's hand.
    if (mPressed && !notify) {
        return;
    }
    if (value != mValue) {
        mValue = value;
        if (notify && mListener) {
            mListener->OnSliderValueChanged(this, value);
        }
    }
    // A value of 1.5 is stored and reported as 1.5, while the knob stops at the track's end. The
    // knob is placed even for an unchanged value, so this also applies a new track.
    const float t = mValue < 0.0f ? 0.0f : (mValue > 1.0f ? 1.0f : mValue);
    const SimpleVec2 knob = mTrackStart + (mTrackEnd - mTrackStart) * t;
    SetPosition(knob.x, knob.y);
}

// Does not move the knob; it follows on the next SetValue or drag.
void SimpleSlider::SetTrack(const SimpleVec2& start, const SimpleVec2& end)
{
    mTrackStart = start;
    mTrackEnd = end;
}

// [SECTION] Text box

SimpleTextbox::SimpleTextbox(SimpleUIListener* listener)
    : GameMouseListener(kSimpleMouseListenerPriority, "DebugLayer"), mListener(listener)
{
    if (zoru::Keyboard* keyboard = SimpleKeyboard()) {
        keyboard->AddKeyboardListener(this);
    }
}

SimpleTextbox::~SimpleTextbox()
{
    // The callback given to the chooser holds this box, so an open chooser is told before the box
    // is gone.
    if (mChooser) {
        mChooser->Forget();
    }
    if (zoru::Keyboard* keyboard = SimpleKeyboard()) {
        keyboard->RemoveKeyboardListener(this);
    }
}

bool SimpleTextbox::OnMouseDown(const zoru::MousePos& position, uint32_t bit)
{
    if (!visible || bit != kSimpleLeftButton || mChooser) {
        return false;
    }
    const bool was_focused = mFocused;
    // Focus is dropped first in either case, so a click on a box that has it reports a loss and
    // then a gain. was_focused remembers whether there is text to send.
    SetFocused(false);
    if (GetSpritesAtPoint(this, ScreenToLocal(position)).empty()) {
        if (was_focused) {
            Commit();
        }
        return false;
    }
    SetFocused(true);
    mReplaceOnNextKey = !mFilePathMode;
    if (mFilePathMode) {
        mChooser =
            ShowOpenFileChooser(mDialogFolder, "", [this](const std::string& path) { TakeChosenPath(path); });
    }
    return true;
}

void SimpleTextbox::TakeChosenPath(const std::string& path)
{
    // Cleared first, so that a listener called from SendText finds the box with no chooser open.
    mChooser = nullptr;
    if (!path.empty()) {
        SetTextIfChanged(MakePathRelativeToWorkingDir(path));
        SendText();
    }
    SetFocused(false);
}

void SimpleTextbox::OnKeyDown(int key, int character)
{
    if (!mFocused || mChooser) {
        return;
    }
    // Works on a copy, so the text sprite is set at most once per key.
    std::string text = mText;
    // With "12" shown, a click and then 7 gives "7"; a following 5 gives "75".
    if (mReplaceOnNextKey) {
        text.clear();
        mReplaceOnNextKey = false;
    }
    if (key == kSimpleKeyBackspace || character == kSimpleCodeBackspace) {
        if (!text.empty()) {
            text.pop_back();
        }
    } else if (key == kSimpleKeyReturn || character == kSimpleCodeReturn) {
        // Return keeps the focus, and later keys go on appending to the text just sent.
        SetTextIfChanged(text);
        SendText();
        return;
    } else if (character >= 32 && character <= 126) {
        text.push_back(static_cast<char>(character));
    }
    SetTextIfChanged(text);
}

void SimpleTextbox::SetText(const std::string& text)
{
    mText = text;
    // Without a text sprite of that name the text is still stored, just not shown.
    if (auto* element = dynamic_cast<as::TextSprite*>(GetChildByName(mTextElementName, false))) {
        element->SetText(text);
    }
}

void SimpleTextbox::SetTextIfChanged(const std::string& text)
{
    if (text != mText) {
        SetText(text);
    }
}

void SimpleTextbox::SetFocused(bool focused)
{
    if (focused == mFocused) {
        return;
    }
    mFocused = focused;
    if (mListener) {
        mListener->OnTextboxFocusChanged(this, focused);
    }
}

void SimpleTextbox::SendText()
{
    if (mListener) {
        mListener->OnTextEntered(this, mText);
    }
}

void SimpleTextbox::Commit()
{
    SendText();
    SetFocused(false);
}

void SimpleTextbox::SetFileMode(bool on, const std::string& folder)
{
    mFilePathMode = on;
    mDialogFolder = folder;
}

// With the folder "C:\game\", the path "C:\game\data\x.xml" becomes "data/x.xml". The folder's
// trailing slashes are dropped first so that the slash test below looks at the right character; an
// empty folder, or the folder itself as the path, removes nothing.
std::string MakePathRelativeToFolder(const std::string& path, const std::string& folder)
{
    std::string relative = path;
    std::replace(relative.begin(), relative.end(), '\\', '/');
    std::string base = folder;
    std::replace(base.begin(), base.end(), '\\', '/');
    while (!base.empty() && base.back() == '/') {
        base.pop_back();
    }
    // Only a whole leading folder goes: "/game" is no part of "/gamedata/x.xml".
    if (!base.empty() && relative.size() > base.size() && relative.compare(0, base.size(), base) == 0 &&
        relative[base.size()] == '/') {
        relative.erase(0, base.size() + 1);
    }
    return relative;
}

std::string MakePathRelativeToWorkingDir(const std::string& path)
{
    std::error_code error;
    // The overload with an error code does not throw; on failure the folder is passed as empty.
    const std::filesystem::path working = std::filesystem::current_path(error);
    return MakePathRelativeToFolder(path, error ? std::string() : working.generic_string());
}
