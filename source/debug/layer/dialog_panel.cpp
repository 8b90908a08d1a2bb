/*
 * Builds the title and background that the dialogs share, listens to the keyboard for as long as
 * the panel exists, and delivers one answer to the callback. A dialog ends through Escape, a
 * subclass's Answer, Forget or the destructor; the first three go through Close, which raises
 * mIsAnswered. That flag makes OnKeyDown ignore later keys and keeps the destructor from answering
 * a second time.
 */
#include "debug/layer/dialog_panel.h"

#include "debug/layer/debug_keys.h"
#include "debug/layer/simple_ui_style.h"
#include "game_utils/font/text_sprite.h"
#include "zoru/iplatform.h"

namespace {

constexpr int kDialogEscapeKey = 41; // scancodes
constexpr int kDialogReturnKey = 40;
constexpr int kDialogReturnCode = 13;
constexpr float kDialogMargin = 6.0f;

zoru::Keyboard* DialogKeyboard()
{
    zoru::IPlatform* platform = zoru::IPlatform::Instance();
    return platform ? platform->GetKeyboard() : nullptr;
}

} // namespace

DialogPanel::DialogPanel(const std::string& title, DialogAnswered answered) : mAnswered(std::move(answered))
{
    const SimpleUIStyle& style = GetSimpleUIStyle();
    mBackground = StyledImage(style.background_image, {-kDialogMargin, -kDialogMargin}, style.background);
    AddChild(mBackground);
    mTitle = StyledText(style.title_font, title, {0.0f, 0.0f}, style.title, "dialog_title");
    AddChild(mTitle);
    SetRows(1);
    zoru::IPlatform* platform = zoru::IPlatform::Instance();
    const float width = platform ? platform->GetInternalWidth() : kWidth;
    const float height = platform ? platform->GetInternalHeight() : 0.0f;
    // On an 800 by 600 screen this gives (250, 200). Without a platform the width falls back to
    // kWidth, so x becomes 0.
    SetPosition((width - kWidth) * 0.5f, height / 3.0f);
    if (zoru::Keyboard* keyboard = DialogKeyboard()) {
        keyboard->AddKeyboardListener(this);
    }
}

DialogPanel::~DialogPanel()
{
    if (zoru::Keyboard* keyboard = DialogKeyboard()) {
        keyboard->RemoveKeyboardListener(this);
    }
    if (!mIsAnswered && mAnswered) {
        mIsAnswered = true;
        mAnswered("");
    }
}

void DialogPanel::OnKeyDown(int key, int character)
{
    if (mIsAnswered) {
        return;
    }
    if (key == kDialogEscapeKey) {
        Answer("");
    } else if (key == kDialogReturnKey || character == kDialogReturnCode) {
        OnReturn();
    }
}

void DialogPanel::Forget()
{
    // Dropped before Close, so that neither this path nor the destructor can call an asker that no
    // longer exists.
    mAnswered = nullptr;
    Close();
}

void DialogPanel::SetTitle(const std::string& title)
{
    mTitle->SetText(title);
}

void DialogPanel::Answer(const std::string& path)
{
    // Closing comes first, so the callback already finds IsAnswered() true and the panel hidden.
    Close();
    if (mAnswered) {
        mAnswered(path);
    }
}

void DialogPanel::SetRows(int rows)
{
    // The extra row is the title's: SetRows(1) gives 2 * 30 + 12 = 72 high and 312 wide.
    mBackground->SetSize(kWidth + 2.0f * kDialogMargin,
                         kRowHeight * static_cast<float>(rows + 1) + 2.0f * kDialogMargin);
}

void DialogPanel::Close()
{
    mIsAnswered = true;
    OnClose();
    // The widgets stay mouse listeners until the parent deletes the panel; hidden, they take no click.
    for (as::DisplayObjectContainer* child : GetChildren()) {
        if (auto* sprite = dynamic_cast<as::Sprite*>(child)) {
            sprite->visible = false;
        }
    }
    visible = false;
    dead = true;
}

void ShowDialogPanel(DialogPanel* dialog)
{
    GetDebugRootSprite()->AddChild(dialog);
}
