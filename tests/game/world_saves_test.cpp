// The session's saves: the enciphered world-state and player files, the stream information, and the
// camera whose jumps the streaming follows.

#include "component_framework/component_registry.h"
#include "component_framework/entity_manager.h"
#include "component_framework/entity_manager_templates.h"
#include "component_framework/entityserializer/component_schema.h"
#include "component_framework/entityserializer/entity_binary.h"
#include "component_framework/entityserializer/entity_template.h"
#include "component_updators/explosions/game_effect_polymorph.h"
#include "component_updators/explosions/polymorph_candidates.h"
#include "component_updators/sprites/pixel_sprite_system.h"
#include "component_updators/world_props/entity_biome_materials.h"
#include "components/explosions/game_effect_component.h"
#include "components/player/controls_component.h"
#include "components/world_props/world_state_component.h"
#include "game/application/game_state/game_globals.h"
#include "game/application/saves/entity_saves.h"
#include "game/application/saves/save_clearing.h"
#include "game/application/world/game_world.h"
#include "game/application/world/stream_info.h"
#include "grid/cells/cell.h"
#include "grid/cells/cell_factory.h"
#include "grid/cells/serialize_material.h"
#include "grid/core/grid_chunk_map.h"
#include "grid/files/chunk_file.h"
#include "grid/streaming/world_streaming.h"
#include "grid/world/grid_world.h"
#include "procedural_utils/biome/biome_list.h"
#include "reflection/serializer.h"
#include "support/log_capture.h"
#include "support/scratch_working_folder.h"
#include "utils/xml/xml_file_io.h"
#include "zoru/fileio/disk_file_device.h"
#include "zoru/fileio/xml_file_io_vfs.h"
#include "zoru/image_file.h"

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <memory>
#include <sstream>

namespace {

using ZEF::Entity;

class WorldSaves : public LogCapture
{
protected:
    void SetUp() override
    {
        LogCapture::SetUp();
        mFolder = std::make_unique<ScratchWorkingFolder>("world_saves");
        mFolder->Files().SetPathProxy("??SAV", zoru::LOCATION_WORKING_DIR, "");
        zoru::InstallXmlFileIO(mFolder->Files());
        InitEntitySystem(false);
        mManager = GetGlobalEntityManager();
    }
    void TearDown() override
    {
        for (Entity* entity : std::vector<Entity*>(mManager->GetEntities())) {
            if (entity) {
                mManager->DestroyEntity(entity);
            }
        }
        zoru::UninstallXmlFileIO();
        mFolder.reset();
        LogCapture::TearDown();
    }
    std::string Read(const std::string& name)
    {
        std::ifstream in(mFolder->Root() / name, std::ios::binary);
        std::stringstream text;
        text << in.rdbuf();
        return text.str();
    }
    void Write(const std::string& name, const std::string& bytes)
    {
        std::ofstream(mFolder->Root() / name, std::ios::binary) << bytes;
    }
    bool Exists(const std::string& name) const { return std::filesystem::exists(mFolder->Root() / name); }
    // The least a player file must hold: the player's tag and the component the controls drive.
    Entity* MakePlayer()
    {
        Entity* player = mManager->CreateEntity();
        mManager->AddTag(player, "player_unit");
        mManager->AddComponent(player, CreateComponentByName("ControlsComponent"), true);
        return player;
    }

    std::unique_ptr<ScratchWorkingFolder> mFolder;
    ZEF::EntityManager* mManager = nullptr;
};

TEST_F(WorldSaves, WorldStateFileIsAnEncipheredEntityThatTheNextStartContinues)
{
    Entity* entity = CreateWorldStateEntity(mManager);
    auto* state = mManager->GetFirstComponent<WorldStateComponent>(entity);
    ASSERT_NE(state, nullptr);
    state->time = 0.25f;
    state->day_count = 3;
    state->flags = {"run_flag"};
    SaveWorldState(mManager);

    std::string bytes = Read("world_state.vadiriruv");
    ASSERT_FALSE(bytes.empty());
    EXPECT_NE(bytes.rfind("<Entity", 0), 0u);
    const PassPhrasePair& phrases = GetPersistenceSettings().world_state;
    ASSERT_TRUE(kuvo::XmlOpenEnciphered(bytes, {phrases.first, phrases.second}, "world_state"));
    EXPECT_EQ(bytes.rfind("<Entity", 0), 0u) << bytes.substr(0, 40);

    mManager->DestroyEntity(entity);
    TakeLog();
    Entity* loaded = LoadOrCreateWorldState(mManager, IsWorldStateSaved(), 2);
    EXPECT_NE(TakeLog().find("Loading world state: ??SAV/world_state.vadiriruv\n"), std::string::npos);
    auto* read = mManager->GetFirstComponent<WorldStateComponent>(loaded);
    ASSERT_NE(read, nullptr);
    EXPECT_EQ(read->time, 0.25f);
    EXPECT_EQ(read->day_count, 3);
    EXPECT_EQ(read->flags, std::vector<std::string>{"run_flag"});
    EXPECT_EQ(read->DEBUG_LOADED_FROM_OLD_VERSION, 2);
    EXPECT_TRUE(loaded->HasTag("world_state"));
}

// Each load reads the file afresh into the entity template cache, under its path and its one type id,
// and the entity is made from the cached template; a missing file is reported and gives none.
TEST_F(WorldSaves, TheWorldStateIsReadAfreshIntoTheTemplateCacheAtEveryLoad)
{
    Entity* entity = CreateWorldStateEntity(mManager);
    mManager->GetFirstComponent<WorldStateComponent>(entity)->day_count = 3;
    SaveWorldState(mManager);
    mManager->DestroyEntity(entity);
    Entity* first = LoadOrCreateWorldState(mManager, IsWorldStateSaved(), 0);
    const ZEF::EntityTypeID type_id = first->mEntityTypeId;
    ASSERT_NE(type_id, ZEF::EntityTypeID{0});
    EXPECT_EQ(LoadEntityTemplate(kWorldStateSaveFile), GetEntityTemplateByTypeId(type_id));
    EXPECT_EQ(GetEntityFileNameOfTypeId(type_id), kWorldStateSaveFile);
    // The file is its template's first source, as for any entity file: warnings about it name it.
    EXPECT_EQ(GetEntityTemplateByTypeId(type_id)->mSourceFiles, std::vector<std::string>{kWorldStateSaveFile});

    mManager->GetFirstComponent<WorldStateComponent>(first)->day_count = 4;
    SaveWorldState(mManager);
    mManager->DestroyEntity(first);
    Entity* second = LoadOrCreateWorldState(mManager, IsWorldStateSaved(), 0);
    EXPECT_EQ(mManager->GetFirstComponent<WorldStateComponent>(second)->day_count, 4) << "not the cached one";
    EXPECT_EQ(second->mEntityTypeId, type_id);
    EXPECT_EQ(LoadEntityTemplate(kWorldStateSaveFile), GetEntityTemplateByTypeId(type_id));

    TakeLog();
    EXPECT_EQ(LoadEntityTemplateWithKeys("??SAV/none.vadiriruv", GetPersistenceSettings().world_state),
              nullptr);
    EXPECT_NE(
        TakeLog().find("Error! Couldn't load entity: ??SAV/none.vadiriruv - because the file doesn't exist"),
        std::string::npos);
}

TEST_F(WorldSaves, UnreadableWorldStateIsMovedAsideAndANewOneGenerated)
{
    Write("world_state.vadiriruv", "not a document in any cipher");
    Entity* made = LoadOrCreateWorldState(mManager, IsWorldStateSaved(), 0);
    const std::string log = TakeLog();
    EXPECT_NE(log.find("moved aside"), std::string::npos) << log;
    EXPECT_NE(log.find("Generating world state\n"), std::string::npos) << log;
    EXPECT_NE(mManager->GetFirstComponent<WorldStateComponent>(made), nullptr);
    EXPECT_FALSE(std::filesystem::exists(mFolder->Root() / "world_state.vadiriruv"));
    EXPECT_EQ(Read("world_state.vadiriruv.damaged"), "not a document in any cipher");
}

// The load asks whether the world state is saved before it makes the world: a file written after the
// question is not continued, and one gone after it leaves a fresh state.
TEST_F(WorldSaves, TheAnswerTakenBeforeTheWorldIsMadeDecidesWhetherTheStateContinues)
{
    const bool none = IsWorldStateSaved();
    ASSERT_FALSE(none);
    Entity* written = CreateWorldStateEntity(mManager);
    mManager->GetFirstComponent<WorldStateComponent>(written)->day_count = 5;
    SaveWorldState(mManager);
    mManager->DestroyEntity(written);
    TakeLog();
    Entity* fresh = LoadOrCreateWorldState(mManager, none, 0);
    std::string log = TakeLog();
    EXPECT_EQ(log.find("Loading world state: "), std::string::npos) << log;
    EXPECT_NE(log.find("Generating world state\n"), std::string::npos) << log;
    EXPECT_EQ(mManager->GetFirstComponent<WorldStateComponent>(fresh)->day_count, 0);
    mManager->DestroyEntity(fresh);

    const bool saved = IsWorldStateSaved();
    ASSERT_TRUE(saved);
    std::filesystem::remove(mFolder->Root() / "world_state.vadiriruv");
    Entity* made = LoadOrCreateWorldState(mManager, saved, 0);
    log = TakeLog();
    EXPECT_NE(log.find("because the file doesn't exist"), std::string::npos) << log;
    EXPECT_NE(log.find("Generating world state\n"), std::string::npos) << log;
    EXPECT_NE(mManager->GetFirstComponent<WorldStateComponent>(made), nullptr);
}

// The world state is saved in its own file, not with the streamed world: a pixel scene placed anew over
// the origin, where it stands, takes the area's saved entities with it but leaves the world state,
// whether fresh or read back from its file.
TEST_F(WorldSaves, APixelScenePlacedAnewOverTheOriginLeavesTheWorldStateFreshOrReadBack)
{
    for (const bool read_back : {false, true}) {
        SCOPED_TRACE(read_back ? "read back" : "fresh");
        Entity* state = CreateWorldStateEntity(mManager);
        if (read_back) {
            SaveWorldState(mManager);
            mManager->DestroyEntity(state);
            state = LoadOrCreateWorldState(mManager, IsWorldStateSaved(), 0);
            ASSERT_NE(mManager->GetFirstComponent<WorldStateComponent>(state), nullptr);
        }
        Entity* prop = mManager->CreateEntity();
        KillEntitiesForReload(*mManager, -64, -64, 64, 64);
        EXPECT_TRUE(prop->IsKilled()) << "an entity the area saves goes with it";
        EXPECT_FALSE(state->IsKilled());
        mManager->DestroyEntity(state);
    }
}

TEST_F(WorldSaves, PlayerLoadsBackAtItsSavedPositionOnlyWithThePlayersCipher)
{
    Entity* player = MakePlayer();
    player->mName = "saved_player";
    player->SetPosition({50.0f, -20.0f});
    SavePlayer(player, 0, mManager);
    SavePlayer(player, 2, mManager);
    EXPECT_NE(TakeLog().find("player saved to: ??SAV/player2.vadiriruv\n"), std::string::npos);

    Entity* loaded = LoadSavedPlayer(0, mManager);
    ASSERT_NE(loaded, nullptr);
    EXPECT_EQ(loaded->mName, "saved_player");
    EXPECT_EQ(loaded->GetPosition().x, 50.0f);
    EXPECT_EQ(loaded->GetPosition().y, -20.0f);

    // A file enciphered for the world state does not pass for a player's.
    SaveEntityEnciphered(PlayerSavePath(1), player, mManager, GetPersistenceSettings().world_state);
    EXPECT_EQ(LoadSavedPlayer(1, mManager), nullptr);
    EXPECT_TRUE(std::filesystem::exists(mFolder->Root() / "player1.vadiriruv.damaged"));
    EXPECT_EQ(LoadSavedPlayer(3, mManager), nullptr);
}

// A player saved with its controls out (in the intro, or after an intro that never handed them over)
// comes back able to move: nothing over a continue would ever hand them back.
TEST_F(WorldSaves, APlayerSavedWithItsControlsOutComesBackWithThem)
{
    Entity* player = MakePlayer();
    auto* controls = mManager->GetFirstComponent<ControlsComponent>(player);
    ASSERT_NE(controls, nullptr);
    controls->enabled = false;
    SavePlayer(player, 0, mManager);
    mManager->DestroyEntity(player);

    Entity* loaded = LoadSavedPlayer(0, mManager);
    ASSERT_NE(loaded, nullptr) << TakeLog();
    ASSERT_NE(mManager->GetFirstComponent<ControlsComponent>(loaded), nullptr);
    EXPECT_TRUE(mManager->GetFirstComponent<ControlsComponent>(loaded)->enabled);
}

// Each damaged form of a player file is refused whole, kept aside under a name of its own, and a later
// save of the new player replaces none of the kept copies.
// Saved while polymorphed: the file holds the player's form, which carries the player in its effect. It
// loads back as the player, and when the effect ends the same player comes back with what it carried.
TEST_F(WorldSaves, APlayerSavedInAnotherFormLoadsBackAndBecomesItselfAgain)
{
    Entity* player = MakePlayer();
    player->mName = "player";
    Entity* quick = mManager->CreateEntity();
    quick->mName = "inventory_quick";
    player->AddChild(quick);
    Entity* wand = mManager->CreateEntity();
    wand->mName = "wand_of_the_run";
    quick->AddChild(wand);
    network_utils::CSerialSaver saver;
    SerializeEntity(player, mManager, saver);

    Entity* form = mManager->CreateEntity();
    form->mName = "sheep";
    mManager->AddTag(form, "polymorphed");
    mManager->AddComponent(form, CreateComponentByName("ControlsComponent"), true);
    Entity* effect_entity = mManager->CreateEntity();
    auto* effect = static_cast<GameEffectComponent*>(CreateComponentByName("GameEffectComponent"));
    effect->mSerializedData = EncodeBase64(saver.mBuffer);
    mManager->AddComponent(effect_entity, effect, true);
    form->AddChild(effect_entity);
    mManager->DestroyEntity(player);
    SavePlayer(form, 0, mManager);
    mManager->DestroyEntity(form);

    Entity* loaded = LoadSavedPlayer(0, mManager);
    ASSERT_NE(loaded, nullptr) << TakeLog();
    EXPECT_EQ(loaded->mName, "sheep");
    EXPECT_TRUE(Exists("player.vadiriruv"));
    ASSERT_NE(loaded->mChildren, nullptr);
    Entity* carried = loaded->mChildren->front();
    auto* kept = mManager->GetFirstComponent<GameEffectComponent>(carried);
    ASSERT_NE(kept, nullptr);
    RestorePolymorphed(*mManager, carried, *kept);
    Entity* restored = nullptr;
    for (Entity* entity : mManager->GetEntities()) {
        restored = entity && !entity->IsKilled() && entity->HasTag("player_unit") ? entity : restored;
    }
    ASSERT_NE(restored, nullptr);
    Entity* restored_quick = ZEF::FindChildEntityByName(restored, "inventory_quick");
    ASSERT_NE(restored_quick, nullptr);
    EXPECT_NE(ZEF::FindChildEntityByName(restored_quick, "wand_of_the_run"), nullptr);

    // A creature that carries no player is still no player.
    Entity* stray = mManager->CreateEntity();
    mManager->AddTag(stray, "polymorphed");
    mManager->AddComponent(stray, CreateComponentByName("ControlsComponent"), true);
    SavePlayer(stray, 1, mManager);
    TakeLog();
    EXPECT_EQ(LoadSavedPlayer(1, mManager), nullptr);
    EXPECT_NE(TakeLog().find("holds no player"), std::string::npos);
}

TEST_F(WorldSaves, DamagedPlayerFilesAreRefusedWholeAndKeptAside)
{
    const PassPhrasePair& phrases = GetPersistenceSettings().player;
    const kuvo::XmlPassPhrases player_phrases(phrases.first, phrases.second);
    Entity* player = MakePlayer();
    player->SetPosition({910.0f, -20.0f});
    SavePlayer(player, 0, mManager);
    const std::string whole = Read("player.vadiriruv");
    ASSERT_GT(whole.size(), 64u);
    // The same player as an older file, enciphered without its check value.
    std::string old_text = whole;
    ASSERT_TRUE(kuvo::XmlOpenEnciphered(old_text, player_phrases, "player"));
    std::string old_form = old_text;
    ASSERT_TRUE(kuvo::XmlCipherInPlace(old_form, player_phrases, "player"));
    std::string old_cut = old_text.substr(0, old_text.size() / 2);
    ASSERT_TRUE(kuvo::XmlCipherInPlace(old_cut, player_phrases, "player"));
    std::string flipped = whole;
    flipped[flipped.size() / 2] ^= 0x10;
    Entity* world_state = CreateWorldStateEntity(mManager);
    SaveEntityEnciphered(PlayerSavePath(0), world_state, mManager, phrases);
    const std::string not_a_player = Read("player.vadiriruv");

    const std::pair<const char*, std::string> damaged[] = {
        {"cut in half", whole.substr(0, whole.size() / 2)},
        {"one byte flipped", flipped},
        {"not a player", not_a_player},
        {"an older file cut in half", old_cut},
        {"random bytes", std::string("\x13\x9a<Entity\x00\xff", 10)},
    };
    const char* copies[] = {"player.vadiriruv.damaged", "player.vadiriruv.damaged.1",
                            "player.vadiriruv.damaged.2", "player.vadiriruv.damaged.3",
                            "player.vadiriruv.damaged.4"};
    for (std::size_t i = 0; i < std::size(damaged); ++i) {
        SCOPED_TRACE(damaged[i].first);
        Write("player.vadiriruv", damaged[i].second);
        TakeLog();
        EXPECT_EQ(LoadSavedPlayer(0, mManager), nullptr);
        const std::string log = TakeLog();
        EXPECT_NE(log.find(std::string("??SAV/player.vadiriruv")), std::string::npos) << log;
        EXPECT_NE(log.find(std::string("moved aside as ??SAV/") + copies[i]), std::string::npos) << log;
        EXPECT_FALSE(Exists("player.vadiriruv"));
        EXPECT_EQ(Read(copies[i]), damaged[i].second);
        SavePlayer(player, 0, mManager); // what the quit does with the new player
    }
    for (std::size_t i = 0; i < std::size(damaged); ++i) {
        EXPECT_EQ(Read(copies[i]), damaged[i].second) << damaged[i].first;
    }
    // The older form, whole, is still read (it cannot be checked).
    Write("player.vadiriruv", old_form);
    Entity* loaded = LoadSavedPlayer(0, mManager);
    ASSERT_NE(loaded, nullptr);
    EXPECT_EQ(loaded->GetPosition().x, 910.0f);
    EXPECT_NE(TakeLog().find("carries no check value"), std::string::npos);
}

// A developer's prepared player (a test save) cut short is refused whole and kept aside, like a damaged
// player save: part of it would start the game and then be saved as the player.
TEST_F(WorldSaves, ACutTestSaveIsRefusedWholeAndKeptAside)
{
    Entity* player = MakePlayer();
    ASSERT_TRUE(SaveEntityXml("prepared.xml", player, mManager));
    mManager->DestroyEntity(player);
    const std::string whole = Read("prepared.xml");
    Entity* loaded = LoadPlayerFile("prepared.xml", mManager, {10.0f, 20.0f});
    ASSERT_NE(loaded, nullptr);
    mManager->DestroyEntity(loaded);

    Write("prepared.xml", whole.substr(0, whole.size() / 2));
    TakeLog();
    EXPECT_EQ(LoadPlayerFile("prepared.xml", mManager, {10.0f, 20.0f}), nullptr);
    EXPECT_NE(
        TakeLog().find("prepared.xml is cut or damaged (read only in part): refused whole, a new player "
                       "starts - moved aside as prepared.xml.damaged"),
        std::string::npos);
    EXPECT_FALSE(Exists("prepared.xml"));
    EXPECT_EQ(Read("prepared.xml.damaged"), whole.substr(0, whole.size() / 2));
}

// A prepared player past the nesting cap is refused before it loads, naming the cap, and kept aside.
TEST_F(WorldSaves, ATestSavePastItsCapsIsRefusedWholeAndKeptAside)
{
    std::string deep;
    for (int i = 0; i < 40; ++i) {
        deep += "<Entity>";
    }
    for (int i = 0; i < 40; ++i) {
        deep += "</Entity>";
    }
    Write("prepared.xml", deep);
    TakeLog();
    EXPECT_EQ(LoadPlayerFile("prepared.xml", mManager, {10.0f, 20.0f}), nullptr);
    const std::string log = TakeLog();
    EXPECT_NE(
        log.find("prepared.xml nests 33 elements deep, more than 32 (ENTITY_FILE_DEPTH_MAX): refused whole, "
                 "a new player starts - moved aside as prepared.xml.damaged"),
        std::string::npos)
        << log;
    EXPECT_EQ(log.find("Loading player"), std::string::npos) << log;
    EXPECT_EQ(Read("prepared.xml.damaged"), deep);
}

TEST_F(WorldSaves, AWorldStateCutInHalfIsRefusedWholeAndEveryDamagedCopyKept)
{
    Entity* entity = CreateWorldStateEntity(mManager);
    mManager->GetFirstComponent<WorldStateComponent>(entity)->flags = {"a", "b", "c", "d"};
    SaveWorldState(mManager);
    mManager->DestroyEntity(entity);
    const std::string whole = Read("world_state.vadiriruv");
    for (const char* copy : {"world_state.vadiriruv.damaged", "world_state.vadiriruv.damaged.1"}) {
        SCOPED_TRACE(copy);
        Write("world_state.vadiriruv", whole.substr(0, whole.size() / 2));
        Entity* made = LoadOrCreateWorldState(mManager, IsWorldStateSaved(), 0);
        EXPECT_NE(TakeLog().find("Generating world state\n"), std::string::npos);
        auto* state = mManager->GetFirstComponent<WorldStateComponent>(made);
        ASSERT_NE(state, nullptr);
        EXPECT_TRUE(state->flags.empty()) << "nothing of the cut file is taken";
        EXPECT_EQ(Read(copy), whole.substr(0, whole.size() / 2));
        mManager->DestroyEntity(made);
    }
}

TEST_F(WorldSaves, TheGameFrameCopiesTheWorldStatesGoldFlagOnceTheWorldIsLoaded)
{
    GameGlobals& globals = GetGameGlobals();
    globals.everything_to_gold = false;
    Entity* entity = CreateWorldStateEntity(mManager);
    auto* state = mManager->GetFirstComponent<WorldStateComponent>(entity);
    ASSERT_NE(state, nullptr);
    state->EVERYTHING_TO_GOLD = true;
    globals.Update(false);
    EXPECT_FALSE(globals.everything_to_gold) << "the loading thread may still be making the world state";
    globals.Update(true);
    EXPECT_TRUE(globals.everything_to_gold);
    state->EVERYTHING_TO_GOLD = false;
    globals.Update(true);
    EXPECT_FALSE(globals.everything_to_gold);
}

TEST_F(WorldSaves, StreamInfoRoundTripsAndADamagedFileChangesNothing)
{
    StreamInfo saved;
    saved.world_seed = 777;
    saved.frame = 4321;
    saved.game_time = 72.5f;
    saved.backgrounds = {{10.0f, -3.5f, "data/bg/a.png"}};
    saved.saved_chunks = {ChunkCoord::MakeKey(-2, 5), ChunkCoord::MakeKey(3, -1)};
    network_utils::CSerialSaver saver;
    ASSERT_TRUE(saved.Serialize(saver));

    StreamInfo read;
    network_utils::CSerialLoader loader(saver.mBuffer);
    ASSERT_TRUE(read.Serialize(loader));
    EXPECT_EQ(read.world_seed, 777u);
    EXPECT_EQ(read.frame, 4321);
    EXPECT_EQ(read.game_time, 72.5f);
    ASSERT_EQ(read.backgrounds.size(), 1u);
    EXPECT_EQ(read.backgrounds[0].file, "data/bg/a.png");
    EXPECT_EQ(read.saved_chunks, saved.saved_chunks);

    for (std::size_t cut = 1; cut < saver.mBuffer.size(); cut += 7) {
        StreamInfo kept = read;
        network_utils::CSerialLoader short_loader(saver.mBuffer.substr(0, saver.mBuffer.size() - cut));
        EXPECT_FALSE(kept.Serialize(short_loader)) << cut;
        EXPECT_EQ(kept.frame, 4321) << cut;
        EXPECT_EQ(kept.saved_chunks, saved.saved_chunks) << cut;
    }

    // The file: a damaged one leaves the chosen seed and the game's clock; a whole one sets both.
    GameGlobals& globals = GetGameGlobals();
    globals.frame_number = 9;
    std::filesystem::create_directories(mFolder->Root() / "world");
    ASSERT_TRUE(grid::WriteCompressedFile(mFolder->Files(), kStreamInfoFile,
                                          saver.mBuffer.substr(0, saver.mBuffer.size() - 5)));
    EXPECT_EQ(ReadStreamInfo(31), 31u);
    EXPECT_EQ(globals.frame_number, 9);
    EXPECT_NE(TakeLog().find("is damaged"), std::string::npos);
    ASSERT_TRUE(grid::WriteCompressedFile(mFolder->Files(), kStreamInfoFile, saver.mBuffer));
    EXPECT_EQ(ReadStreamInfo(31), 777u);
    EXPECT_EQ(globals.frame_number, 4321);
    EXPECT_EQ(globals.game_time, 72.5f);
    EXPECT_TRUE(IsSameBuildWorld());
    // The same file as another build wrote it: one character of its schema hash differs.
    const std::size_t hash_at = saver.mBuffer.find(ComponentSchemaHash());
    ASSERT_FALSE(ComponentSchemaHash().empty());
    ASSERT_NE(hash_at, std::string::npos);
    std::string other_build = saver.mBuffer;
    other_build[hash_at] = other_build[hash_at] == 'x' ? 'y' : 'x';
    ASSERT_TRUE(grid::WriteCompressedFile(mFolder->Files(), kStreamInfoFile, other_build));
    EXPECT_EQ(ReadStreamInfo(31), 777u);
    EXPECT_FALSE(IsSameBuildWorld()) << "saved with another component schema: the start asks first";
    globals.frame_number = 0;
    globals.game_time = 0.0f;
}

// The data set seen from a scratch folder: the folder links it, image reads look there first and
// biome files read their materials as the game does. All put back when it goes.
class LinkedDataSet
{
public:
    explicit LinkedDataSet(const std::filesystem::path& folder)
        : mDevice(folder.string()), mOldDevices(zoru::GetImageFileSystem()->GetDevices())
    {
        std::filesystem::create_directory_symlink(TOLVEK_DATA_DIR, folder / "data");
        std::vector<zoru::IFileDevice*> devices{&mDevice};
        devices.insert(devices.end(), mOldDevices.begin(), mOldDevices.end());
        zoru::GetImageFileSystem()->SetDevices(devices);
        InstallBiomeMaterialsReader();
    }
    ~LinkedDataSet()
    {
        worldgen::SetBiomeMaterialsReader(nullptr);
        zoru::GetImageFileSystem()->SetDevices(mOldDevices);
    }
    LinkedDataSet(const LinkedDataSet&) = delete;
    LinkedDataSet& operator=(const LinkedDataSet&) = delete;

private:
    zoru::DiskFileDevice mDevice;
    std::vector<zoru::IFileDevice*> mOldDevices;
};

// The game's material registry for biome files and saved chunks while it lives.
struct MaterialRegistryScope
{
    explicit MaterialRegistryScope(CellFactory* cells) { grid::SetMaterialRegistry(cells); }
    ~MaterialRegistryScope() { grid::SetMaterialRegistry(nullptr); }
    MaterialRegistryScope(const MaterialRegistryScope&) = delete;
    MaterialRegistryScope& operator=(const MaterialRegistryScope&) = delete;
};

// Loads the world's chunk at chunk coordinates (cx, cy) as the streaming does and waits for it.
void LoadChunk(GameWorld& world, int32_t cx, int32_t cy)
{
    grid::GridWorld& grid = world.GetGridWorld();
    grid.RequestChunk(grid.GetChunkMap(), cx, cy);
    for (auto& [key, job] : grid.GetThreadImpl()->GetChunkStreaming().pending.Jobs()) {
        grid::WaitForChunkJob(*job);
    }
    grid.ProcessFinishedChunks();
}

int32_t MaterialAt(GameWorld& world, int32_t x, int32_t y)
{
    grid::ICell* cell = world.GetGridWorld().GetChunkMap()->GetCell(x, y);
    return cell ? cell->GetMaterial() : 0;
}

// A world left at exit and continued: its chunks come back from their files with what changed in
// them, instead of being generated anew under the saved player. The changed places lie where no
// shipped pixel scene reaches (the hall under the shaft fills x < 300, y 40 to 230): this fixture does
// not write the list of placed scenes, so the continued world lays them again.
TEST_F(WorldSaves, AContinuedWorldReadsItsSavedChunksBackInsteadOfGeneratingThem)
{
    // The chunks' entities bring pixel sprites, which the system hands to their components to free.
    const PixelSpriteSystem sprites(GetGlobalEventManager(), mManager);
    const LinkedDataSet data_set(mFolder->Root());
    std::filesystem::create_directories(mFolder->Root() / "world");
    CellFactory cells;
    cells.LoadMaterials("data/materials.xml");
    const MaterialRegistryScope registry(&cells);
    const int32_t marker = cells.GetType("gold_static");
    ASSERT_GT(marker, 0);
    constexpr uint32_t kSeed = 12345;
    GetStreamInfo() = StreamInfo();
    int32_t dug_y = -1;
    {
        GameWorld world(&cells, kSeed, mManager);
        world.BuildWorldTreeUnlessSaved();
        LoadChunk(world, 0, 0);
        ASSERT_NE(MaterialAt(world, 100, 400), marker);
        for (int32_t y = 0; y < 512 && dug_y < 0; ++y) {
            dug_y = MaterialAt(world, 400, y) != 0 ? y : -1;
        }
        ASSERT_GE(dug_y, 0);
        world.GetGridWorld().CreateCell(100, 400, marker, true);
        world.GetGridWorld().CreateCell(400, dug_y, 0, true);
        // What the exit does: every loaded chunk written, then the stream information.
        world.SaveStreamFiles();
        GetStreamInfo().world_seed = kSeed;
        GetStreamInfo().saved_chunks =
            world.GetGridWorld().GetThreadImpl()->GetChunkStreaming().saves->GetSavedKeys();
        ASSERT_TRUE(SaveStreamInfo());
    }
    // The next start reads the stream information before it builds the world.
    GetStreamInfo() = StreamInfo();
    ASSERT_EQ(ReadStreamInfo(kSeed), kSeed);
    GameWorld continued(&cells, kSeed, mManager);
    continued.BuildWorldTreeUnlessSaved();
    LoadChunk(continued, 0, 0);
    EXPECT_EQ(MaterialAt(continued, 100, 400), marker);
    EXPECT_EQ(MaterialAt(continued, 400, dug_y), 0);
    // A chunk that was never written is generated as before.
    LoadChunk(continued, 1, 0);
    EXPECT_TRUE(continued.GetGridWorld().IsChunkLoadedAt(600, 100));
    GetStreamInfo() = StreamInfo();
    GetGameGlobals().frame_number = 0;
    GetGameGlobals().game_time = 0.0f;
}

// A world made with no saved tree has none until its tree step builds one from the biome map; a saved
// tree is read when the world is made, and the step keeps it as read.
TEST_F(WorldSaves, TheTreeStepBuildsTheCoarseTreeOnlyWhenNoneWasSaved)
{
    const LinkedDataSet data_set(mFolder->Root());
    std::filesystem::create_directories(mFolder->Root() / "world");
    CellFactory cells;
    cells.LoadMaterials("data/materials.xml");
    const MaterialRegistryScope registry(&cells);
    GetStreamInfo() = StreamInfo();
    int32_t built = 0;
    {
        GameWorld fresh(&cells, 12345, mManager);
        EXPECT_EQ(fresh.GetWorldTree().GetCount(), 0) << "built before its step";
        fresh.BuildWorldTreeUnlessSaved();
        built = fresh.GetWorldTree().GetCount();
        EXPECT_GT(built, 1);
    }
    grid::WorldTree saved;
    saved.CreateChunk(grid::WorldTree::SlotAt(0, 0))->bytes.fill(7);
    ASSERT_TRUE(grid::SaveToFile(mFolder->Files(), grid::kWorldTreeFile, saved));
    GameWorld continued(&cells, 12345, mManager);
    ASSERT_EQ(continued.GetWorldTree().GetCount(), 1);
    continued.BuildWorldTreeUnlessSaved();
    EXPECT_EQ(continued.GetWorldTree().GetCount(), 1);
    EXPECT_EQ(continued.GetWorldTree().GetChunk(grid::WorldTree::SlotAt(0, 0))->bytes[0], 7);
    GetStreamInfo() = StreamInfo();
}

TEST(GameCamera, AJumpFreezesUnforcedMovesUntilTheFrameEnds)
{
    CameraState camera;
    camera.rect[2] = 400.0f;
    camera.rect[3] = 200.0f;
    EXPECT_TRUE(camera.MoveTo({100.0f, 100.0f}, false)); // from the origin: 100 cells, no jump
    EXPECT_FALSE(camera.jumped);
    EXPECT_TRUE(camera.MoveTo({400.0f, 100.0f}, false));
    EXPECT_TRUE(camera.jumped);
    EXPECT_FALSE(camera.MoveTo({410.0f, 100.0f}, false));
    EXPECT_EQ(camera.pos.x, 400.0f);
    EXPECT_TRUE(camera.MoveTo({420.0f, 100.0f}, true));
    EXPECT_EQ(camera.Center().x, 420.0f);
    camera.jumped = false;
    EXPECT_TRUE(camera.MoveTo({430.0f, 100.0f}, false));
    EXPECT_FALSE(camera.jumped);
}

} // namespace

namespace {

class SaveClearing : public WorldSaves
{
protected:
    void MakeSaves()
    {
        std::filesystem::create_directories(mFolder->Root() / "world");
        for (const char* name :
             {"world/world_0_0.png_tovik", "world/.stream_info", "world/entities_3.bin",
              "world/magic_numbers.xml", "world_state.vadiriruv", "player.vadiriruv", "player1.vadiriruv"}) {
            Write(name, "x");
        }
    }
    bool Exists(const char* name) { return std::filesystem::exists(mFolder->Root() / name); }
};

TEST_F(SaveClearing, HungLoadWayOutTakesTheWorldStateAndTheWholeStreamedWorld)
{
    MakeSaves();
    DeleteWorldAfterHungLoad();
    for (const char* gone : {"world/world_0_0.png_tovik", "world/.stream_info", "world/entities_3.bin",
                             "world_state.vadiriruv"}) {
        EXPECT_FALSE(Exists(gone)) << gone;
    }
    for (const char* kept : {"world/magic_numbers.xml", "player.vadiriruv", "player1.vadiriruv"}) {
        EXPECT_TRUE(Exists(kept)) << kept;
    }
}

TEST_F(SaveClearing, NewGameClearsTheSessionAndEveryPlayerButKeepsTheTunables)
{
    MakeSaves();
    Write("player3.vadiriruv", "x");
    DeleteSaveFiles();
    for (const char* gone : {"player.vadiriruv", "player1.vadiriruv", "player3.vadiriruv",
                             "world_state.vadiriruv", "world/world_0_0.png_tovik"}) {
        EXPECT_FALSE(Exists(gone)) << gone;
    }
    EXPECT_TRUE(Exists("world/magic_numbers.xml"));
    // The session's files that were not there are named in the log; the other players' are not.
    const std::string log = TakeLog();
    for (const char* missing : {"player.xml) file failed - error code: ", "world_state.xml) file failed"}) {
        EXPECT_NE(log.find(missing), std::string::npos) << missing;
    }
    EXPECT_EQ(log.find("player2.vadiriruv"), std::string::npos);
}

} // namespace

TEST_F(WorldSaves, AScriptsEntitySaveWritesOnlyIntoTheSaveFolderWithItsLinksResolved)
{
    mFolder->Files().SetPathProxy("??SAV", zoru::LOCATION_WORKING_DIR, "save00");
    const std::filesystem::path root = mFolder->Root();
    std::filesystem::create_directories(root / "save00");
    std::filesystem::create_directories(root / "data/entities");
    Write("data/entities/player.xml", "shipped");
    std::filesystem::create_directory_symlink(root / "data", root / "save00/out");
    std::filesystem::create_symlink(root / "data/entities/player.xml", root / "save00/player_link.xml");
    Entity* entity = mManager->CreateEntity();
    entity->mName = "saved";

    const char* refused[] = {"??SAV/out/entities/player.xml", "??SAV/player_link.xml", "??SAV/../data/x.xml"};
    for (const char* path : refused) {
        SCOPED_TRACE(path);
        TakeLog();
        EXPECT_FALSE(SaveScriptEntityXml(path, entity, mManager));
        EXPECT_NE(TakeLog().find("it leads out of the save folder"), std::string::npos);
    }
    EXPECT_EQ(Read("data/entities/player.xml"), "shipped");

    // The autosave's set and the session's marker are the game's own, by whatever spelling.
    std::filesystem::create_directories(root / "save00/autosave");
    Write("save00/autosave/manifest.txt", "the set's manifest");
    const char* owned[] = {"??SAV/autosave/manifest.txt", "??SAV//autosave/world/world_0_0.png_tovik",
                           "??SAV/./autosave.new/player.vadiriruv", "??SAV/.session_running"};
    for (const char* path : owned) {
        SCOPED_TRACE(path);
        TakeLog();
        EXPECT_FALSE(SaveScriptEntityXml(path, entity, mManager));
        EXPECT_NE(TakeLog().find("the autosave's files are the game's own"), std::string::npos);
    }
    EXPECT_EQ(Read("save00/autosave/manifest.txt"), "the set's manifest");
    EXPECT_FALSE(std::filesystem::exists(root / "save00/.session_running"));

    EXPECT_TRUE(SaveScriptEntityXml("??SAV/autosave_notes.xml", entity, mManager)) << TakeLog();
    EXPECT_TRUE(SaveScriptEntityXml("??SAV/mod/saved.xml", entity, mManager)) << TakeLog();
    EXPECT_NE(Read("save00/mod/saved.xml").find("name=\"saved\""), std::string::npos);
}
