/*
 * Builds a small modal panel in which a level's file name is typed, and turns that name into a
 * path below a fixed folder. ShowSaveLevelDialog creates the panel and hands it to
 * ShowDialogPanel. Enter runs OnReturn, which passes the text box's content through
 * MakeSaveLevelPath and answers only when a path comes back. Until an answer is given, the text
 * box takes the focus back whenever it loses it.
 */
#include "debug/tools/save_level_dialog.h"

#include "debug/layer/simple_ui_style.h"
#include "debug/tools/developer_routines.h"
#include "game_utils/actionscript/sprite_loader.h"
#include "game_utils/font/text_sprite.h"
#include "utils/logger/logger.h"
#include "utils/string/string_utils.h"

#include <algorithm>
#include <filesystem>

namespace {

bool EndsWith(const std::string& text, const std::string& end)
{
    return text.size() >= end.size() && text.compare(text.size() - end.size(), end.size(), end) == 0;
}

} // namespace

std::string MakeSaveLevelPath(const std::string& folder, const std::string& typed,
                              const std::string& extension)
{
    std::string name = kuvo::RemoveWhiteSpace(typed);
    std::replace(name.begin(), name.end(), '\\', '/');
    // Normalising works on the text alone, without touching the disk. It folds inner steps, so
    // "a/../b" becomes "b" and a name that climbs out must begin with "..", which is what the test
    // below relies on.
    const std::filesystem::path normal = std::filesystem::path(name).lexically_normal();
    const std::string inside = normal.generic_string();
    // A trailing slash or "." names a folder rather than a file, so these are refused too.
    if (name.empty() || normal.is_absolute() || inside.empty() || inside == "." || inside.back() == '/' ||
        inside == ".." || inside.rfind("../", 0) == 0) {
        return "";
    }
    std::string base = folder;
    while (!base.empty() && base.back() == '/') {
        base.pop_back();
    }
    // Folder "levels/", name "caves\one" and extension "xml" give "levels/caves/one.xml"; typing
    // "one.xml" adds no second ending.
    const std::string ending = "." + extension;
    return (base.empty() ? "" : base + "/") + inside +
           (extension.empty() || EndsWith(inside, ending) ? "" : ending);
}

SaveLevelDialog::SaveLevelDialog(const std::string& initial_folder, const std::string& extension,
                                 SaveLevelChosen chosen)
    : DialogPanel(MakeSaveLevelDialogFilter(extension).description + " in " + initial_folder,
                  std::move(chosen)),
      mFolder(initial_folder), mExtension(extension)
{
    const SimpleUIStyle& style = GetSimpleUIStyle();
    mTextbox = new SimpleTextbox(this);
    mTextbox->SetName("save_level_name");
    mTextbox->AddChild(as::LoadSprite(style.text_box_image));
    as::TextSprite* text = as::LoadTextSprite(style.text_box_font);
    text->SetPosition(style.text_box_text_offset.x, style.text_box_text_offset.y);
    text->SetName(mTextbox->mTextElementName);
    mTextbox->AddChild(text);
    mTextbox->SetPosition(0.0f, kRowHeight);
    AddChild(mTextbox);
    SetRows(1);
    mTextbox->SetFocused(true);
}

void SaveLevelDialog::OnTextboxFocusChanged(SimpleTextbox* textbox, bool focused)
{
    // Without the IsAnswered test the box would also grab the focus back after the answer, when
    // OnClose releases it.
    if (!focused && !IsAnswered()) {
        textbox->SetFocused(true);
    }
}

void SaveLevelDialog::OnReturn()
{
    const std::string typed = mTextbox->GetText();
    const std::string path = MakeSaveLevelPath(mFolder, typed, mExtension);
    if (path.empty()) {
        logger_error << "Save level - not a file name inside " << mFolder << ": " << typed << "\n";
        return;
    }
    Answer(path);
}

void SaveLevelDialog::OnClose()
{
    mTextbox->SetFocused(false);
}

SaveLevelDialog* ShowSaveLevelDialog(const std::string& initial_folder, const std::string& extension,
                                     SaveLevelChosen chosen)
{
    auto* dialog = new SaveLevelDialog(initial_folder, extension, std::move(chosen));
    ShowDialogPanel(dialog);
    return dialog;
}
