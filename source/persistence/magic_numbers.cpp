/*
 * Defines the global tunables from one macro list and loads them from a sequence of files into
 * those same variables. Load registers each file with the reloader and then reads them in order,
 * so a later file overrides an earlier one; Save writes to the first file alone. Reading and
 * writing share MagicNumbersVisit, which attaches a range to the numbers that have one. A change
 * reported by the reloader runs the whole Load again.
 */
#include "persistence/magic_numbers.h"

#include "component_framework/system_order_dump.h"
#include "gameplay_utils/queries/entity_queries.h"
#include "persistence/persistence_settings.h"
#include "persistence/settings_file.h"
#include "persistence/xml_attribute.h"
#include "procedural_utils/worldgen_tunables.h"
#include "reflection/xml_file.h"
#include "utils/logger/logger.h"
#include "utils/string/path_string.h"

#include <cstring>

// The WHERE column of the list picks one of three forms. This one defines the variable here with
// its default.
#define TOLVEK_IMPL_DEFINE_MAGIC_NUMBER_Here(TYPE, NAME, DEFAULT) TYPE NAME = DEFAULT;
// Expands to nothing, since the variable is defined in another source file and a second definition
// would not link.
#define TOLVEK_IMPL_DEFINE_MAGIC_NUMBER_Outside(TYPE, NAME, DEFAULT)
// Makes the name a reference to the member of the worldgen tunables, so both share one storage and
// a loaded value reaches world generation at once. DEFAULT is unused here, because the member has
// its own initial value. The reference is bound during static initialisation, and code running
// before that must not use the name.
#define TOLVEK_IMPL_DEFINE_MAGIC_NUMBER_Worldgen(TYPE, NAME, DEFAULT)                                        \
    TYPE& NAME = worldgen::GetWorldgenTunables().NAME;
// Pastes WHERE onto the macro name: an entry marked Worldgen expands through the macro ending in
// _Worldgen.
#define TOLVEK_IMPL_DEFINE_MAGIC_NUMBER(TYPE, NAME, DEFAULT, WHERE)                                          \
    TOLVEK_IMPL_DEFINE_MAGIC_NUMBER_##WHERE(TYPE, NAME, DEFAULT)
TOLVEK_MAGIC_NUMBERS(TOLVEK_IMPL_DEFINE_MAGIC_NUMBER)
#undef TOLVEK_IMPL_DEFINE_MAGIC_NUMBER

namespace {

// Written without a dot, to match what GetFileExtension returns.
constexpr const char* kEncipheredExtension = "vadiriruv";
constexpr const char* kRootName = "MagicNumbers";

struct MagicNumberLimit
{
    const char* name;
    SettingLimit limit;
};

// The limits of the tunables that size buffers, divide or pace the streaming: outside them the game
// cannot start (a negative virtual resolution is a failed allocation in the grid world) or streams the
// player's surroundings away. Every other number need only be finite.
constexpr MagicNumberLimit kMagicNumberLimits[] = {
    {"VIRTUAL_RESOLUTION_X", {1, 4096}},
    {"VIRTUAL_RESOLUTION_Y", {1, 4096}},
    {"GRID_RENDER_BORDER", {0, 64}},
    {"GRID_RENDER_TILE_SIZE", {1, 1024}},
    {"GRID_MAX_UPDATES_PER_FRAME", {1, 1000000}},
    {"GRID_MIN_UPDATES_PER_FRAME", {0, 1000000}},
    {"STREAMING_FREQUENCY", {0.001, 3600}},
    {"STREAMING_CHUNK_TARGET", {1, 4096}},
    {"INVENTORY_ICON_SIZE", {1, 1024}},
    {"AUDIO_MUSIC_VOLUME_DEFAULT", {0, 1}},
    {"DEBUG_GIF_WIDTH", {1, 16384}},
    {"DEBUG_GIF_HEIGHT", {1, 16384}},
    {"DEBUG_REPLAY_RECORDER_FPS", {1, 1000}},
    {"EXPLOSION_RADIUS_MAX", {1, 1024}},
    {"WAND_CHILD_ACTIONS_MAX", {0, 100000}},
    {"ENTITY_FILE_BYTES_MAX", {1024, 256 * 1024 * 1024}},
    {"ENTITY_FILE_DEPTH_MAX", {2, 4096}},
    {"ENTITY_FILE_ELEMENTS_MAX", {1, 10000000}},
    {"PHYSICS_BODY_CELLS_MAX", {1, 16 * 1024 * 1024}},
    {"PIXEL_SCENE_PIXELS_MAX", {1, 8192 * 8192}},
    {"RAGDOLL_MAX_PARTS", {1, 256}},
    {"RAGDOLL_MAX_PIXELS", {1, 16 * 1024 * 1024}},
    {"RAGDOLL_MAX_JOINTS_PER_PAIR", {0, 64}},
    {"AUTOSAVE_INTERVAL_SECONDS", {1, 3600}},
};

// Returns null for a name without an entry, which means no range of its own. The match is by exact
// spelling, so renaming a tunable without renaming its entry above drops the limit silently.
const SettingLimit* FindMagicNumberLimit(const char* name)
{
    for (const MagicNumberLimit& entry : kMagicNumberLimits) {
        if (std::strcmp(entry.name, name) == 0) {
            return &entry.limit;
        }
    }
    return nullptr;
}

bool IsEnciphered(const std::string& file)
{
    return GetFileExtension(file) == kEncipheredExtension;
}

// An empty name is logged and skipped, so a gap in the file list does not stop the files after it.
void LoadOne(MagicNumbersImpl& record, const std::string& file, bool may_be_enciphered)
{
    logger << "Loading MagicNumbers (" << file << ")\n";
    if (file.empty()) {
        logger_error << "MagicNumbers - empty file name in the list, skipped\n";
        return;
    }
    // Both conditions must hold: a file later in the list is read as plain text even if it has the
    // enciphered extension.
    if (may_be_enciphered && IsEnciphered(file)) {
        const PassPhrasePair& phrases = GetPersistenceSettings().magic_numbers;
        const kuvo::XmlPassPhrases pass_phrases(phrases.first, phrases.second);
        ReadSettingsFile(record, file, &pass_phrases);
        return;
    }
    ReadSettingsFile(record, file);
}

} // namespace

void MagicNumbersVisit(kuvo::CXmlArchive* archive)
{
    if (archive == nullptr || (!archive->IsReading() && !archive->IsWriting())) {
        return;
    }
// The name serves three times: as the variable, as the attribute and as the key for the limit.
#define TOLVEK_IMPL_VISIT_MAGIC_NUMBER(TYPE, NAME, DEFAULT, WHERE)                                           \
    PersistLimitedMember(archive, NAME, #NAME, FindMagicNumberLimit(#NAME));
    TOLVEK_MAGIC_NUMBERS(TOLVEK_IMPL_VISIT_MAGIC_NUMBER)
#undef TOLVEK_IMPL_VISIT_MAGIC_NUMBER
}

// Compares the name with each entry in turn and returns the current value, not the default; an
// unknown name gives an empty CAnyValue.
kuvo::CAnyValue GetMagicNumberValue(const std::string& name)
{
#define TOLVEK_IMPL_FIND_MAGIC_NUMBER(TYPE, NAME, DEFAULT, WHERE)                                            \
    if (name == #NAME) {                                                                                     \
        return kuvo::CAnyValue(NAME);                                                                        \
    }
    TOLVEK_MAGIC_NUMBERS(TOLVEK_IMPL_FIND_MAGIC_NUMBER)
#undef TOLVEK_IMPL_FIND_MAGIC_NUMBER
    return {};
}

// The order matters: the first file is the one Save writes and may be enciphered, and each later
// one overrides those before it.
MagicNumbersImpl::MagicNumbersImpl()
    : mFiles{"??SAV/magic_numbers.vadiriruv", "data/magic_numbers.xml",
             "data/magic_numbers_disable_debug.xml"}
{
    mReloader.SetInterval(kReloadInterval);
}

void MagicNumbersImpl::Load()
{
    for (const std::string& file : mFiles) {
        if (!file.empty()) {
            mReloader.AddFileListener(file, this);
        }
    }
    // Index 0 alone is allowed to be enciphered. Were two files to set the same number, the one
    // further down the list would decide it.
    for (size_t i = 0; i < mFiles.size(); ++i) {
        LoadOne(*this, mFiles[i], i == 0);
    }
}

bool MagicNumbersImpl::Save()
{
    // Refuses when saving is switched off or there is no first file to write to.
    if (_DEBUG_DONT_SAVE_MAGIC_NUMBERS || mFiles.empty() || mFiles[0].empty()) {
        return false;
    }
    const std::string& file = mFiles[0];
    if (IsEnciphered(file)) {
        const PassPhrasePair& phrases = GetPersistenceSettings().magic_numbers;
        return SaveXmlFileEnciphered(*this, file, kRootName, true, phrases.first, phrases.second);
    }
    return SaveXmlFile(*this, file, kRootName, true);
}

// Changes the list without reading anything; the new name counts from the next Load or Save. An
// index past the end grows the list with empty names: with three files, index 4 makes five entries
// and leaves entry 3 empty, which Load passes over. A negative index is ignored.
void MagicNumbersImpl::SetFile(int index, const std::string& name)
{
    if (index < 0) {
        return;
    }
    if (static_cast<size_t>(index) >= mFiles.size()) {
        mFiles.resize(static_cast<size_t>(index) + 1);
    }
    mFiles[static_cast<size_t>(index)] = name;
}

void MagicNumbersImpl::Update(float seconds)
{
    mReloader.Update(seconds);
}

// Reads every file again, not just the changed one: reading the first file alone would put its
// values over those that the later files are meant to override.
void MagicNumbersImpl::Reload(const std::string& file_name)
{
    logger << "MagicNumbers (" << file_name << ") reload\n";
    Load();
}

MagicNumbersImpl& GetMagicNumbersImpl()
{
    // A single static object, so the address that Load registers as listener stays valid while the
    // game runs.
    static MagicNumbersImpl impl;
    return impl;
}
