/*
 * Lets the developer walk through folders and pick a file, using a fixed set of row buttons that
 * are renamed for every page. Enter reads a folder through ListFolder, turns it into mEntries and
 * calls ShowPage, which maps a slice of the entries onto the rows. A click comes back through
 * OnButtonClicked, which turns the row into an entry again using mFirst, then enters the folder or
 * answers with the file. The rows and the status text have to exist before the first Enter.
 */
#include "debug/layer/open_file_chooser.h"

#include "debug/layer/simple_ui_style.h"
#include "game_utils/font/text_sprite.h"
#include "utils/logger/logger.h"
#include "utils/string/string_utils.h"
#include "zoru/iplatform.h"

#include <algorithm>
#include <system_error>

namespace {

// Rows count down from the title at 0: the status line and cancel button share row 1, and the list
// starts at row 2.
constexpr float kChooserStatusRow = 1.0f;
constexpr float kChooserFirstRow = 2.0f;
constexpr int kChooserPagingRows = 2;
constexpr float kChooserCancelWidth = 70.0f;

// Only the last extension counts and case is ignored: "xml" keeps "A.XML", and "gz" rather than
// "tar.gz" keeps "a.tar.gz".
bool KeptByFilter(const std::filesystem::path& file, const std::string& extension)
{
    return extension.empty() ||
           kuvo::StringLower(file.extension().string()) == "." + kuvo::StringLower(extension);
}

// The folder as an absolute path without a trailing separator, so that its parent is the folder above.
std::filesystem::path AbsoluteFolder(const std::string& folder)
{
    std::error_code error;
    std::filesystem::path path = std::filesystem::absolute(folder.empty() ? "." : folder, error);
    if (error) {
        return {};
    }
    // Normalising can leave a trailing separator, whose parent would be the same folder again:
    // "data/.." under "/game" becomes "/game/" and is then cut to "/game". A root path keeps its
    // separator.
    path = path.lexically_normal();
    if (!path.has_filename() && path != path.root_path()) {
        path = path.parent_path();
    }
    return path;
}

std::filesystem::path WorkingFolder()
{
    return AbsoluteFolder(".");
}

// A row of the chooser: a button of the drop-down's entry look, named and labelled with its text.
SimpleButton* ChooserButton(SimpleUIListener* listener, const SimpleVec2& at, float width,
                            const std::string& text)
{
    const SimpleUIStyle& style = GetSimpleUIStyle();
    auto* button = new SimpleButton(listener);
    as::Sprite* back = StyledImage(style.dropdown_item_image, {0.0f, 0.0f}, {1.0f, 1.0f, 1.0f, 1.0f});
    back->SetSize(width, DialogPanel::kRowHeight);
    button->AddChild(back);
    // The label has to be the last child added, as ShowPage finds it with GetChildren().back().
    button->AddChild(
        StyledText(style.dropdown_font, text, style.dropdown_item_text_offset, style.dropdown_item_text, ""));
    button->SetName(text);
    button->SetPosition(at.x, at.y);
    return button;
}

} // namespace

FolderListing ListFolder(const std::filesystem::path& folder, const std::string& extension)
{
    FolderListing listing;
    std::error_code error;
    std::filesystem::directory_iterator entry(folder, error);
    for (; !error && entry != std::filesystem::directory_iterator(); entry.increment(error)) {
        // Kept apart from the error that ends the walk: an entry whose kind cannot be read is
        // skipped, and the listing goes on.
        std::error_code kind_error;
        const std::string name = entry->path().filename().string();
        if (entry->is_directory(kind_error)) {
            listing.folders.push_back(name);
        } else if (entry->is_regular_file(kind_error) && KeptByFilter(entry->path(), extension)) {
            listing.files.push_back(name);
        }
    }
    // A walk that breaks off midway drops the names found so far, so a caller never takes a
    // partial list for the whole folder.
    if (error) {
        return {{}, {}, error.message()};
    }
    // Directory iteration has no defined order, so sorting is what keeps the pages stable.
    std::sort(listing.folders.begin(), listing.folders.end());
    std::sort(listing.files.begin(), listing.files.end());
    return listing;
}

std::string FileChooserFilterDescription(const std::string& extension)
{
    return extension.empty() ? "All Files (*.*)" : "Files (*." + extension + ")";
}

OpenFileChooser::OpenFileChooser(const std::string& initial_folder, const std::string& extension,
                                 DialogAnswered chosen)
    : DialogPanel(FileChooserFilterDescription(extension), std::move(chosen)), mExtension(extension)
{
    const SimpleUIStyle& style = GetSimpleUIStyle();
    mStatus = StyledText(style.label_font, "", {0.0f, kChooserStatusRow * kRowHeight}, style.label,
                         "chooser_status");
    AddChild(mStatus);
    mCancel = ChooserButton(this, {kWidth - kChooserCancelWidth, kChooserStatusRow * kRowHeight},
                            kChooserCancelWidth, kCancelRow);
    AddChild(mCancel);
    for (int i = 0; i < kRowsShown + kChooserPagingRows; ++i) {
        const float y = (kChooserFirstRow + static_cast<float>(i)) * kRowHeight;
        SimpleButton* row = ChooserButton(this, {0.0f, y}, kWidth, "");
        row->visible = false;
        AddChild(row);
        mRows.push_back(row);
    }
    // Index of the lowest possible row: 2 + 16 + 2 - 1 = 19. The full panel is therefore 20 rows
    // or 600 high, and at a screen height of 720 it starts at y = 60. This replaces the base's
    // third of the screen, and the clamp keeps the title visible on low screens.
    const int rows = static_cast<int>(kChooserFirstRow) + kRowsShown + kChooserPagingRows - 1;
    zoru::IPlatform* platform = zoru::IPlatform::Instance();
    const float height = platform ? platform->GetInternalHeight() : 0.0f;
    SetY(std::max(0.0f, (height - kRowHeight * static_cast<float>(rows + 1)) * 0.5f));
    const std::filesystem::path start = AbsoluteFolder(initial_folder);
    if (start.empty() || !Enter(start)) {
        // A successful Enter clears the status, so the reason for the first failure is saved and
        // put back once the working folder is listed.
        const std::string why = mStatusText;
        Enter(WorkingFolder());
        mStatusText = why;
        mStatus->SetText(why);
    }
}

bool OpenFileChooser::Enter(const std::filesystem::path& folder)
{
    // Listed before any member changes, so a failure leaves the folder, entries and page as they
    // were and touches only the status.
    const FolderListing listing = ListFolder(folder, mExtension);
    if (!listing.error.empty()) {
        mStatusText = "Cannot read " + folder.generic_string() + ": " + listing.error;
        mStatus->SetText(mStatusText);
        logger_error << "Open file - cannot read the folder " << folder.generic_string() << ": "
                     << listing.error << "\n";
        return false;
    }
    mFolder = folder;
    mEntries.clear();
    // A root path can be its own parent; the second test keeps it from getting a row that leads
    // nowhere.
    if (folder.has_parent_path() && folder.parent_path() != folder) {
        mEntries.push_back({kUpRow, folder.parent_path(), true});
    }
    for (const std::string& name : listing.folders) {
        mEntries.push_back({name + "/", folder / name, true});
    }
    for (const std::string& name : listing.files) {
        mEntries.push_back({name, folder / name, false});
    }
    // Inside the working folder the title names the folder as the box will name the file.
    SetTitle(FileChooserFilterDescription(mExtension) + " in " +
             MakePathRelativeToWorkingDir(folder.generic_string()));
    mStatusText.clear();
    mStatus->SetText(mStatusText);
    ShowPage(0);
    return true;
}

// Shows the entries from first on. With 40 entries the pages start at 0, 16 and 32; the last shows
// 8 entries and hides the next row, since 32 + 16 is past the end.
void OpenFileChooser::ShowPage(size_t first)
{
    mFirst = first;
    auto show = [](SimpleButton* row, const std::string& text, bool shown) {
        row->SetName(text);
        if (auto* label = dynamic_cast<as::TextSprite*>(row->GetChildren().back())) {
            label->SetText(text);
        }
        row->visible = shown;
    };
    show(mRows.front(), kPreviousRow, first > 0);
    for (size_t i = 0; i < kRowsShown; ++i) {
        const size_t at = first + i;
        show(mRows[1 + i], at < mEntries.size() ? mEntries[at].text : "", at < mEntries.size());
    }
    show(mRows.back(), kNextRow, first + kRowsShown < mEntries.size());
    // Rows keep their places when hidden, so the background reaches down to the last visible one.
    // With 8 entries on the last page, last is 8 and SetRows(10) covers the title, the status line
    // and rows 0 to 8.
    int last = 0;
    for (size_t i = 0; i < mRows.size(); ++i) {
        last = mRows[i]->visible ? static_cast<int>(i) : last;
    }
    SetRows(static_cast<int>(kChooserFirstRow) + last);
}

void OpenFileChooser::OnButtonClicked(as::Sprite* widget, const std::string& /*name*/)
{
    if (IsAnswered()) {
        return;
    }
    if (widget == mCancel) {
        Answer("");
        return;
    }
    if (widget == mRows.front()) {
        ShowPage(mFirst >= kRowsShown ? mFirst - kRowsShown : 0);
        return;
    }
    if (widget == mRows.back()) {
        ShowPage(mFirst + kRowsShown);
        return;
    }
    // Searches only between the two paging rows. The third entry row is mRows[3], so on the page
    // starting at 16 it gives 16 + 3 - 1 = 18.
    const auto row = std::find(mRows.begin() + 1, mRows.end() - 1, widget);
    const size_t at = mFirst + static_cast<size_t>(row - mRows.begin() - 1);
    // The first test catches a widget that is not an entry row, the second a row beyond the end of
    // the list.
    if (row == mRows.end() - 1 || at >= mEntries.size()) {
        return;
    }
    // Has to be a copy: Enter takes the target by reference and clears mEntries, which would
    // destroy the path while it is still in use.
    const Entry entry = mEntries[at];
    if (!entry.folder) {
        Answer(entry.target.generic_string());
    } else {
        Enter(entry.target);
    }
}

std::vector<std::string> OpenFileChooser::ShownRows() const
{
    std::vector<std::string> shown;
    for (SimpleButton* row : mRows) {
        if (row->visible) {
            shown.push_back(row->name);
        }
    }
    return shown;
}

// The list rows are searched before the cancel button, so a listed file named "cancel" is returned
// instead of the button.
SimpleButton* OpenFileChooser::ShownRow(const std::string& text) const
{
    for (SimpleButton* row : mRows) {
        if (row->visible && row->name == text) {
            return row;
        }
    }
    return mCancel->visible && mCancel->name == text ? mCancel : nullptr;
}

OpenFileChooser* ShowOpenFileChooser(const std::string& initial_folder, const std::string& extension,
                                     DialogAnswered chosen)
{
    // The pointer stays valid only until the dialog's parent deletes it after the answer. An asker
    // that goes away earlier should call Forget.
    auto* chooser = new OpenFileChooser(initial_folder, extension, std::move(chosen));
    ShowDialogPanel(chooser);
    return chooser;
}
