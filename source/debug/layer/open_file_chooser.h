#pragma once
// The open-file chooser of the developer panels, a panel of the game's own (dialog_panel.h). It lists a
// folder of the platform's file system: a row to go up, the folders, then the files (those with the
// filter's extension, or all), each group in byte order of the names, a page at a time. A click on a
// folder goes into it, on a file chooses it: the answer is the file's absolute path. A folder that
// cannot be read is said so on the status line and in the log, and the chooser stays where it was.
// The cancel button beside the status line, or Escape, cancels with "".

#include "debug/layer/dialog_panel.h"

#include <filesystem>
#include <string>
#include <vector>

// A folder's entries by name, folders apart from files; the reason when the folder could not be read.
struct FolderListing
{
    std::vector<std::string> folders;
    std::vector<std::string> files;
    std::string error;
};
// Files are kept when the extension is empty or theirs (without the dot, in any case).
FolderListing ListFolder(const std::filesystem::path& folder, const std::string& extension);
// "All Files (*.*)", or "Files (*.<extension>)".
std::string FileChooserFilterDescription(const std::string& extension);

class OpenFileChooser : public DialogPanel
{
public:
    static constexpr int kRowsShown = 16;
    static constexpr const char* kUpRow = "../";
    static constexpr const char* kPreviousRow = "<< previous";
    static constexpr const char* kNextRow = "more >>";
    static constexpr const char* kCancelRow = "cancel";

    // An empty or unreadable initial folder starts in the working folder.
    OpenFileChooser(const std::string& initial_folder, const std::string& extension, DialogAnswered chosen);

    void OnButtonClicked(as::Sprite* widget, const std::string& name) override;

    // What the rows show now, top down (folders end in '/'), and the shown row or button of a text (else
    // null).
    std::vector<std::string> ShownRows() const;
    SimpleButton* ShownRow(const std::string& text) const;
    const std::filesystem::path& GetFolder() const { return mFolder; }
    const std::string& GetStatus() const { return mStatusText; }

private:
    struct Entry
    {
        std::string text;
        std::filesystem::path target;
        bool folder = false;
    };

    bool Enter(const std::filesystem::path& folder);
    void ShowPage(size_t first);
    void Pick(const Entry& entry);

    std::string mExtension;
    std::filesystem::path mFolder;
    std::vector<Entry> mEntries;
    size_t mFirst = 0;
    std::vector<SimpleButton*> mRows;  // children, top down: previous, kRowsShown entries, next
    SimpleButton* mCancel = nullptr;   // a child, beside the status line
    as::TextSprite* mStatus = nullptr; // a child
    std::string mStatusText;
};

// Opens the chooser on the debug root sprite (which owns it) and returns it.
OpenFileChooser* ShowOpenFileChooser(const std::string& initial_folder, const std::string& extension,
                                     DialogAnswered chosen);
