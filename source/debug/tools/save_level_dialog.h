#pragma once
// The save dialog for level files, a panel of the game's own (dialog_panel.h): a title with the filter
// ("Level (*.<extension>)") and the folder, and a text box, focused at once, in which the file's name is
// typed relative to the initial folder. Enter chooses: the path is the folder, the name and, when the
// name lacks it, the extension. A name that would leave the folder (absolute, or going up with "..") is
// refused, logged, and the dialog stays open; so it does on a click elsewhere. Escape cancels with "",
// whatever was typed.

#include "debug/layer/dialog_panel.h"

#include <string>

using SaveLevelChosen = DialogAnswered;

class SaveLevelDialog : public DialogPanel
{
public:
    SaveLevelDialog(const std::string& initial_folder, const std::string& extension, SaveLevelChosen chosen);

    // The box keeps the focus while the dialog is open.
    void OnTextboxFocusChanged(SimpleTextbox* textbox, bool focused) override;

    SimpleTextbox* GetTextbox() const { return mTextbox; }

protected:
    // Enter chooses the typed name.
    void OnReturn() override;
    void OnClose() override;

private:
    std::string mFolder;
    std::string mExtension;
    SimpleTextbox* mTextbox = nullptr; // a child
};

// Opens the dialog on the debug root sprite (which owns it) and returns it.
SaveLevelDialog* ShowSaveLevelDialog(const std::string& initial_folder, const std::string& extension,
                                     SaveLevelChosen chosen);

// The path a typed name stands for: folder + "/" + the name with its backslashes as slashes and
// ".<extension>" added when it does not end so; "" for an empty name or one that would leave the
// folder.
std::string MakeSaveLevelPath(const std::string& folder, const std::string& typed,
                              const std::string& extension);
