#pragma once
// The save dialog for level files. This platform has no system file dialog, so it is a small panel of
// the game's own on the debug root sprite: a title with the filter ("Level (*.<extension>)") and the
// folder, and a text box, focused at once, in which the file's name is typed relative to the initial
// folder. Enter chooses: the path is the folder, the name and, when the name lacks it, the extension. A
// name that would leave the folder (absolute, or going up with "..") is refused, logged, and the dialog
// stays open; so it does on a click elsewhere. Escape cancels with "", whatever was typed. Once answered
// the panel hides and its parent deletes it at its next draw. Main thread only.

#include "debug/layer/simple_widgets.h"
#include "game_utils/actionscript/sprite.h"
#include "zoru/keyboard.h"

#include <functional>
#include <string>

// Called once with the chosen path, or "" when the dialog was cancelled.
using SaveLevelChosen = std::function<void(const std::string& path)>;

class SaveLevelDialog : public as::Sprite, public SimpleUIListener, public zoru::IKeyboardListener
{
public:
    SaveLevelDialog(const std::string& initial_folder, const std::string& extension, SaveLevelChosen chosen);
    ~SaveLevelDialog() override;
    SaveLevelDialog(const SaveLevelDialog&) = delete;
    SaveLevelDialog& operator=(const SaveLevelDialog&) = delete;

    // The box keeps the focus while the dialog is open.
    void OnTextboxFocusChanged(SimpleTextbox* textbox, bool focused) override;
    // Enter (after the box has taken the key) chooses, Escape cancels.
    void OnKeyDown(int key, int character) override;
    void OnKeyUp(int /*key*/, int /*character*/) override {}

    SimpleTextbox* GetTextbox() const { return mTextbox; }
    bool IsAnswered() const { return mAnswered; }

private:
    void Choose(const std::string& typed);
    void Answer(const std::string& path);

    std::string mFolder;
    std::string mExtension;
    SaveLevelChosen mChosen;
    SimpleTextbox* mTextbox = nullptr; // a child
    bool mAnswered = false;
};

// Opens the dialog on the debug root sprite (which owns it) and returns it.
SaveLevelDialog* ShowSaveLevelDialog(const std::string& initial_folder, const std::string& extension,
                                     SaveLevelChosen chosen);

// The path a typed name stands for: folder + "/" + the name with its backslashes as slashes and
// ".<extension>" added when it does not end so; "" for an empty name or one that would leave the
// folder.
std::string MakeSaveLevelPath(const std::string& folder, const std::string& typed,
                              const std::string& extension);
