#pragma once
// The session's entity documents in the save folder: the world state and one file per player, each an
// entity XML document enciphered with the pass phrases of its kind. A file that cannot be deciphered,
// fails its check value, is read only in part or holds the wrong kind of entity is refused whole: it is
// logged, moved aside (its name + ".damaged", numbered when older copies are there) and treated as
// absent, so the next save does not overwrite the only copy and the next start does not stumble on it.

#include "persistence/persistence_settings.h"
#include "utils/math/vector2.h"

#include <string>

class EntityTemplate;
namespace ZEF {
class Entity;
class EntityManager;
} // namespace ZEF

inline constexpr char kWorldStateSaveFile[] = "??SAV/world_state.vadiriruv";

// "??SAV/player" + the number when it is not 0 + ".vadiriruv".
std::string PlayerSavePath(int number);

// Writes the entity as an enciphered "Entity" document; false (logged) when it could not be written.
bool SaveEntityEnciphered(const std::string& path, ZEF::Entity* entity, ZEF::EntityManager* manager,
                          const PassPhrasePair& pass_phrases);
// Writes the entity as a plain "Entity" document (a bones item); false (logged) when it could not be
// written.
bool SaveEntityXml(const std::string& path, ZEF::Entity* entity, ZEF::EntityManager* manager);
// SaveEntityXml for a script's EntitySave: only when the path, its links resolved, leads into the save
// folder ("??SAV/"); false (logged) otherwise.
bool SaveScriptEntityXml(const std::string& path, ZEF::Entity* entity, ZEF::EntityManager* manager);
// Whether the full path, every link in it resolved, lies inside the folder (also resolved).
bool IsResolvedPathInside(const std::string& full_path, const std::string& folder);
// The file read afresh with the pass phrases into the entity template cache (CacheEntityTemplate), where
// CreateNewEntity finds it. Null when the file is missing ("Error! Couldn't load entity: ... - because
// the file doesn't exist"), or (logged and moved aside) when it cannot be deciphered or read whole.
EntityTemplate* LoadEntityTemplateWithKeys(const std::string& path, const PassPhrasePair& pass_phrases);
// LoadEntityTemplateWithKeys; the entity manager is not used.
EntityTemplate* LoadEncipheredEntityFile(const std::string& path, ZEF::EntityManager* manager,
                                         const PassPhrasePair& pass_phrases);
// Reads the enciphered file into the template, the file first among its sources; the number is not used.
// False when the file is missing, or (logged and moved aside) when it cannot be deciphered or read whole
// or its root is not `root_name`.
bool ParseEntityFileWithKeys(EntityTemplate* entity_template, const std::string& path, const std::string& root_name,
                             int unused, const PassPhrasePair& pass_phrases);

// Saves the world-state entity when saving is allowed and it exists.
void SaveWorldState(ZEF::EntityManager* manager);
// A new, unsaved world-state entity tagged "world_state" with a default component, announced.
ZEF::Entity* CreateWorldStateEntity(ZEF::EntityManager* manager);
// Whether the world-state file exists. The load asks before it makes the world, which may write files.
bool IsWorldStateSaved();
// Continues the saved world state ("Loading world state: " + path) when `saved` (IsWorldStateSaved, asked
// earlier) or, when not saved or it cannot be read, generates one ("Generating world state"). The entity
// made.
ZEF::Entity* LoadOrCreateWorldState(ZEF::EntityManager* manager, bool saved,
                                    int answered_old_savegame_prompts);

// The player's file: logged as "player saved to: " + path.
void SavePlayer(ZEF::Entity* player, int number, ZEF::EntityManager* manager);
// A new player entity from the player's file at its saved position; null when there is no file, or
// (logged and moved aside) when it cannot be read whole or its entity is not a player (no "player_unit"
// tag or no ControlsComponent). A polymorphed player's form counts as the player: it carries the player
// in its polymorph effect.
ZEF::Entity* LoadSavedPlayer(int number, ZEF::EntityManager* manager);
// A player entity from a plain entity file (a developer's prepared player), placed at the position;
// null when the file is missing, (logged and moved aside) when it does not read whole, or (logged, the
// file left alone) when it holds no player.
ZEF::Entity* LoadPlayerFile(const std::string& path, ZEF::EntityManager* manager,
                            const kuvo::math::CVector2<float>& position);
