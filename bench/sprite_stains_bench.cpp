// The sprite stains over 200 stained player figures wading in water, in ns per stained sprite and frame
// (items per second inverted), beside the sprite system's update of the same 200 sprites in the same run
// (the per-frame pass every sprite costs anyway). Each stained entity samples its 12 x 20 pixels once in
// 16 frames and then asks for a page, at most three pages being filled a frame. One thread, no graphics
// device (sprites and the atlas without textures).
#include "bench_data_set.h"
#include "component_framework/component_buffer.h"
#include "component_framework/entity_manager_templates.h"
#include "component_framework/event_manager.h"
#include "component_updators/sprites/sprite_stains_system.h"
#include "component_updators/sprites/sprite_system.h"
#include "component_updators/sprites/virtual_texture.h"
#include "game_utils/actionscript/sprite.h"
#include "gameplay_utils/contexts/physics_context.h"
#include "gameplay_utils/contexts/sprite_world_context.h"
#include "gameplay_utils/sprites/sprite_layers.h"
#include "gameplay_utils/sprites/sprite_render_list.h"
#include "zoru/itexture.h"

#include <benchmark/benchmark.h>
#include <climits>
#include <memory>

namespace {

// Builds a crowd of stained sprites in a world full of water and times two systems over it, one
// per benchmark: the stains update and the plain sprite update. StainedCrowd points the global
// contexts, sprite layers and UV map loader at its own members, adds the entities, binds both
// systems to their component buffers and runs one sprite update before timing. A timed iteration
// advances the shared frame number and then updates one system. The destructor takes the global
// settings back before the members they refer to are gone.
constexpr int kStainedSprites = 200;
constexpr float kStainsFrame = 1.0f / 60.0f;

// The UV map's texture, never drawn.
class StainsBenchTexture final : public zoru::ITexture
{
public:
    // The same 12 x 20 size as the uv_map array that is handed out together with this texture.
    int GetWidth() override { return 12; }
    int GetHeight() override { return 20; }
    int GetDataWidth() override { return 12; }
    int GetDataHeight() override { return 20; }
    std::string GetFilename() override { return ""; }
    std::uint8_t* GetRawPixelData() override { return nullptr; }
    void DeleteRawPixelData() override {}
};

// Has to stay in place while it lives: the contexts hold the addresses of frame and list, and two
// callbacks capture this. Members are destroyed in reverse order, so the systems go before the
// entity manager they point to, and the manager goes before the world.
struct StainedCrowd
{
    StainedCrowd()
    {
        InitEntitySystem(false);
        world = std::make_unique<grid::GridWorld>(nullptr, false, 512, 512, nullptr, &Materials());
        // One chunk spans cells 0 to 511 both ways, the range the loop below fills, so it is set
        // before the first CreateCell.
        world->GetChunkMap()->SetChunk(ChunkCoord(0, 0), new GridChunk(512, 512));
        const int32_t water = Materials().GetType("water");
        for (int32_t y = 0; y < 512; ++y) {
            for (int32_t x = 0; x < 512; ++x) {
                world->CreateCell(x, y, water, true);
            }
        }
        GetPhysicsContext() = PhysicsContext();
        GetPhysicsContext().grid_world = world.get();
        GetPhysicsContext().game_frame = &frame;
        GetSpriteWorldContext() = SpriteWorldContext();
        // The physics context reads frame through a pointer and this one through a callback, so a
        // single increment moves both.
        GetSpriteWorldContext().frame = [this] { return frame; };
        GetSpriteLayers() = SpriteLayers();
        GetSpriteLayers().render_list = &list;
        uv_map->Fill(0xFF000000u);
        // Ignores the path it is given, so the sprite file's name has no say in which map comes
        // back.
        SetSpriteUVMapLoader([this](const std::string&) { return SpriteUVMap{uv_map, uv_texture}; });
        CreateStainVirtualTexture(nullptr);
        entities = std::make_unique<ZEF::EntityManager>(GetGlobalEventManager());
        sprites = std::make_unique<SpriteSystem>(GetGlobalEventManager(), entities.get());
        stains = std::make_unique<SpriteStainsSystem>(GetGlobalEventManager(), entities.get());
        sprites->InitSelf();
        stains->InitSelf();
        for (int i = 0; i < kStainedSprites; ++i) {
            ZEF::Entity* entity = entities->CreateEntity();
            // 20 columns by 10 rows. Sprite 0 stands at (20, 40) and sprite 199 at (20 + 19 * 24,
            // 40 + 9 * 40) = (476, 400), so the positions keep at least 20 cells from the world's
            // edges.
            entity->SetPosition(
                {static_cast<float>(20 + (i % 20) * 24), static_cast<float>(40 + (i / 20) * 40)});
            auto* sprite = new SpriteComponent();
            sprite->image_file = "data/entities/player/player_sprite.xml";
            entities->AddComponent(entity, sprite, true);
            entities->AddComponent(entity, new SpriteStainsComponent(), true);
        }
        sprites->SetComponentBuffer(entities->GetComponentBuffer(GetComponentTypeId<SpriteComponent>()));
        stains->SetComponentBuffer(entities->GetComponentBuffer(GetComponentTypeId<SpriteStainsComponent>()));
        sprites->Update(kStainsFrame);
        // Always drawn, so every change asks for its page.
        ZEF::BufferIterator<SpriteComponent> it = entities->GetBufferIterator<SpriteComponent>();
        while (SpriteComponent* sprite = it.NextEnabled()) {
            if (sprite->mSprite) {
                // The frame number starts at 100 and goes up by one, so it stays below INT_MAX and
                // one assignment does for the whole run.
                sprite->mSprite->last_drawn_frame = INT_MAX;
            }
        }
    }
    ~StainedCrowd()
    {
        entities->DestroyAllEntities();
        // Carries out the component deletes that were put off, while the manager and the systems
        // still exist.
        ZEF::FlushDeferredComponentDeletes();
        FreeStainVirtualTextures();
        // The loader captures this, so it must not outlive the crowd.
        SetSpriteUVMapLoader(nullptr);
        GetSpriteLayers() = SpriteLayers();
        GetSpriteWorldContext() = SpriteWorldContext();
        GetPhysicsContext() = PhysicsContext();
    }
    int32_t frame = 100;
    std::unique_ptr<grid::GridWorld> world;
    SpriteRenderList list;
    std::shared_ptr<kuvo::CArray2D<uint32_t>> uv_map = std::make_shared<kuvo::CArray2D<uint32_t>>(12, 20);
    StainsBenchTexture texture;
    zoru::ITexture* uv_texture = &texture;
    std::unique_ptr<ZEF::EntityManager> entities;
    std::unique_ptr<SpriteSystem> sprites;
    std::unique_ptr<SpriteStainsSystem> stains;
};

void BM_SpriteStainsUpdate200(benchmark::State& state)
{
    StainedCrowd crowd;
    for (auto _ : state) {
        // Moves the clock that spreads the sampling over 16 frames; with a fixed number the turns
        // would not pass on.
        ++crowd.frame;
        crowd.stains->Update(kStainsFrame);
    }
    state.SetItemsProcessed(state.iterations() * kStainedSprites);
}
BENCHMARK(BM_SpriteStainsUpdate200)->Unit(benchmark::kMicrosecond);

void BM_SpriteSystemUpdate200Baseline(benchmark::State& state)
{
    StainedCrowd crowd;
    for (auto _ : state) {
        ++crowd.frame;
        crowd.sprites->Update(kStainsFrame);
    }
    state.SetItemsProcessed(state.iterations() * kStainedSprites);
}
BENCHMARK(BM_SpriteSystemUpdate200Baseline)->Unit(benchmark::kMicrosecond);

} // namespace
