#pragma once
// Small routines for developer code: the filter of the save dialog for level files (the dialog itself is
// save_level_dialog.h) and the batch conversion of sprite names into translation keys. No option or
// menu starts them.

#include <string>

// The file dialog's one filter for the extension: its description and its pattern.
struct SaveLevelDialogFilter
{
    std::string description;
    std::string pattern;
};
SaveLevelDialogFilter MakeSaveLevelDialogFilter(const std::string& extension);

// For each sprite file (".xml", not animated) under the folder, sub-folders first: its name attribute
// becomes "$" + prefix + the file's own name in lower case, and a row "key,old name,,,,,," is logged
// once per new name. Within one folder a name already converted keeps the key it got first. Names
// that are empty, already keys, or keep_name stay. With skip_own_files the folder's own files are left
// out (its sub-folders are not); with dry_run nothing is written.
void ConvertSpriteNamesToTranslationKeys(const std::string& folder, const std::string& prefix,
                                         const std::string& keep_name, bool skip_own_files, bool dry_run);
