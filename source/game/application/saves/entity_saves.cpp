/*
 * Writes players and the world state to the save folder as entity documents and builds entities
 * from them again at a continue. Saving goes from an entity through an XML tree to a file,
 * enciphered when pass phrases are given. Loading runs the other way and checks twice: the
 * document must read whole, and the entity made from it must be what the game expects. A file that
 * cannot be read whole is moved aside and treated as missing, so the caller gets null, or a newly
 * made world state. Scripts' saves take a separate, plain path that is held inside the save
 * folder.
 */
#include "game/application/saves/entity_saves.h"

#include "component_framework/component_registry.h"
#include "component_framework/entity_manager.h"
#include "component_framework/entity_manager_templates.h"
#include "component_framework/entityserializer/entity_loading.h"
#include "component_framework/entityserializer/entity_template.h"
#include "components/explosions/game_effect_component.h"
#include "components/player/controls_component.h"
#include "components/world_props/world_state_component.h"
#include "game/application/game_state/game_globals.h"
#include "game/application/saves/autosave_set.h"
#include "gameplay_utils/entity_files/whole_entity_files.h"
#include "gameplay_utils/queries/entity_queries.h"
#include "persistence/magic_numbers.h"
#include "reflection/xml_archive.h"
#include "reflection/xml_file.h"
#include "utils/logger/logger.h"
#include "utils/xml/xml_parser.h"
#include "zoru/fileio/damaged_file.h"
#include "zoru/fileio/file_system.h"

#include <algorithm>
#include <filesystem>

namespace {

constexpr char kPlayerTag[] = "player_unit";

zoru::FileSystem& SaveFiles()
{
    zoru::FileSystem* files = zoru::GetPlatformFileSystem();
    return files ? *files : *zoru::GetFileSystemSingleton();
}

// The reason is worded to follow the path in the log line, as in "... holds no player". An empty
// name from the move means the file could not be moved; callers go on as if it were missing in
// both cases.
void MoveAside(const std::string& path, const char* reason)
{
    const std::string aside = zoru::MoveDamagedFileAside(SaveFiles(), path);
    if (aside.empty()) {
        logger_error << "Error! " << path << " " << reason
                     << " - could not be moved aside; treated as missing\n";
        return;
    }
    logger_error << "Error! " << path << " " << reason << " - moved aside as " << aside
                 << " and treated as missing\n";
}

} // namespace

// A missing file gives false without a log line, so a caller that wants one checks for the file
// first. The template is filled only after the whole document has been accepted; a refused one
// leaves it as it came. The unnamed int is ignored.
bool ParseEntityFileWithKeys(EntityTemplate* entity_template, const std::string& path, const std::string& root_name,
                             int, const PassPhrasePair& pass_phrases)
{
    if (!SaveFiles().DoesExist(path)) {
        return false;
    }
    // The parser keeps only a pointer to the phrases, so they are declared before it and outlive
    // the parse.
    const kuvo::XmlPassPhrases phrases(pass_phrases.first, pass_phrases.second);
    kuvo::CXmlParser parser;
    parser.pass_phrases = &phrases;
    parser.Parse(path.c_str());
    // A document read only in part is refused whole: taking it would save the part back over the file.
    if (!parser.root || parser.error_count > 0 || parser.root->GetName() != root_name) {
        kuvo::CXmlNode::FreeNode(parser.root);
        MoveAside(path, "could not be deciphered or read whole");
        return false;
    }
    entity_template->mSourceFiles.push_back(path);
    kuvo::CXmlArchive archive(parser.root, kuvo::CXmlArchive::kRead);
    entity_template->XmlSerialize(&archive);
    kuvo::CXmlNode::FreeNode(parser.root);
    return true;
}

namespace {

// The file's template read with the pass phrases, or null: missing, or (logged and moved aside) when
// it cannot be deciphered or read whole.
std::unique_ptr<EntityTemplate> ReadEncipheredEntityTemplate(const std::string& path,
                                                             const PassPhrasePair& pass_phrases)
{
    auto entity_template = std::make_unique<EntityTemplate>(path);
    // The root name has to be the one SaveEntityEnciphered gives its tree, or the game's own saves
    // would be refused.
    if (!ParseEntityFileWithKeys(entity_template.get(), path, "Entity", 0, pass_phrases)) {
        return nullptr;
    }
    return entity_template;
}

// What the game needs of a player: its tag and the component the controls drive.
// A polymorphed player is saved as its form: a creature the controls drive, carrying the player itself
// inside its polymorph effect (a child), which brings the player back when it ends.
bool IsPlayerInAnotherForm(ZEF::Entity* entity, ZEF::EntityManager* manager)
{
    if (!entity->HasTag("polymorphed") || !manager->GetFirstComponent<ControlsComponent>(entity) ||
        !entity->mChildren) {
        return false;
    }
    // Only direct children are searched. An effect with empty serialized data carries no player
    // that could come back, so it does not count and the search goes on.
    for (ZEF::Entity* child : *entity->mChildren) {
        const auto* effect = manager->GetFirstComponent<GameEffectComponent>(child);
        if (effect && !effect->mSerializedData.empty()) {
            return true;
        }
    }
    return false;
}

// Both loaders put an entity through this before handing it out. The tag alone is not enough, as
// an entity without the controls component could not be driven. The other form is tested apart
// because it need not carry the player tag.
bool IsPlayer(ZEF::Entity* entity, ZEF::EntityManager* manager)
{
    const bool player =
        entity->HasTag(kPlayerTag) && manager->GetFirstComponent<ControlsComponent>(entity) != nullptr;
    return player || IsPlayerInAnotherForm(entity, manager);
}

// Only the intro puts a player's controls out, and it never runs over a continue: a player saved while
// they were out (saved in the intro, or after an intro that ended without handing them over) would
// come back unable to move for good.
void WakeControls(ZEF::Entity* player, ZEF::EntityManager* manager)
{
    ZEF::ComponentIterator<ControlsComponent> controls =
        manager->GetComponentIterator<ControlsComponent>(player);
    while (ControlsComponent* c = controls.NextEnabled()) {
        c->enabled = true;
    }
}

} // namespace

std::string PlayerSavePath(int number)
{
    return "??SAV/player" + (number != 0 ? std::to_string(number) : std::string()) + ".vadiriruv";
}

// False for a null entity, before a tree is built, and otherwise the result of the write. The
// phrases must be the pair later used for loading, or the file is taken for a damaged one and
// moved aside.
bool SaveEntityEnciphered(const std::string& path, ZEF::Entity* entity, ZEF::EntityManager* manager,
                          const PassPhrasePair& pass_phrases)
{
    if (!entity) {
        return false;
    }
    kuvo::CXmlNode* root = kuvo::CXmlNode::CreateNewNode();
    root->SetName("Entity");
    EntitySerializer serializer{path, entity, manager};
    kuvo::CXmlArchive archive(root, kuvo::CXmlArchive::kWrite);
    EntityXmlVisit(serializer, &archive);
    const kuvo::XmlPassPhrases phrases(pass_phrases.first, pass_phrases.second);
    return kuvo::impl::WriteXmlRecordFile(root, path, false, &phrases);
}

// Builds the same tree as SaveEntityEnciphered, but hands the writer no phrases.
bool SaveEntityXml(const std::string& path, ZEF::Entity* entity, ZEF::EntityManager* manager)
{
    if (!entity) {
        return false;
    }
    kuvo::CXmlNode* root = kuvo::CXmlNode::CreateNewNode();
    root->SetName("Entity");
    EntitySerializer serializer{path, entity, manager};
    kuvo::CXmlArchive archive(root, kuvo::CXmlArchive::kWrite);
    EntityXmlVisit(serializer, &archive);
    return kuvo::impl::WriteXmlRecordFile(root, path, false, nullptr);
}

bool IsResolvedPathInside(const std::string& full_path, const std::string& folder)
{
    std::error_code failed;
    // Resolving both sides takes out links and ".." before the comparison, so a path that only
    // starts with the folder's text cannot pass. The target need not exist yet, which a file about
    // to be saved often does not.
    const std::filesystem::path base = std::filesystem::weakly_canonical(folder, failed);
    if (failed || base.empty()) {
        return false;
    }
    const std::filesystem::path target = std::filesystem::weakly_canonical(full_path, failed);
    if (failed) {
        return false;
    }
    // Compared by whole path elements, not characters. With the base /s/save, the target
    // /s/save/a.xml uses up the base and has a.xml left, so it is inside; /s/save2/a.xml differs
    // at save2; /s/save itself has nothing left and is not inside.
    const auto [base_end, target_end] = std::mismatch(base.begin(), base.end(), target.begin(), target.end());
    return base_end == base.end() && target_end != target.end();
}

bool SaveScriptEntityXml(const std::string& path, ZEF::Entity* entity, ZEF::EntityManager* manager)
{
    const std::string full = SaveFiles().GetFullPath(path);
    const std::string folder = SaveFiles().GetFullPath("??SAV/");
    if (full.empty() || !IsResolvedPathInside(full, folder)) {
        logger_error << "Error - EntitySave refused '" << path << "': it leads out of the save folder\n";
        return false;
    }
    if (IsAutosaveOwnPath(full)) {
        logger_error << "Error - EntitySave refused '" << path
                     << "': the autosave's files are the game's own; scripts write beside them\n";
        return false;
    }
    return SaveEntityXml(path, entity, manager);
}

EntityTemplate* LoadEntityTemplateWithKeys(const std::string& path, const PassPhrasePair& pass_phrases)
{
    // Checked here, although the read checks again, because the read is silent about a missing
    // file.
    if (!SaveFiles().DoesExist(path)) {
        logger_error << "Error! Couldn't load entity: " << path << " - because the file doesn't exist\n";
        return nullptr;
    }
    std::unique_ptr<EntityTemplate> read = ReadEncipheredEntityTemplate(path, pass_phrases);
    // Ownership passes to the template cache; the caller gets a plain pointer and must not delete
    // it.
    return read ? CacheEntityTemplate(std::move(read)) : nullptr;
}

EntityTemplate* LoadEncipheredEntityFile(const std::string& path, ZEF::EntityManager*,
                                         const PassPhrasePair& pass_phrases)
{
    return LoadEntityTemplateWithKeys(path, pass_phrases);
}

// Does nothing when saving is not allowed or no world state entity exists; the file already there
// is then not touched.
void SaveWorldState(ZEF::EntityManager* manager)
{
    if (!IsSavingAllowed()) {
        return;
    }
    if (ZEF::Entity* entity = GetWorldStateEntity(manager)) {
        SaveEntityEnciphered(kWorldStateSaveFile, entity, manager, GetPersistenceSettings().world_state);
    }
}

ZEF::Entity* CreateWorldStateEntity(ZEF::EntityManager* manager)
{
    ZEF::Entity* entity = manager->CreateEntity();
    entity->mSerialize = false;
    manager->AddTag(entity, "world_state");
    if (ZEF::Component* component = CreateComponentByName("WorldStateComponent")) {
        manager->AddComponent(entity, component, true);
    }
    return entity;
}

bool IsWorldStateSaved()
{
    return SaveFiles().DoesExist(kWorldStateSaveFile);
}

// Gives back the saved world state, or a fresh one when nothing is saved, the file is refused or
// it holds no WorldStateComponent.
ZEF::Entity* LoadOrCreateWorldState(ZEF::EntityManager* manager, bool saved,
                                    int answered_old_savegame_prompts)
{
    if (saved) {
        logger << "Loading world state: " << kWorldStateSaveFile << "\n";
        // This has to come before CreateNewEntity, which gets the path but no pass phrases: the
        // deciphered template must already be in the cache under that path.
        if (LoadEncipheredEntityFile(kWorldStateSaveFile, manager, GetPersistenceSettings().world_state)) {
            ZEF::Entity* entity = CreateNewEntity(kWorldStateSaveFile, manager);
            if (auto* state = manager->GetFirstComponent<WorldStateComponent>(entity)) {
                // Added to the value the file brought, not set over it: 2 from the file and 1
                // answered now give 3.
                state->DEBUG_LOADED_FROM_OLD_VERSION += answered_old_savegame_prompts;
                return entity;
            }
            // The entity goes before a fresh one is made below, so that two world states do not
            // stand side by side.
            manager->DestroyEntity(entity);
            MoveAside(kWorldStateSaveFile, "holds no world state");
        }
    }
    logger << "Generating world state\n";
    return CreateWorldStateEntity(manager);
}

// An empty slot writes nothing, and an older file under its number is not removed here.
void SavePlayer(ZEF::Entity* player, int number, ZEF::EntityManager* manager)
{
    if (!IsSavingAllowed() || !player) {
        return;
    }
    const std::string path = PlayerSavePath(number);
    logger << "player saved to: " << path << "\n";
    SaveEntityEnciphered(path, player, manager, GetPersistenceSettings().player);
}

// Null when the file is missing, refused or holds no player. Unlike the world state's template,
// this one is not put into the cache: it belongs to this call and is gone when the call returns,
// so a later load reads the file again.
ZEF::Entity* LoadSavedPlayer(int number, ZEF::EntityManager* manager)
{
    const std::string path = PlayerSavePath(number);
    const std::unique_ptr<EntityTemplate> saved =
        ReadEncipheredEntityTemplate(path, GetPersistenceSettings().player);
    if (!saved) {
        return nullptr;
    }
    logger << "Loading player: ??SAV/player\n";
    ZEF::Entity* player = manager->CreateEntity();
    InstantiateEntityTemplate(*saved, player, manager, true);
    // Tags and components can only be asked of a built entity, so the test follows the
    // instantiation, and a failure has to destroy the entity as well as move the file aside.
    if (!IsPlayer(player, manager)) {
        manager->DestroyEntity(player);
        MoveAside(path, "holds no player");
        return nullptr;
    }
    WakeControls(player, manager);
    return player;
}

// The counterpart of LoadSavedPlayer for a file read without pass phrases, with the player placed
// at the given position. A file that is refused is moved aside; one that reads whole but holds no
// player is only logged and stays where it is.
ZEF::Entity* LoadPlayerFile(const std::string& path, ZEF::EntityManager* manager,
                            const kuvo::math::CVector2<float>& position)
{
    if (!SaveFiles().DoesExist(path)) {
        return nullptr;
    }
    // A part of a document would be taken, and saved as the player; one past the caps stalls the load.
    const std::string refusal = EntityFileRefusal(path);
    if (!refusal.empty()) {
        const std::string reason =
            refusal == kEntityFileNotWhole ? "is cut or damaged (read only in part)" : refusal;
        // The joined text is a temporary that lives until the call ends, which is long enough for
        // the pointer passed here.
        MoveAside(path, (reason + ": refused whole, a new player starts").c_str());
        return nullptr;
    }
    logger << "Loading player: ??SAV/player\n";
    ZEF::Entity* player = LoadEntity(path, manager, position);
    if (player && !IsPlayer(player, manager)) {
        manager->DestroyEntity(player);
        // Set to null so that a failed load and an entity that is no player share the log line
        // below and the same result.
        player = nullptr;
    }
    if (!player) {
        logger_error << "Error! " << path << " holds no player - a new player starts instead\n";
    }
    return player;
}
