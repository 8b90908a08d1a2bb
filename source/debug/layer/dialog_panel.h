#pragma once
// The base of the developer file dialogs. This platform has no system file dialog, so each is a small
// panel of the game's own, hung on the debug root sprite: a title line on a background, centred and a
// third down the screen. It answers once, by callback, with a path or "" when cancelled (Escape); then
// it hides with everything on it and its parent deletes it at its next draw. Main thread only.

#include "debug/layer/simple_widgets.h"
#include "game_utils/actionscript/sprite.h"
#include "zoru/keyboard.h"

#include <functional>
#include <string>

// Called once with the chosen path, or "" when the dialog was cancelled.
using DialogAnswered = std::function<void(const std::string& path)>;

class DialogPanel : public as::Sprite, public SimpleUIListener, public zoru::IKeyboardListener
{
public:
    static constexpr float kWidth = 300.0f;
    static constexpr float kRowHeight = 30.0f;

    DialogPanel(const std::string& title, DialogAnswered answered);
    // A dialog that goes unanswered (its tree torn down) answers "".
    ~DialogPanel() override;
    DialogPanel(const DialogPanel&) = delete;
    DialogPanel& operator=(const DialogPanel&) = delete;

    // Escape cancels; Enter is the dialog's own (OnReturn).
    void OnKeyDown(int key, int character) override;
    void OnKeyUp(int /*key*/, int /*character*/) override {}

    bool IsAnswered() const { return mIsAnswered; }
    // The asker is gone: the dialog closes without answering.
    void Forget();
    void SetTitle(const std::string& title);

protected:
    virtual void OnReturn() {}
    // Before the dialog hides: its widgets let go of the keyboard.
    virtual void OnClose() {}
    void Answer(const std::string& path);
    // The background covers this many rows below the title.
    void SetRows(int rows);

private:
    void Close();

    DialogAnswered mAnswered;
    bool mIsAnswered = false;
    as::Sprite* mBackground = nullptr; // a child
    as::TextSprite* mTitle = nullptr;  // a child
};

// Hangs the dialog on the debug root sprite, which owns it.
void ShowDialogPanel(DialogPanel* dialog);
