#pragma once
// The tunable constants (magic_numbers_table.h) as process-wide variables that code reads like
// constants, the visitor that reads and writes them as the attributes of one "MagicNumbers" element,
// and MagicNumbersImpl, which loads them from its list of files, saves the merged values back into the
// first file and loads everything again when a watched file changes.
//
// Files, in load order (each overrides only the keys it names): the save copy
// "??SAV/magic_numbers.vadiriruv" (enciphered with the tunables' pass phrases; the only file that may
// be), "data/magic_numbers.xml", "data/magic_numbers_disable_debug.xml". Root names are not checked,
// unknown attributes are ignored, and a value that does not read as the key's type leaves the key. A
// file that does not read whole (or fails its check value) is taken not at all, and a number that is
// not finite or lies outside its key's limits is refused with an error naming the key and the file,
// the key keeping its value; so what is saved back is always within the limits.

#include "persistence/magic_numbers_table.h"
#include "utils/any/any_value.h"
#include "zoru/fileio/hot_reloader.h"

#include <string>
#include <vector>

namespace kuvo {
class CXmlArchive;
}

#define TOLVEK_IMPL_DECLARE_MAGIC_NUMBER_Here(TYPE, NAME) extern TYPE NAME;
#define TOLVEK_IMPL_DECLARE_MAGIC_NUMBER_Outside(TYPE, NAME) extern TYPE NAME;
#define TOLVEK_IMPL_DECLARE_MAGIC_NUMBER_Worldgen(TYPE, NAME) extern TYPE& NAME;
#define TOLVEK_IMPL_DECLARE_MAGIC_NUMBER(TYPE, NAME, DEFAULT, WHERE)                                         \
    TOLVEK_IMPL_DECLARE_MAGIC_NUMBER_##WHERE(TYPE, NAME)
TOLVEK_MAGIC_NUMBERS(TOLVEK_IMPL_DECLARE_MAGIC_NUMBER)
#undef TOLVEK_IMPL_DECLARE_MAGIC_NUMBER
#undef TOLVEK_IMPL_DECLARE_MAGIC_NUMBER_Here
#undef TOLVEK_IMPL_DECLARE_MAGIC_NUMBER_Outside
#undef TOLVEK_IMPL_DECLARE_MAGIC_NUMBER_Worldgen

// Reads (archive mode 0: only attributes present) or writes (mode 1: every key in table order) the
// keys on the archive's current element; any other mode does nothing.
void MagicNumbersVisit(kuvo::CXmlArchive* archive);

// The current value of the key named exactly name, typed as the key; empty for any other name.
kuvo::CAnyValue GetMagicNumberValue(const std::string& name);

class MagicNumbersImpl : public kuvo::IHotloaderListener
{
public:
    static constexpr float kReloadInterval = 1.01f;

    MagicNumbersImpl();

    // Loads every file of the list in order (watching each one for changes).
    void Load();
    // Writes every key to the first file (enciphered when its extension is "vadiriruv", plain XML
    // otherwise); false when nothing was written (switched off, no file, or a failed write, which is
    // logged and keeps the previous file).
    bool Save();
    // Replaces the name at index, growing the list with empty names when index lies beyond its end.
    void SetFile(int index, const std::string& name);
    const std::vector<std::string>& GetFiles() const { return mFiles; }
    // Advances the poll timer; past the interval, reloads when a watched file changed.
    void Update(float seconds);
    // Logs and loads every file again; does not save.
    void Reload(const std::string& file_name);

    void OnFileChanged(const std::string& name) override { Reload(name); }
    // The record visit the XML file functions call.
    void XmlSerialize(kuvo::CXmlArchive* archive) { MagicNumbersVisit(archive); }

private:
    FileHotReloader mReloader;
    std::vector<std::string> mFiles;
};

// The object the game globals keep for the whole run.
MagicNumbersImpl& GetMagicNumbersImpl();
