#pragma once
// The Simple widgets of the developer panels: a button, a check box, a drop-down, a slider and a text
// box. Each is a sprite that its owner fills with child sprites (images, texts) and hangs into a sprite
// tree, which owns it; the widget adds mouse (and for the text box keyboard) behaviour and reports what
// the user did to one SimpleUIListener, which it does not own. Every widget registers with the game mouse
// (priority 50) while it lives. Positions are internal-resolution pixels. Main thread only.

#include "game_utils/actionscript/sprite.h"
#include "game_utils/font/text_sprite.h"
#include "ui/game_mouse.h"
#include "zoru/keyboard.h"

#include <string>
#include <vector>

class SimpleBase;
class SimpleSlider;
class SimpleCheckbox;
class SimpleTextbox;
class OpenFileChooser;

class SimpleUIListener
{
public:
    virtual ~SimpleUIListener() = default;
    // The name is the topmost named sprite hit (may be empty).
    virtual void OnButtonClicked(as::Sprite* /*widget*/, const std::string& /*name*/) {}
    virtual void OnSliderValueChanged(SimpleSlider* /*slider*/, float /*value*/) {}
    virtual void OnSliderReleased(SimpleSlider* /*slider*/, float /*value*/) {}
    virtual void OnCheckboxChanged(SimpleCheckbox* /*checkbox*/, bool /*checked*/) {}
    virtual void OnTextEntered(SimpleTextbox* /*textbox*/, const std::string& /*text*/) {}
    virtual void OnTextboxFocusChanged(SimpleTextbox* /*textbox*/, bool /*focused*/) {}
};

using SimpleVec2 = kuvo::math::CVector2<float>;

// The sprites under a point given in root's parent space, in drawing order (the last is the topmost).
// Invisible sprites and their subtrees are never hit; a sprite without size is not hit but its children
// are tested.
std::vector<as::Sprite*> GetSpritesAtPoint(as::Sprite* root, const SimpleVec2& point);
// The last non-empty name of the list, or "".
std::string TopmostSpriteName(const std::vector<as::Sprite*>& hits);
SimpleVec2 ClosestPointOnSegment(const SimpleVec2& start, const SimpleVec2& end, const SimpleVec2& point);
// 1 when start equals end, else |p − start| / (|p − start| + |end − p|).
float SegmentFraction(const SimpleVec2& start, const SimpleVec2& end, const SimpleVec2& point);

class SimpleBase : public as::Sprite, public GameMouseListener
{
public:
    explicit SimpleBase(SimpleUIListener* listener);
    // A window position (internal pixels) in the widget's parent space.
    virtual SimpleVec2 ToParentSpace(const SimpleVec2& position);
    // The sprites of the widget under a window position.
    std::vector<as::Sprite*> HitsAt(const SimpleVec2& position);

    void* mUserData = nullptr;
    SimpleUIListener* mListener = nullptr;
};

class SimpleButton : public SimpleBase
{
public:
    using SimpleBase::SimpleBase;
    bool OnMouseDown(const zoru::MousePos& position, uint32_t bit) override;
};

class SimpleCheckbox : public SimpleBase
{
public:
    using SimpleBase::SimpleBase;
    bool OnMouseDown(const zoru::MousePos& position, uint32_t bit) override;
    // Shows the "checkbox_overlay" child and tells the listener, when the state changes.
    void SetChecked(bool checked);
    bool IsChecked() const { return mChecked; }

    bool mChecked = false;
    std::string mOverlayName = "checkbox_overlay";
};

class SimpleDropDown : public SimpleButton
{
public:
    using SimpleButton::SimpleButton;
    bool OnMouseDown(const zoru::MousePos& position, uint32_t bit) override;
    void AddOption(as::Sprite* option);
    void Open();
    void Close();

    std::vector<as::Sprite*> mOptions;
    bool mOpen = false;
};

// The knob is the widget: it moves along the track between two points of its parent's space.
class SimpleSlider : public SimpleBase
{
public:
    using SimpleBase::SimpleBase;
    bool OnMouseDown(const zoru::MousePos& position, uint32_t bit) override;
    bool OnMouseMove(const zoru::MousePos& position) override;
    bool OnMouseUp(const zoru::MousePos& position, uint32_t bit) override;
    // Ignored without notify while the knob is held; the knob goes to the clamped value, the stored
    // value is not clamped.
    void SetValue(float value, bool notify);
    float GetValue() const { return mValue; }
    void SetTrack(const SimpleVec2& start, const SimpleVec2& end);

    bool mPressed = false;
    SimpleVec2 mGrabOffset;
    SimpleVec2 mPressPoint;
    SimpleVec2 mTrackStart;
    SimpleVec2 mTrackEnd;
    float mValue = 0.0f;
};

// A one-line text field: a click focuses it (the first key then replaces the text), printable keys
// append, backspace removes the last character, Enter sends the text; a click elsewhere sends it and
// unfocuses. The text shows in the child text sprite named "text_element".
//
// In file path mode a click opens the open-file chooser (open_file_chooser.h) in the dialog folder, all
// files shown; while it is open the box keeps the focus but takes no key or click. A chosen file's path,
// relative to the working folder when it lies inside it, becomes the text and is sent; then, and on a
// cancel, which leaves the text as it was, the box gives up the focus.
class SimpleTextbox : public as::TextSprite, public GameMouseListener, public zoru::IKeyboardListener
{
public:
    explicit SimpleTextbox(SimpleUIListener* listener);
    ~SimpleTextbox() override;

    bool OnMouseDown(const zoru::MousePos& position, uint32_t bit) override;
    void OnKeyDown(int key, int character) override;
    void OnKeyUp(int /*key*/, int /*character*/) override {}

    void SetText(const std::string& text) override;
    std::string GetText() override { return mText; }
    void SetTextIfChanged(const std::string& text);
    void SetFocused(bool focused);
    bool IsFocused() const { return mFocused; }
    void SendText();
    void Commit();
    void SetFileMode(bool on, const std::string& folder);
    OpenFileChooser* GetChooser() const { return mChooser; }

    void* mUserData = nullptr;
    SimpleUIListener* mListener = nullptr;
    bool mFocused = false;
    std::string mText;
    bool mReplaceOnNextKey = false;
    bool mFilePathMode = false;
    std::string mDialogFolder;
    std::string mTextElementName = "text_element";

private:
    void TakeChosenPath(const std::string& path);

    OpenFileChooser* mChooser = nullptr; // owned by the debug root sprite; open while set
};

// The path with backslashes as slashes and, when it lies inside the folder (whole path components,
// the case kept), without the folder and its slash; any other path comes back unchanged otherwise.
std::string MakePathRelativeToFolder(const std::string& path, const std::string& folder);
// The same against the working folder; the path unchanged (but for its slashes) when that folder
// cannot be read.
std::string MakePathRelativeToWorkingDir(const std::string& path);
