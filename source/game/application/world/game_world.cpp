/*
 * Builds, steps, saves and takes down the running game world. The constructor makes the terrain
 * first, then the cell world on top of it, then the bodies and the world simulation, and fills
 * shared hook tables with callbacks into this object, which the destructor empties again. The
 * rendering arrives later through SetRendering, so the methods here that need it test mRendering
 * first. Each step runs Update, and EndFrame then reopens the camera for unforced moves. The two
 * save functions write the chunks, world tree, simulation and pixel scenes that a continued world
 * starts from.
 */
#include "game/application/world/game_world.h"

#include "component_framework/entity.h"
#include "component_framework/entity_manager.h"
#include "component_framework/message_handler.h"
#include "component_framework/message_types_combat.h"
#include "component_updators/explosions/explosion_factory.h"
#include "component_updators/player/camera_bound_store.h"
#include "component_updators/world_props/vegetation_planting.h"
#include "game/application/game_state/command_line.h"
#include "game/application/game_state/game_globals.h"
#include "game/application/game_state/job_pools.h"
#include "game/application/game_state/load_status.h"
#include "game/application/world/iworld_rendering.h"
#include "game/application/world/stream_info.h"
#include "game/application/world/world_sprite_layers.h"
#include "gameplay_utils/hooks/biome_spawn_search.h"
#include "gameplay_utils/hooks/grid_particle_hooks.h"
#include "gameplay_utils/hooks/grid_world_entity_hooks.h"
#include "gameplay_utils/services/entity_material_conversion.h"
#include "gameplay_utils/sprites/world_sprites.h"
#include "grid/cells/cell_factory.h"
#include "grid/generation/biome.h"
#include "grid/world/grid_world.h"
#include "persistence/magic_numbers.h"
#include "physics/cell_bodies/cell_body_world.h"
#include "physics/cell_bodies/pixel_sprite.h"
#include "procedural_utils/biome/biome_terrain.h"
#include "utils/logger/logger.h"
#include "zoru/fileio/file_system.h"
#include "zoru/iplatform.h"

#include <cmath>

namespace {

constexpr char kPixelScenesFile[] = "??SAV/world/world_pixel_scenes.xml";
constexpr char kDataPixelScenesFile[] = "data/biome/_pixel_scenes.xml";
constexpr char kBiomeListFile[] = "data/biome/_biomes_all.xml";
// Not owned: SetGameWorld stores the pointer and the world's destructor clears it.
GameWorld* gGameWorld = nullptr;
std::function<void(const worldgen::DebugText&)> gDebugTextSink;

zoru::FileSystem& SaveFiles()
{
    // The platform's file system wins; the singleton is only the fallback and must exist then, as
    // it is dereferenced unchecked.
    zoru::FileSystem* files = zoru::GetPlatformFileSystem();
    return files ? *files : *zoru::GetFileSystemSingleton();
}

// The pending and done pixel scenes, so that a continued world places nothing twice.
void SavePixelScenes(worldgen::BiomeTerrain& terrain)
{
    if (!worldgen::SavePixelSceneList(terrain.GetPixelScenes().MakeSaveList(), kPixelScenesFile)) {
        logger_error << "Error! Couldn't write " << kPixelScenesFile << "\n";
    }
}

// The saved lists come before the terrain is built; the data set's list after it.
void LoadPixelSceneFile(worldgen::BiomeTerrain& terrain, const char* file)
{
    // A missing file is no error: a new world has no saved list yet, and the terrain's scenes stay
    // as they are.
    if (!SaveFiles().DoesExist(file)) {
        return;
    }
    worldgen::PixelSceneList list;
    if (worldgen::LoadPixelSceneList(list, file)) {
        terrain.GetPixelScenes().LoadList(list);
    }
}

// Without the file the record keeps the state it was constructed with.
template <typename T> void LoadIfPresent(const char* path, T& record)
{
    if (SaveFiles().DoesExist(path)) {
        grid::LoadFromFile(SaveFiles(), path, record);
    }
}

} // namespace

GameStreamingHooks::GameStreamingHooks(ZEF::EntityManager* entities, CellFactory* cells)
    : mEntities(entities), mCells(cells)
{
}

bool GameStreamingHooks::IsSavingDisabled()
{
    return !IsSavingAllowed();
}

bool GameStreamingHooks::WaitsForChunks()
{
    return IsSingleThreadedLoading();
}

void GameStreamingHooks::SaveAreaEntities(const grid::IntRect& rect)
{
    ::SaveAreaEntities({&SaveFiles(), mEntities, &GetCameraBoundStore()}, rect.x, rect.y, rect.w, rect.h);
}

bool GameStreamingHooks::WriteAreaEntities(const grid::IntRect& rect)
{
    return WriteAreaEntitiesKeepingThem({&SaveFiles(), mEntities, &GetCameraBoundStore()}, rect.x, rect.y,
                                        rect.w, rect.h);
}

void GameStreamingHooks::LoadAreaEntities(const grid::IntRect& rect)
{
    // Only the corner goes into the load, while the save passes the size as well.
    const std::vector<ZEF::Entity*> loaded =
        ::LoadAreaEntities({&SaveFiles(), mEntities, &GetCameraBoundStore()}, rect.x, rect.y);
    // Converting here, as entities are loaded, also reaches areas that stream in long after the
    // mode was switched on. Without a cell factory the material passed on is -1.
    if (!GetGameGlobals().everything_to_gold || loaded.empty()) {
        return;
    }
    // Bodies keep their shape as solid gold; gold dust is a powder.
    const int32_t gold = mCells ? mCells->GetType("gold_box2d") : -1;
    for (ZEF::Entity* entity : loaded) {
        ConvertEntityBodiesToMaterial(mEntities, entity, gold);
    }
}

void GameStreamingHooks::AddBackgroundRect(const grid::IntRect& chunk, float top, float bottom,
                                           const std::string& image)
{
    // Looked up at each call; a request that comes while no world is registered is dropped.
    if (GameWorld* world = GetGameWorld()) {
        world->AddBackgroundRect(chunk.x, chunk.y, chunk.w, chunk.h, top, bottom, image);
    }
}

// The order of the steps matters. The cell world takes the finished terrain and streams chunks
// while it is being made, so the terrain's hooks have to be in place before it. The rendering does
// not exist at that point, so scene backgrounds requested then are queued.
GameWorld::GameWorld(CellFactory* cells, uint32_t world_seed, ZEF::EntityManager* entities)
    : mTerrain(std::make_unique<worldgen::BiomeTerrain>(world_seed))
{
    LoadPixelSceneFile(*mTerrain, kPixelScenesFile);
    mTerrain->Init(cells, kBiomeListFile, ChooseBiomeMapFile(BIOME_MAP), GetGridJobPools().update);
    // Spawns that ask for a safety check search the streamed cells for a standing place.
    InstallSpawnLocationSearch(*mTerrain);
    LoadPixelSceneFile(*mTerrain, kDataPixelScenesFile);
    // Reads the live camera at each call. The casts cut towards zero, so an x of -0.5 is handed
    // out as 0. Until the camera's size is set further down, width and height are zero.
    mTerrain->GetGameHooks().camera_rect = [this](grid::IntRect& out) {
        out = {static_cast<int32_t>(mCamera.rect[0]), static_cast<int32_t>(mCamera.rect[1]),
               static_cast<int32_t>(mCamera.rect[2]), static_cast<int32_t>(mCamera.rect[3])};
        return true;
    };
    // The entity manager is captured as a pointer and dereferenced in the callback, so it must not
    // be null and must outlive the terrain's use of this hook.
    mTerrain->GetGameHooks().kill_entities_in_box = [entities](int32_t x0, int32_t y0, int32_t x1,
                                                               int32_t y1) {
        KillEntitiesForReload(*entities, x0, y0, x1, y1);
    };
    // The sink is read when a text arrives, so one that is set after the world was made still gets
    // the later texts.
    mTerrain->GetGameHooks().debug_text = [](const worldgen::DebugText& text) {
        if (gDebugTextSink) {
            gDebugTextSink(text);
        }
    };
    mTerrain->GetGameHooks().frame_number = [] { return GetGameGlobals().frame_number; };
    mTerrain->GetGameHooks().debug_tree = [this](const worldgen::TreeDebugMark& mark) {
        if (mark.rule && mark.rule->component) {
            ShowTreeWhileDebugging({mark.game_world, mark.world, mTerrain->GetWorldSeed(), mark.x, mark.y},
                                   *mark.rule->component, mark.placed);
        }
    };
    // Scene backgrounds, plant sprites and pixel sprites show in the world's sprite layers; pixel
    // sprites name their materials in the game's registry.
    mTerrain->GetGameHooks().add_background = [this](const worldgen::BackgroundRequest& request) {
        AddSceneBackground(request);
    };
    GetVegetationGameHooks().add_visual_plant = [this](const VisualPlantRequest& request) {
        return AddVisualPlant(request);
    };
    // A tree that did not fit shows where it would have stood (only while the trees are debugged);
    // before the rendering exists there is no layer to show it in.
    GetVegetationGameHooks().debug_sprite = [this](const VegetationDebugSprite& picture) {
        if (mRendering) {
            mRendering->GetSprites().AddTreeDebugPicture(picture);
        }
    };
    // This table and the vegetation one are reached through global getters, not held by the world.
    // A second GameWorld would replace the callbacks of the first, and the destructor of either
    // would clear them for both.
    PixelSpriteHooks& pixel_sprites = GetPixelSpriteHooks();
    pixel_sprites.cells = cells;
    pixel_sprites.add = [this](PixelSprite* sprite) { AddPixelSprite(sprite); };
    pixel_sprites.remove = [this](PixelSprite* sprite) { return RemovePixelSprite(sprite); };
    pixel_sprites.listed = [this]() -> const std::vector<PixelSprite*>* {
        return mRendering ? &mRendering->GetSprites().GetPixelSprites() : nullptr;
    };
    // The border is added on the left and on the right; the height passed below has none.
    const int32_t width = VIRTUAL_RESOLUTION_X + 2 * GRID_RENDER_BORDER;
    // A continued world reads back the chunks its files hold; only the others are generated. The list
    // goes in with the world, which streams the view at the origin as it is made.
    const grid::GridWorldStart start{&GetStreamInfo().saved_chunks, VIRTUAL_RESOLUTION_X, VIRTUAL_RESOLUTION_Y};
    mGridWorld = std::make_unique<grid::GridWorld>(this, true, width, VIRTUAL_RESOLUTION_Y, mTerrain.get(),
                                                   cells, GetGridJobPools(), start);
    mStreamingHooks = std::make_unique<GameStreamingHooks>(entities, cells);
    // Only a bare pointer is handed over. mStreamingHooks keeps the ownership and has to live for
    // as long as the streaming may call it.
    mGridWorld->GetThreadImpl()->GetChunkStreaming().hooks = mStreamingHooks.get();
    InstallGridWorldEntitySpawner(*mGridWorld, entities);
    InstallActiveWorldArea();
    mGridWorld->GetTexture().SetClock({[] { return GetGameGlobals().frame_number; },
                                       [] { return static_cast<double>(GetGameGlobals().game_time); }});
    // Takes the cell world by reference, so it can only be made after it and must not be used once
    // that is gone.
    mBodies = std::make_unique<grid::CellBodyWorld>(*mGridWorld);
    // The address is passed, not the number, so the bodies see the counter as it advances.
    mBodies->SetGameFrame(&GetGameGlobals().frame_number);
    mBodies->SetStepTimeSink([](float milliseconds) { GetGameGlobals().physics_step_time = milliseconds; });
    // MoveTo changes only the corner of the rectangle and centres it by half this size, so the
    // size has to be set before the first camera move.
    mCamera.rect[2] = static_cast<float>(VIRTUAL_RESOLUTION_X);
    mCamera.rect[3] = static_cast<float>(VIRTUAL_RESOLUTION_Y);
    mWorldSim = std::make_unique<grid::WorldSim>(GetGameGlobals().frame_number);
    LoadIfPresent(grid::kWorldTreeFile, mWorldTree);
    LoadIfPresent(grid::kWorldSimFile, *mWorldSim);
}

void GameWorld::BuildWorldTreeUnlessSaved()
{
    // When the file exists the constructor has already read the tree from it, and building it
    // again from the biome map would write over the saved state.
    if (!SaveFiles().DoesExist(grid::kWorldTreeFile)) {
        BuildWorldTreeFromBiomeMap(mWorldTree, *mTerrain);
    }
}

GameWorld::~GameWorld()
{
    // Another world may have been registered in the meantime; its pointer must survive the end of
    // this one.
    if (gGameWorld == this) {
        gGameWorld = nullptr;
    }
    // The trees' debug texts stay wired: the debug room installs that hook once for every world.
    GetVegetationGameHooks().add_visual_plant = nullptr;
    GetVegetationGameHooks().debug_sprite = nullptr;
    // The material registry was lent for the world's life: a pixel sprite made later must not name
    // its materials in a registry that may be gone.
    GetPixelSpriteHooks().cells = nullptr;
    GetPixelSpriteHooks().add = nullptr;
    GetPixelSpriteHooks().remove = nullptr;
    GetPixelSpriteHooks().listed = nullptr;
    GetPixelSpriteHooks().active_area = nullptr;
    // The source holds a reference to the cell world, so the globals' frame step must not find it
    // after this world has gone.
    GetGameGlobals().active_world_area_source = nullptr;
}

// The globals' frame step copies the loaded chunks' area; the flying cells and the pixel sprites read
// that copy, so every reader of a frame sees the same area.
void GameWorld::InstallActiveWorldArea()
{
    // The lambda captures the cell world itself, not this object, so it would dangle if mGridWorld
    // were ever replaced without installing the area again.
    grid::GridWorld& world = *mGridWorld;
    GetGameGlobals().active_world_area_source = [&world] { return LoadedChunkArea(world); };
    InstallGridParticleHooks(
        world, [] { return GetGameGlobals().active_world_area; },
        [] { return static_cast<double>(GetGameGlobals().game_time); }, nullptr);
    // Before the globals' step has copied an area there is none to leave: no sprite counts as outside.
    GetPixelSpriteHooks().active_area = [](grid::IntRect& out) {
        const types::aabb& area = GetGameGlobals().active_world_area;
        // Turns two corners into a corner and a size: an area from x -512 to 1024 gives x -512 and
        // width 1536.
        out = {static_cast<int32_t>(area.min_x), static_cast<int32_t>(area.min_y),
               static_cast<int32_t>(area.max_x - area.min_x), static_cast<int32_t>(area.max_y - area.min_y)};
        return out.w > 0 && out.h > 0;
    };
}

void GameWorld::SetRendering(std::unique_ptr<IWorldRendering> rendering)
{
    mRendering = std::move(rendering);
    // The backgrounds of the saved scene lists were read while the world loaded.
    std::vector<worldgen::BackgroundRequest> waiting;
    // Swapping the queue out keeps the loop off the live vector. If a null rendering is set,
    // AddSceneBackground pushes each request back onto that queue, which would upset a loop
    // running over it.
    waiting.swap(mTerrain->GetGameHooks().backgrounds);
    for (const worldgen::BackgroundRequest& request : waiting) {
        AddSceneBackground(request);
    }
}

void GameWorld::PrepareParticleVertices()
{
    if (mRendering) {
        mRendering->PrepareParticleVertices();
    }
}

void GameWorld::Draw(zoru::IGraphics* graphics, const std::vector<ZEF::Entity*>& players)
{
    if (mRendering) {
        mRendering->Draw(graphics, players);
    }
}

void GameWorld::AddBackgroundRect(int x, int y, int width, int /*height*/, float top, float bottom,
                                  const std::string& file_name)
{
    // Without a rendering the rectangle is dropped, whereas scene backgrounds are kept for later.
    if (mRendering) {
        ::AddBackgroundRect(*mRendering->GetBackgroundContainer(), x, y, width, top, bottom, file_name);
    }
}

void GameWorld::AddSceneBackground(const worldgen::BackgroundRequest& request)
{
    if (!mRendering) {
        // SetRendering empties this queue once there are layers to draw in.
        mTerrain->GetGameHooks().backgrounds.push_back(request);
        return;
    }
    mRendering->GetSprites().AddSceneBackground(request);
}

VisualPlantSprite GameWorld::AddVisualPlant(const VisualPlantRequest& request)
{
    // The answer is kNoGameWorld although the world exists: without a rendering there is no layer
    // for the plant. The request is not kept, so the caller has to cope with the refusal.
    if (!mRendering) {
        logger_error << "Error GetGameWorld() " << this
                     << " and GetGameWorld()->GetSpriteContainer(): " << static_cast<void*>(nullptr) << "\n";
        return VisualPlantSprite::kNoGameWorld;
    }
    return mRendering->GetSprites().AddVisualPlant(request);
}

kuvo::math::CVector2<float> GameWorld::ScreenToWorld(const kuvo::math::CVector2<float>& screen) const
{
    zoru::IPlatform* platform = zoru::IPlatform::Instance();
    // With an internal width twice the virtual one, a screen x of 200 becomes 100 plus the drawn
    // corner's x, less the virtual offset. Without a platform the point comes back unchanged.
    return platform ? mCamera.ScreenToWorld(screen, platform->GetInternalWidth()) : screen;
}

void GameWorld::AddPixelSprite(PixelSprite* sprite)
{
    if (mRendering) {
        mRendering->GetSprites().AddPixelSprite(sprite);
    }
}

bool GameWorld::RemovePixelSprite(PixelSprite* sprite)
{
    return mRendering && mRendering->GetSprites().RemovePixelSprite(sprite);
}

render::PostFx* GameWorld::GetPostFx() const
{
    return mRendering ? mRendering->GetPostFx() : nullptr;
}

void GameWorld::Update(float dt, int32_t frame)
{
    // Due explosions first: they change cells directly, which only the main thread may do before the
    // cell world's threaded update starts.
    GetExplosionFactory().UpdateDelayedExplosions();
    mGridWorld->Update(dt);
    mWorldSim->Update(mWorldTree, mCamera.rect[0], frame);
    if (mRendering) {
        mRendering->Update(dt);
    }
    // SetCameraPos is what reads the shake vector, so the stepped value shows from the next camera
    // move on.
    mShake.Step();
}

void GameWorld::EndFrame(float dt)
{
    if (mRendering) {
        mRendering->EndFrame(dt);
    }
    // Without this reset a single jump would block all later unforced moves, since SetCameraPos
    // and MoveTo refuse them while the mark is set.
    mCamera.jumped = false;
}

void GameWorld::AddScreenShake(float strength, const kuvo::math::CVector2<float>& position)
{
    // A shake that is not taken up sends no message either.
    if (!mShake.Add(strength, position, mCamera.rect)) {
        return;
    }
    Message_CameraShake message;
    message.position = MessageVector2(position.x, position.y);
    // Receivers get the amount the shake has after the addition, not the strength that was passed
    // in.
    message.strength = mShake.amount;
    if (ZEF::EntityManager* entities = GetGlobalEntityManager()) {
        entities->BroadcastMessage(&message);
    }
}

void GameWorld::SaveStreamFiles()
{
    mGridWorld->SaveAllChunks();
    // Waiting here means the chunk saves are finished before the function goes on and returns.
    mGridWorld->GetThreadImpl()->GetChunkStreaming().WaitForSaves();
    // Without a drawing world nothing was placed, so the queued backgrounds stay as they were read.
    if (mRendering) {
        // This only fills the list in the stream info; the function does not write that list to a
        // file.
        GetStreamInfo().backgrounds = mRendering->GetSprites().CollectSpecialBackgrounds();
    }
    grid::SaveToFile(SaveFiles(), grid::kWorldTreeFile, mWorldTree);
    grid::SaveToFile(SaveFiles(), grid::kWorldSimFile, *mWorldSim);
    SavePixelScenes(*mTerrain);
}

bool GameWorld::WriteStreamFilesKeepingWorld()
{
    // Chunks on their way to their files (left with the camera) are in them before the set is taken.
    mGridWorld->GetThreadImpl()->GetChunkStreaming().WaitForSaves();
    bool written = mGridWorld->WriteAllChunksKeepingThem();
    if (mRendering) {
        GetStreamInfo().backgrounds = mRendering->GetSprites().CollectSpecialBackgrounds();
    }
    // The save stands left of the && so that it runs even when an earlier write has failed; the
    // other way round, one failure would skip the remaining files.
    written = grid::SaveToFile(SaveFiles(), grid::kWorldTreeFile, mWorldTree) && written;
    written = grid::SaveToFile(SaveFiles(), grid::kWorldSimFile, *mWorldSim) && written;
    // A failure here is only logged and does not change the returned result.
    SavePixelScenes(*mTerrain);
    return written;
}

// The box is given by two corners, not by a corner and a size.
void KillEntitiesForReload(ZEF::EntityManager& entities, int32_t x0, int32_t y0, int32_t x1, int32_t y1)
{
    std::vector<ZEF::Entity*> found;
    entities.GetEntitiesInBox({static_cast<float>(x0), static_cast<float>(y0)},
                              {static_cast<float>(x1), static_cast<float>(y1)}, found);
    for (ZEF::Entity* entity : found) {
        // Child entities, entities with mSerialize off and those tagged player_unit are left
        // alive.
        if (!entity->mParent && entity->mSerialize && !entity->HasTag("player_unit")) {
            entity->Kill();
        }
    }
}

float GetSurfaceHeightForBiome(const worldgen::BiomeTerrain& terrain, double x, const Biome* biome)
{
    if (!biome) {
        return 0.0f;
    }
    double low = 0.0;
    double high = 0.0;
    terrain.GetGradientBounds(x, biome, low, high);
    // Takes a point 45 percent of the way from the low bound to the high one: bounds of 100 and
    // 300 give 190.
    return static_cast<float>(low + 0.45 * (high - low));
}

float GetSurfaceHeight(const worldgen::BiomeTerrain& terrain, double x)
{
    // The biome is the one found at height 0 of this column.
    return GetSurfaceHeightForBiome(terrain, x, terrain.GetBiomeAt(x, 0.0));
}

namespace {

void BuildTreeBlock(grid::WorldTree& tree, const worldgen::BiomeTerrain& terrain, int32_t bx, int32_t by)
{
    const Biome* biome = terrain.GetBiomeAt(bx, by);
    // These blocks get no chunk at all. The test comes first, so either flag wins over
    // coarse_map_force_terrain below.
    if (!biome || biome->coarse_map_not_terrain || biome->coarse_map_cell_count_always_zero) {
        return;
    }
    const int32_t slot = grid::WorldTree::SlotAt(bx, by);
    if (biome->type != BIOME_TYPE::BIOME_PROCEDURAL || biome->coarse_map_force_terrain) {
        tree.CreateChunk(slot)->bytes.fill(255);
        return;
    }
    // Each of the 8 by 8 bytes stands for 64 cells a side, 512 in all. In the block at (512, 0),
    // row 3 and column 2 sample x 640 and y 192 and set byte 26. With a surface at 190 that byte
    // is filled, while row 2 at y 128 stays empty.
    for (int32_t row = 0; row < 8; ++row) {
        for (int32_t column = 0; column < 8; ++column) {
            const int32_t x = bx + 64 * column;
            const float y = static_cast<float>(by + 64 * row);
            if (y > GetSurfaceHeightForBiome(terrain, x, biome)) {
                // The chunk is asked for inside the test, so a block with no sample below the
                // surface creates none. Repeated calls for one slot must give the same chunk, or
                // earlier bytes would be lost.
                tree.CreateChunk(slot)->bytes[static_cast<size_t>(row * 8 + column)] = 255;
            }
        }
    }
}

} // namespace

void BuildWorldTreeFromBiomeMap(grid::WorldTree& tree, const worldgen::BiomeTerrain& terrain)
{
    // The step equals the block size: 132 rows of 256 blocks, the last row starting at y 1536.
    for (int32_t by = -65536; by < 2048; by += 512) {
        for (int32_t bx = -65536; bx < 65536; bx += 512) {
            BuildTreeBlock(tree, terrain, bx, by);
        }
    }
}

GameWorld* GetGameWorld()
{
    // Null before a world is registered and after the registered one is destroyed, so callers have
    // to check.
    return gGameWorld;
}

void SetGameWorld(GameWorld* world)
{
    gGameWorld = world;
}

void SetWorldDebugTextSink(std::function<void(const worldgen::DebugText&)> sink)
{
    // An empty function switches the texts off, as the terrain's hook tests the sink before
    // calling it.
    gDebugTextSink = std::move(sink);
}
