// The world load on a thread of its own, as the loading screen runs it: what it has made ready for the
// session by the time its status reads 0, before the main thread's hand-over; where its status falls
// on the way, what it reads and reads ahead, what it registers and asks, and the loading thread's main
// mark; and when the load runs on the calling thread instead. Then the main thread's start of a load
// and the hand-over after it.

#include "component_framework/entity_manager.h"
#include "component_framework/message_handler.h"
#include "component_framework/system_manager.h"
#include "component_updators/creatures/controller_goomba_ai_system.h"
#include "component_updators/player/character_collision_system.h"
#include "component_updators/player/player_collision_system.h"
#include "component_updators/projectiles/hitbox_system.h"
#include "component_updators/sprites/virtual_texture.h"
#include "game/application/game_state/frame_steps.h"
#include "game/application/game_state/game_globals.h"
#include "game/application/player/death_message_listener.h"
#include "game/application/room_wiring/character_context.h"
#include "game/application/room_wiring/debug_ui_install.h"
#include "game/application/session/death_match.h"
#include "game/application/session/demo_idle.h"
#include "game/application/session/world_loading.h"
#include "game/application/session/world_preload.h"
#include "game/application/start/start_overlay.h"
#include "game/application/world/game_world.h"
#include "game/frame_platform.h"
#include "game_utils/actionscript/sprite.h"
#include "lua/lua_perks.h"
#include "persistence/magic_numbers.h"
#include "persistence/persistence_settings.h"
#include "persistence/selkor_app_config.h"
#include "persistence/update_check.h"
#include "support/log_capture.h"
#include "support/shipped_data_files.h"
#include "zoru/fileio/file_system.h"
#include "zoru/frame_profiler.h"
#include "zoru/igraphics.h"
#include "zoru/iplatform.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <memory>
#include <mutex>
#include <regex>
#include <string>
#include <thread>
#include <utility>
#include <vector>

namespace {

class WorldLoad : public LogCapture
{
protected:
    void SetUp() override
    {
        LogCapture::SetUp();
        mData = std::make_unique<ShippedDataFiles>("world_load");
    }
    void TearDown() override
    {
        ReleaseLoadedWorld();
        ForgetStartOverlay();
        mData.reset();
        LogCapture::TearDown();
    }

    std::unique_ptr<ShippedDataFiles> mData;
};

// Asked first by both file systems the load reads through (the platform's, which lists the preload
// folders and answers whether sprite files exist, and the one the data files are read through), it
// notes each file asked for and each folder listed, with the load status, the asking thread and its
// main mark at that moment, and serves nothing.
class LoadFileWatch final : public zoru::IFileDevice
{
public:
    struct Access
    {
        std::string path;
        bool listing = false;
        int32_t status = -1;
        bool counts_as_main = false;
        std::thread::id thread;
    };

    LoadFileWatch()
    {
        for (zoru::FileSystem* files :
             {zoru::IPlatform::Instance()->GetFileSystem(), zoru::GetPlatformFileSystem()}) {
            std::vector<zoru::IFileDevice*> devices = files->GetDevices();
            mWatched.emplace_back(files, devices);
            devices.insert(devices.begin(), this);
            files->SetDevices(devices);
        }
    }
    ~LoadFileWatch() override
    {
        for (auto& [files, devices] : mWatched) {
            files->SetDevices(devices);
        }
    }
    LoadFileWatch(const LoadFileWatch&) = delete;
    LoadFileWatch& operator=(const LoadFileWatch&) = delete;

    zoru::ReadStream OpenRead(const std::string& path) override
    {
        Note(path, false);
        return {};
    }
    zoru::WriteStream OpenWrite(int, const std::string&, std::uint32_t) override { return {}; }
    std::string GetFullPath(const std::string&) override { return ""; }
    bool DoesExist(const std::string& path) override
    {
        Note(path, false);
        return false;
    }
    bool HandlesListing(int, const std::string& path) const override
    {
        Note(path, true);
        return false;
    }

    std::vector<Access> Taken() const
    {
        std::lock_guard<std::mutex> lock(mMutex);
        return mAccesses;
    }
    // The first time the file was asked for; a status of -1 when it never was.
    Access FirstAsked(const std::string& path) const
    {
        for (const Access& access : Taken()) {
            if (!access.listing && access.path == path) {
                return access;
            }
        }
        return {};
    }
    // In order, the data folders listed (unless left out) and the named files when first asked for, each
    // with the status.
    std::vector<std::pair<std::string, int32_t>> Sequence(const std::vector<std::string>& files,
                                                          bool with_folders = true) const
    {
        std::vector<std::pair<std::string, int32_t>> sequence;
        std::vector<std::string> seen;
        for (const Access& access : Taken()) {
            const bool file = std::find(files.begin(), files.end(), access.path) != files.end();
            const bool first = std::find(seen.begin(), seen.end(), access.path) == seen.end();
            if ((with_folders && access.listing && access.path.rfind("data/", 0) == 0) ||
                (!access.listing && file && first)) {
                sequence.emplace_back(access.path, access.status);
                seen.push_back(access.path);
            }
        }
        return sequence;
    }

private:
    void Note(const std::string& path, bool listing) const
    {
        std::lock_guard<std::mutex> lock(mMutex);
        mAccesses.push_back(
            {path, listing, GetLoadStatus(), GetFrameProfiler().IsMainThread(), std::this_thread::get_id()});
    }

    std::vector<std::pair<zoru::FileSystem*, std::vector<zoru::IFileDevice*>>> mWatched;
    mutable std::mutex mMutex;
    mutable std::vector<Access> mAccesses;
};

// The test program's platform in all but its configuration, which is a user configuration as the game's
// start gives it. Installed while it lives.
class UserConfigPlatform final : public zoru::IPlatform
{
public:
    UserConfigPlatform() : mReal(zoru::IPlatform::Instance())
    {
        mInternalWidth = mReal->GetInternalWidth();
        mInternalHeight = mReal->GetInternalHeight();
        zoru::IPlatform::SetInstance(this);
    }
    ~UserConfigPlatform() override { zoru::IPlatform::SetInstance(mReal); }
    UserConfigPlatform(const UserConfigPlatform&) = delete;
    UserConfigPlatform& operator=(const UserConfigPlatform&) = delete;

    void StartMainLoop() override {}
    zoru::IApplication* GetApplication() override { return mReal->GetApplication(); }
    zoru::IGraphics* GetGraphics() override { return mReal->GetGraphics(); }
    void* GetAuxiliaryDevice() override { return mReal->GetAuxiliaryDevice(); }
    zoru::FileSystem* GetFileSystem() override { return mReal->GetFileSystem(); }
    zoru::Mouse* GetMouse() override { return mReal->GetMouse(); }
    zoru::Touch* GetTouch() override { return mReal->GetTouch(); }
    zoru::Keyboard* GetKeyboard() override { return mReal->GetKeyboard(); }
    int GetJoystickCount() override { return mReal->GetJoystickCount(); }
    zoru::Joystick* GetJoystick(int n) override { return mReal->GetJoystick(n); }
    std::string GetKeyName(int keycode) override { return mReal->GetKeyName(keycode); }
    int GetFrameNum() override { return mReal->GetFrameNum(); }
    double GetTime() override { return mReal->GetTime(); }
    bool IsPlayingBack() override { return mReal->IsPlayingBack(); }
    std::uint32_t GetRandomSeed() override { return mReal->GetRandomSeed(); }
    std::uint32_t GetStartSeed() override { return mReal->GetStartSeed(); }
    std::string GetWorkingDir() override { return mReal->GetWorkingDir(); }
    zoru::AppConfig* GetApplicationConfig() override { return &config; }

    SelkorAppConfig config;

private:
    zoru::IPlatform* mReal;
};

// The load as the loading screen starts it off the main thread, up to its status 0.
void LoadOnAThreadOfItsOwn(DeathMatch& application)
{
    LockGraphicsForLoad();
    SetLoadStatus(2);
    std::thread loading([&application] { LoadWorld(application); });
    loading.join();
    UploadGraphicsOfLoad();
}

bool HasDeathListener()
{
    const auto& handlers = MessageHandlerList<Message_Death>();
    return std::any_of(handlers.begin(), handlers.end(), [](IMessageHandler<Message_Death>* handler) {
        return dynamic_cast<Death_MessageListener*>(handler) != nullptr;
    });
}

TEST_F(WorldLoad, TheLoadingThreadArmsTheSessionBeforeItsStatusReadsZero)
{
    DeathMatch application;
    CreateDebugUI(); // with the globals, as the application's start makes it
    ASSERT_NE(GetGameGlobals().debug_ui, nullptr);
    ASSERT_EQ(application.GetDebugUI(), nullptr);
    ASSERT_FALSE(HasDeathListener());
    ASSERT_EQ(GetStartOverlay(), nullptr);
    LoadOnAThreadOfItsOwn(application);
    ASSERT_EQ(GetLoadStatus(), 0);
    ASSERT_FALSE(application.IsWorldLoaded()) << "the hand-over has not run";

    // The slots, each with its colour, and the spawn ten frames after the hand-over.
    PlayerSlots& slots = application.GetPlayerSlots();
    EXPECT_EQ(slots.GetPlayers().size(), 4u);
    const uint32_t colours[] = {0xFFFFFFFFu, 0xFFFF8080u, 0xFF80FF80u, 0xFF8080FFu};
    for (size_t slot = 0; slot < 4; ++slot) {
        EXPECT_EQ(slots.GetPlayerColor(slot), colours[slot]) << "slot " << slot;
    }
    EXPECT_EQ(slots.GetSpawnCountdown(), 10);
    EXPECT_EQ(application.GetPlayerMarkers().size(), 4u) << "a place for each slot's off-screen arrow";
    EXPECT_NE(GetGameGlobals().director, nullptr);
    // No tree was saved: the load builds the coarse one from the biome map after the director's start.
    ASSERT_NE(GetWorldOfTheLoad(), nullptr);
    EXPECT_GT(GetWorldOfTheLoad()->GetWorldTree().GetPoolBytesUsed(), 0);
    EXPECT_EQ(application.GetDebugUI(), GetGameGlobals().debug_ui);
    EXPECT_TRUE(HasDeathListener());
    ASSERT_NE(GetStartOverlay(), nullptr);
    EXPECT_EQ(GetStartOverlay()->GetScaleX(), 1000000.0f) << "the black screen covers any screen";
    EXPECT_EQ(GetStartOverlay()->GetScaleY(), 1000000.0f);
    EXPECT_EQ(GetStartOverlay()->GetParent(), nullptr) << "the UI root takes it at the hand-over";
    EXPECT_EQ(GetDemoIdleCountdown(), DEBUG_DEMO_MODE_RESET_TIMEOUT_FRAMES);

    // The collision and hit-box systems hold the world's raytracer; the main thread's accessor waits for
    // the hand-over.
    ZEF::SystemManager& systems = ZEF::SystemManager::Get();
    auto* collision = systems.GetSystem<CharacterCollisionSystem>();
    auto* player_collision = systems.GetSystem<PlayerCollisionSystem>();
    auto* walker = systems.GetSystem<ControllerGoombaAISystem>();
    auto* hitboxes = systems.GetSystem<HitboxSystem>();
    ASSERT_TRUE(collision && player_collision && walker && hitboxes);
    EXPECT_NE(collision->mRaytracer, nullptr);
    EXPECT_EQ(player_collision->mRaytracer, collision->mRaytracer);
    EXPECT_EQ(walker->mCollisionChecker, collision->mRaytracer);
    EXPECT_EQ(hitboxes->mRaytracer, collision->mRaytracer);
    EXPECT_EQ(GetCellRaytracer(), nullptr);
    // A new world's camera stands at the origin until the load moves it.
    EXPECT_EQ(GetWorldOfTheLoad()->GetCameraPos().x, -128.0f);
    EXPECT_EQ(GetWorldOfTheLoad()->GetCameraPos().y, -216.0f);

    // Each step's time in the load's order, the last line with the time since the camera's move.
    const std::string log = TakeLog();
    size_t from = 0;
    for (const char* line : {"Loading 1 : ", "Generating world state", "Loading 2 : ", "Loading 3 : ",
                             "Loading 4 : ", "Loading 5: ", "Loading 6: ", "Loading took: "}) {
        const size_t at = log.find(line, from);
        EXPECT_NE(at, std::string::npos) << '"' << line << "\" after the line before it in:\n" << log;
        from = at == std::string::npos ? from : at;
    }
    EXPECT_TRUE(
        std::regex_search(log, std::regex("\nLoading took: [-+.0-9e]+ \\(preload took: [-+.0-9e]+\\)\n")))
        << log;

    // The application hears of its players' end from the load on.
    ZEF::EntityManager* entities = GetGlobalEntityManager();
    ZEF::Entity* player = entities->CreateEntity();
    slots.GetPlayers()[0] = player;
    entities->DestroyEntity(player);
    EXPECT_EQ(slots.GetPlayers()[0], nullptr);
    application.ListenToEntityEvents(nullptr);
}

constexpr char kGenomeRelations[] = "data/genome_relations.csv";
constexpr char kBlackScreen[] = "data/ui_gfx/black_screen.xml";

// With the read-ahead, the entity folders and then the picture folders, each in its order, the status
// falling to 1 between them; without it the status falls to 1 right after the genome relations. The
// black screen, made after either, sees 1; the end of the load 0.
TEST_F(WorldLoad, TheStatusFallsToOneAfterTheEntityFoldersOrWithoutThemAfterTheGenomeRelations)
{
    const std::vector<std::string> entity_folders = {"data/entities/animals/", "data/entities/items/",
                                                     "data/entities/projectiles/", "data/entities/buildings/",
                                                     "data/entities/props/"};
    const std::vector<std::string> picture_folders = {"data/enemies_gfx/",
                                                      "data/items_gfx/",
                                                      "data/projectiles_gfx/",
                                                      "data/vegetation/",
                                                      "data/particles/",
                                                      "data/particles/bloodsplatters/",
                                                      "data/particles/muzzle_flashes/",
                                                      "data/ui_gfx/game_over_menu/"};
    const bool kept = DEBUG_USE_PRELOAD;
    for (const bool preload : {true, false}) {
        SCOPED_TRACE(preload ? "with the read-ahead" : "without the read-ahead");
        DEBUG_USE_PRELOAD = preload;
        std::vector<std::pair<std::string, int32_t>> expected = {{kGenomeRelations, 2}};
        for (const std::string& folder : preload ? entity_folders : std::vector<std::string>{}) {
            expected.emplace_back(folder, 2);
        }
        for (const std::string& folder : preload ? picture_folders : std::vector<std::string>{}) {
            expected.emplace_back(folder, 1);
        }
        expected.emplace_back(kBlackScreen, 1);

        LoadFileWatch watch;
        DeathMatch application;
        LoadOnAThreadOfItsOwn(application);
        EXPECT_EQ(GetLoadStatus(), 0);
        EXPECT_EQ(watch.Sequence({kGenomeRelations, kBlackScreen}), expected);
        application.ListenToEntityEvents(nullptr);
        ReleaseLoadedWorld();
        ForgetStartOverlay();
    }
    DEBUG_USE_PRELOAD = kept;
}

// Code that only the main thread may run (the profiler's statistics) counts the loading thread as main
// while it loads. A load off the main thread gives the mark back at its end; a single-threaded one runs
// on the main thread itself, whose mark stays.
TEST_F(WorldLoad, TheLoadingThreadCountsAsMainWhileItLoadsAndAfterwardsOnlyWhenSingleThreaded)
{
    const bool kept = DEBUG_SINGLE_THREADED_LOADING;
    for (const bool single_threaded : {false, true}) {
        SCOPED_TRACE(single_threaded ? "single-threaded" : "a loading job");
        DEBUG_SINGLE_THREADED_LOADING = single_threaded;
        LoadFileWatch watch;
        DeathMatch application;
        bool before = true;
        bool after = !single_threaded;
        LockGraphicsForLoad();
        SetLoadStatus(2);
        std::thread loading([&] {
            before = GetFrameProfiler().IsMainThread();
            LoadWorld(application);
            after = GetFrameProfiler().IsMainThread();
        });
        loading.join();
        UploadGraphicsOfLoad();
        EXPECT_FALSE(before);
        EXPECT_EQ(watch.FirstAsked(kGenomeRelations).status, 2) << "asked for during the load";
        EXPECT_TRUE(watch.FirstAsked(kGenomeRelations).counts_as_main);
        EXPECT_EQ(after, single_threaded);
        application.ListenToEntityEvents(nullptr);
        ReleaseLoadedWorld();
        ForgetStartOverlay();
    }
    DEBUG_SINGLE_THREADED_LOADING = kept;
}

// A playback replays its input by frame number, so its world loads on the calling thread, within one
// frame, as with the option or the debug tunable.
TEST(WorldLoadThreads, APlaybackLoadsOnTheCallingThreadAsTheOptionAndTheTunableMakeIt)
{
    struct Case
    {
        const char* name;
        bool playback;
        bool option;
        bool tunable;
        bool single_threaded;
    };
    const Case cases[] = {
        {"none of them", false, false, false, false},
        {"a playback", true, false, false, true},
        {"the option", false, true, false, true},
        {"the tunable", false, false, true, true},
    };
    SelkorAppConfig config;
    FramePlatform platform;
    platform.config = &config;
    zoru::IPlatform* previous = zoru::IPlatform::SetInstance(&platform);
    const bool kept = DEBUG_SINGLE_THREADED_LOADING;
    for (const Case& c : cases) {
        config.do_a_playback = c.playback;
        config.single_threaded_loading = c.option;
        DEBUG_SINGLE_THREADED_LOADING = c.tunable;
        EXPECT_EQ(IsSingleThreadedLoading(), c.single_threaded) << c.name;
    }
    DEBUG_SINGLE_THREADED_LOADING = kept;
    zoru::IPlatform::SetInstance(previous);
}

std::vector<std::string> PerkIds()
{
    std::vector<std::string> ids;
    for (const PerkRecord& perk : GetPerkList()) {
        ids.push_back(perk.id);
    }
    return ids;
}

// The progress screen lists the perks the perk script registers; the list is the program's, so a
// second world lists each of them once still.
TEST_F(WorldLoad, TheLoadRegistersTheShippedPerksOncePerProgram)
{
    const std::vector<std::string> shipped = {"PROTECTION_FIRE", "SURE_FOOTED"};
    for (const char* load : {"a load", "the next load"}) {
        DeathMatch application;
        LoadOnAThreadOfItsOwn(application);
        EXPECT_EQ(PerkIds(), shipped) << load;
        application.ListenToEntityEvents(nullptr);
        ReleaseLoadedWorld();
        ForgetStartOverlay();
    }
}

// The statistics, both their files, and then the spawn scripts' table, all read during the load before
// it asks whether a world state is saved: the world's generation calls the table's scripts.
TEST_F(WorldLoad, TheLoadReadsTheStatisticsAndTheSpawnScriptTableBeforeItLooksForASavedWorld)
{
    const std::vector<std::string> files = {"??STA/_stats.xml", "??STA/_stats.vadiriruv",
                                            "data/scripts/wang_scripts.csv", "??SAV/world_state.vadiriruv"};
    LoadFileWatch watch;
    DeathMatch application;
    LoadOnAThreadOfItsOwn(application);
    std::vector<std::pair<std::string, int32_t>> expected;
    for (const std::string& file : files) {
        expected.emplace_back(file, 2);
    }
    EXPECT_EQ(watch.Sequence(files, false), expected);
    application.ListenToEntityEvents(nullptr);
}

// The load asks the update server for the newest build's hash when, and only when, the user's
// configuration allows it; a stand-in answers, so no request leaves the machine.
TEST_F(WorldLoad, TheLoadAsksForAnUpdateOnlyWhenTheUsersConfigurationAllowsIt)
{
    struct Case
    {
        const char* name;
        bool user_configuration;
        bool allowed;
        int requests;
    };
    const Case cases[] = {
        {"no user configuration", false, false, 0},
        {"the user turned it off", true, false, 0},
        {"the user allows it", true, true, 1},
    };
    const PersistenceSettings kept = GetPersistenceSettings();
    GetPersistenceSettings().update_server = "updates.example";
    std::vector<std::pair<std::string, int32_t>> requests;
    GetUpdateCheck().SetVersionRequest([&requests](const std::string& host) {
        requests.emplace_back(host, GetLoadStatus());
        return std::string("a newer build");
    });
    for (const Case& c : cases) {
        requests.clear();
        std::unique_ptr<UserConfigPlatform> platform;
        if (c.user_configuration) {
            platform = std::make_unique<UserConfigPlatform>();
            platform->config.check_for_updates = c.allowed;
        }
        DeathMatch application;
        LoadOnAThreadOfItsOwn(application);
        EXPECT_EQ(requests.size(), static_cast<size_t>(c.requests)) << c.name;
        for (const auto& [host, status] : requests) {
            EXPECT_EQ(host, "updates.example") << c.name;
            EXPECT_EQ(status, 2) << c.name << ": during the load";
        }
        application.ListenToEntityEvents(nullptr);
        ReleaseLoadedWorld();
        ForgetStartOverlay();
    }
    GetUpdateCheck().SetVersionRequest(nullptr);
    GetPersistenceSettings() = kept;
}

// The main thread's start of a load, single-threaded as the user's option makes it, and the loading
// screen's hand-over after it.
class WorldLoadStart : public WorldLoad
{
protected:
    void SetUp() override
    {
        WorldLoad::SetUp();
        mPlatform.config.single_threaded_loading = true;
        mPlatform.config.has_been_started_before = true; // the display's size is not this test's
        mApplication = std::make_unique<DeathMatch>();
    }
    void TearDown() override
    {
        // No load is left pending, nor a frame step on this application.
        FinishLoadingIfDone(*mApplication);
        mApplication->ListenToEntityEvents(nullptr);
        for (const FrameStep step :
             {FrameStep::StoreCallbacks, FrameStep::GameWorldUpdate, FrameStep::RigidBodyWait,
              FrameStep::Streaming, FrameStep::PausedStreaming, FrameStep::SessionEndOfFrame,
              FrameStep::PausedSessionEnd}) {
            SetFrameStepHook(step, {});
        }
        mApplication.reset();
        WorldLoad::TearDown();
    }

    UserConfigPlatform mPlatform;
    std::unique_ptr<DeathMatch> mApplication;
};

// The tunables are read afresh on the calling thread before the load begins (the workers of the
// generation read them); single-threaded, the whole load runs within the call, which returns with the
// status at 0.
TEST_F(WorldLoadStart, ASingleThreadedStartReadsTheTunablesFirstAndReturnsWithTheWorldLoaded)
{
    LoadFileWatch watch;
    zoru::IGraphics* graphics = zoru::IPlatform::Instance()->GetGraphics();
    ASSERT_NE(graphics, nullptr);
    ASSERT_FALSE(graphics->GetMultithreadLock());
    StartLoading(*mApplication);
    EXPECT_EQ(GetLoadStatus(), 0);
    EXPECT_NE(GetWorldOfTheLoad(), nullptr);
    EXPECT_TRUE(graphics->GetMultithreadLock()) << "textures made by the load wait for the hand-over";
    ASSERT_TRUE(FinishLoadingIfDone(*mApplication));
    EXPECT_FALSE(graphics->GetMultithreadLock());
    const LoadFileWatch::Access tunables = watch.FirstAsked("data/magic_numbers.xml");
    EXPECT_EQ(tunables.status, 0) << "read before the load's status 2";
    EXPECT_EQ(tunables.thread, std::this_thread::get_id());
    const LoadFileWatch::Access genome = watch.FirstAsked(kGenomeRelations);
    EXPECT_EQ(genome.status, 2);
    EXPECT_EQ(genome.thread, std::this_thread::get_id()) << "the load ran on the calling thread";
}

// The stain atlas needs the graphics device's context, so the hand-over makes it, anew for each world:
// 1024 x 1024 texels in pages of 64 x 64.
TEST_F(WorldLoadStart, TheHandOverMakesTheStainAtlas)
{
    StartLoading(*mApplication);
    ASSERT_EQ(GetLoadStatus(), 0);
    EXPECT_EQ(GetStainVirtualTexture(), nullptr) << "none before the hand-over";
    ASSERT_TRUE(FinishLoadingIfDone(*mApplication));
    const VirtualTexture* atlas = GetStainVirtualTexture();
    ASSERT_NE(atlas, nullptr);
    EXPECT_NE(atlas->GetTexture(), nullptr);
    EXPECT_EQ(atlas->GetWidth(), 1024);
    EXPECT_EQ(atlas->GetHeight(), 1024);
    EXPECT_EQ(atlas->GetPageCount(), 16 * 16);
    int32_t x = -1;
    int32_t y = -1;
    atlas->GetPagePosition(1, x, y);
    EXPECT_EQ(std::make_pair(x, y), std::make_pair(64, 0));
    atlas->GetPagePosition(16, x, y);
    EXPECT_EQ(std::make_pair(x, y), std::make_pair(0, 64));
}

} // namespace
