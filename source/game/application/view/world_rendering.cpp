/*
 * Owns a world's drawing side, from the sprite layers and render list to the background and
 * post-processing, and turns the game's state into the input of one drawn frame. Update steps the
 * weather and the sprites, PrepareParticleVertices places the camera and maps the flying cells,
 * Draw gathers the frame's values and passes them to render::DrawWorldFrame, and EndFrame advances
 * the post-processing. The layers share the scale set in the constructor and the position set by
 * PlaceCamera. The world itself is borrowed and has to outlive this object.
 */
#include "game/application/view/world_rendering.h"

#include "component_framework/entity_manager.h"
#include "component_framework/entity_manager_templates.h"
#include "components/damage/damage_model_component.h"
#include "components/world_props/world_state_component.h"
#include "debug/debug_settings.h"
#include "game/application/game_state/game_globals.h"
#include "game/application/saves/entity_saves.h"
#include "game/application/start/intro_sequence.h"
#include "game/application/view/composition_frame.h"
#include "game/application/view/render_host.h"
#include "game/application/world/camera_state.h"
#include "game/application/world/damage_flash.h"
#include "game/application/world/world_sprite_layers.h"
#include "gameplay_utils/queries/entity_queries.h"
#include "gameplay_utils/sprites/sprite_layers.h"
#include "gameplay_utils/sprites/world_sprites.h"
#include "grid/files/world_sim.h"
#include "grid/generation/biome.h"
#include "grid/world/grid_world.h"
#include "persistence/game_stats_files.h"
#include "persistence/magic_numbers.h"
#include "persistence/selkor_app_config.h"
#include "procedural_utils/biome/biome_terrain.h"
#include "render/cell_sprite_host.h"
#include "render/grid_world_sprite.h"
#include "render/post_fx.h"
#include "render/shader_programs.h"
#include "render/sky_light_fog.h"
#include "render/world_frame.h"
#include "render/world_post_fx_scene.h"
#include "zoru/igraphics.h"
#include "zoru/iplatform.h"

#include <algorithm>

// Stops the build when a program is added without moving the empty marker, which would then name a
// real program.
static_assert(render::kProgramCount == kSpriteShaderSlotEmpty,
              "an empty slot names one past the last program");

namespace {

// The cell world's layer and the particle layer sit at these depths of the render list.
constexpr float kCellLayerDepth = 0.0f;
constexpr float kParticleLayerDepth = -0.1f;

// The render list's programs come from the renderer's table, its slots are timed by the game frame.
class GameSpriteListHost final : public ISpriteRenderListHost
{
public:
    explicit GameSpriteListHost(render::PostFx& post_fx) : mPostFx(post_fx) {}
    int GetFrameNumber() override { return GetGameGlobals().frame_number; }
    zoru::IShader* GetProgram(int index) override { return mPostFx.GetShaders().Get(index); }
    int GetDefaultFilterMode() override { return static_cast<int>(mPostFx.GetShaders().GetFilterMode()); }

private:
    // Borrowed: the PostFx has to outlive this host.
    render::PostFx& mPostFx;
};

// The cast gives null for a missing configuration as well as for one of another type. The fallback
// is a single static record, so changes made to it last for the process.
SelkorAppConfig& Config()
{
    static SelkorAppConfig fallback;
    auto* config = dynamic_cast<SelkorAppConfig*>(zoru::IPlatform::Instance()->GetApplicationConfig());
    return config ? *config : fallback;
}

// Null when the entity manager, the entity or the component is missing; callers choose their own
// default.
WorldStateComponent* WorldState()
{
    ZEF::EntityManager* entities = GetGlobalEntityManager();
    ZEF::Entity* entity = entities ? GetWorldStateEntity(entities) : nullptr;
    return entity ? entities->GetFirstComponent<WorldStateComponent>(entity) : nullptr;
}

// Some runs' weather keeps the plain sky.
bool RunHasNoGradient()
{
    // Without a world state the gradient is allowed.
    const WorldStateComponent* state = WorldState();
    return state && std::find(state->flags.begin(), state->flags.end(), "weather_this_run_no_gradient") !=
                        state->flags.end();
}

render::BackgroundWeather WeatherOf(const WorldStateComponent& state)
{
    render::BackgroundWeather weather;
    weather.time_of_day = state.time;
    weather.wind = state.wind;
    weather.rain = state.rain;
    weather.clouds_01_target = state.clouds_01_target;
    weather.clouds_02_target = state.clouds_02_target;
    weather.gradient_sky_alpha_target = state.gradient_sky_alpha_target;
    weather.sunset_alpha_target = state.sky_sunset_alpha_target;
    return weather;
}

// Players that are null or have no damage model are left out, so the list of health values can be
// shorter than the player list, or empty.
float LowHealthIndicator(const std::vector<ZEF::Entity*>& players)
{
    ZEF::EntityManager* entities = GetGlobalEntityManager();
    std::vector<float> hps;
    for (ZEF::Entity* player : players) {
        auto* damage =
            player && entities ? entities->GetFirstComponent<DamageModelComponent>(player) : nullptr;
        if (damage != nullptr) {
            hps.push_back(damage->hp);
        }
    }
    const float level = render::LowHealthLevel(hps, UI_LOW_HP_THRESHOLD);
    // The flash runs on a clock that goes on during a pause, so the pause has to suppress the
    // warning explicitly.
    const bool suppressed = IsGamePaused() || GetDebugSettings()->mGuiDisabled;
    return render::LowHealthIndicator(level, suppressed, LowHealthFlashSeconds(),
                                      UI_LOW_HP_WARNING_FLASH_FREQUENCY);
}

// Picks the biome at the players' average position: players at (0, 0) and (100, 40) are judged at
// (50, 20), even if neither stands in that biome. Null players do not count, and with none left
// the camera's centre is used.
kuvo::CColorFloat ColorCorrectionTarget(const RenderedWorld& world, const std::vector<ZEF::Entity*>& players)
{
    kuvo::math::CVector2<float> sum(0.0f, 0.0f);
    int count = 0;
    for (ZEF::Entity* player : players) {
        if (player != nullptr) {
            sum = sum + player->GetPosition();
            ++count;
        }
    }
    const kuvo::math::CVector2<float> at =
        count > 0 ? kuvo::math::CVector2<float>(sum.x / count, sum.y / count) : world.camera.Center();
    const Biome* biome = world.terrain.GetBiomeAt(at.x, at.y);
    // Outside any biome the target is white. The fourth number is the biome's lerp value, not an
    // opacity.
    if (biome == nullptr) {
        return {1.0f, 1.0f, 1.0f, 1.0f};
    }
    return {biome->color_correction_r, biome->color_correction_g, biome->color_correction_b,
            biome->color_correction_lerp};
}

// With no world state there is nothing to scale the flash by.
float DamageFlashMultiplier()
{
    const WorldStateComponent* state = WorldState();
    return state ? state->damage_flash_multiplier.Get(GetGameGlobals().frame_number) : 1.0f;
}

} // namespace

// The build order follows the pointers handed on: the render host goes into PostFx, PostFx into
// the cell and list hosts, and the containers and cell layer into the scene and the sprite layers.
// Moving a step up would dereference an empty pointer.
WorldRendering::WorldRendering(zoru::IGraphics* graphics, const RenderedWorld& world)
    : mWorld(world), mGraphics(graphics), mHost(std::make_unique<GameRenderHost>(Config()))
{
    mPostFx = std::make_unique<render::PostFx>(graphics, mHost.get());
    mCellHost = std::make_unique<render::CellSpriteHost>(*mPostFx);
    mListHost = std::make_unique<GameSpriteListHost>(*mPostFx);
    mRenderList.SetHost(mListHost.get());
    // This registration is process-wide, unlike the render list's host set just above; the
    // destructor takes it back.
    SetSpritePrograms(mListHost.get());
    const int internal_width = static_cast<int>(graphics->GetInternalSize().x);
    mBackground =
        std::make_unique<render::BackgroundRenderer>(graphics, internal_width, VIRTUAL_RESOLUTION_X);
    mSpriteContainer = std::make_unique<as::Sprite>();
    mBackgroundContainer = std::make_unique<as::Sprite>();
    mBackgroundContainer->SetName("background_container");
    mSpecialBackgroundContainer = std::make_unique<as::Sprite>();
    mSpecialBackgroundContainer->SetName("special_background_container");
    mTopLayer = std::make_unique<as::Sprite>();
    // World pixels to internal ones, from the start: what is sized against a layer before the first
    // frame places the camera (a floating text) reads the scale it is drawn at.
    const float scale = graphics->GetInternalSize().x / static_cast<float>(VIRTUAL_RESOLUTION_X);
    // One ratio serves both axes, so pixels stay square: 1280 internal over 320 virtual pixels
    // gives 4. PlaceCamera reads the container's scale for both layers, so the two have to stay
    // equal. The background containers are not scaled here.
    for (as::Sprite* layer : {mSpriteContainer.get(), mTopLayer.get()}) {
        layer->SetScale(scale, scale);
    }
    mCellLayer = std::make_unique<render::GridWorldSprite>();
    mCellLayer->SetGridWorld(graphics, &world.cells, mCellHost.get());
    // The list gets a plain pointer while the layer stays owned by this object, which is why the
    // destructor removes it again.
    mRenderList.Add(mCellLayer.get(), kCellLayerDepth);
    mParticleLayer = std::make_unique<ParticleEffects>();
    mRenderList.Add(mParticleLayer.get(), kParticleLayerDepth);
    mScene = std::make_unique<render::WorldPostFxScene>(*mSpriteContainer, *mCellLayer);
    mSprites = std::make_unique<WorldSpriteLayers>(*mSpriteContainer, *mSpecialBackgroundContainer,
                                                   mRenderList, *mParticleLayer, *mTopLayer);
}

WorldRendering::~WorldRendering()
{
    // Clears the registration only while it is still this object's: if another rendering has put
    // in its own host since, that one has to stay.
    if (GetSpritePrograms() == mListHost.get()) {
        SetSpritePrograms(nullptr);
    }
    // Both layers leave the list while they still exist; afterwards the members can be destroyed
    // without the list pointing at a deleted sprite.
    mRenderList.RemoveSprite(mParticleLayer.get());
    mRenderList.RemoveSprite(mCellLayer.get());
}

void WorldRendering::Update(float dt)
{
    const WorldStateComponent* state = WorldState();
    // With no world state the background is not stepped, but the sprites below still are.
    if (state != nullptr) {
        mBackground->Update(WeatherOf(*state), mBackground->GetState());
    }
    mSprites->Update(dt);
}

void WorldRendering::EndFrame(float dt)
{
    const WorldStateComponent* state = WorldState();
    // A missing world state is passed on as time 0.
    mPostFx->Update(dt, state ? state->time : 0.0f);
}

// The world container and the layer over the cells map world pixels to the screen: the drawn
// rectangle's corner (shaken, snapped) at the resolution offset, by the world container's scale.
void WorldRendering::PlaceCamera()
{
    // Maps the drawn corner to the resolution offset. With corner 100, offset 2 and scale 3 the
    // layer sits at (2 - 100) * 3 = -294, so world x 100 lands at 100 * 3 - 294 = 6, which is the
    // offset times the scale.
    const kuvo::math::CVector2<float> corner = mWorld.camera.DrawnCorner();
    const float x = (VIRTUAL_RESOLUTION_OFFSET_X - corner.x) * mSpriteContainer->GetScaleX();
    const float y = (VIRTUAL_RESOLUTION_OFFSET_Y - corner.y) * mSpriteContainer->GetScaleY();
    // The same position goes to both, or floating texts would drift away from the world under
    // them.
    for (as::Sprite* layer : {mSpriteContainer.get(), mTopLayer.get()}) {
        layer->SetPosition(x, y);
    }
}

// The flying cells' quads in screen pixels: the camera rectangle through the world container's map.
void WorldRendering::PrepareParticles()
{
    const CameraState& camera = mWorld.camera;
    grid::ParticleView view;
    view.x = camera.rect[0];
    view.y = camera.rect[1];
    view.width = camera.rect[2];
    view.height = camera.rect[3];
    // Takes the container's transform as it stands, so PlaceCamera has to have run for the same
    // frame; otherwise the quads would trail the camera.
    view.map = mSpriteContainer->xform;
    mCellLayer->PrepareParticles(view);
}

// The camera is placed first: the quads are mapped by the container as this frame draws it.
void WorldRendering::PrepareParticleVertices()
{
    PlaceCamera();
    PrepareParticles();
}

// This getter and the three below hand out layers that belong to the scene: never null, and valid
// no longer than this object.
as::Sprite* WorldRendering::GetLightLayer() const
{
    return &mScene->GetLightLayer();
}

as::Sprite* WorldRendering::GetFogOfWarHoleLayer() const
{
    return &mScene->GetFogOfWarHoleLayer();
}

as::Sprite* WorldRendering::GetEmissiveLayer() const
{
    return &mScene->GetEmissiveLayer();
}

as::Sprite* WorldRendering::GetOverlayLayer() const
{
    return &mScene->GetOverlayLayer();
}

void WorldRendering::FillSpriteLayers(SpriteLayers& layers) const
{
    mSprites->Fill(layers);
    // Set after Fill so that the scene's own layers stand whatever Fill wrote there. The light and
    // emissive layers are not passed on here; they have their getters.
    layers.fog_of_war_hole = GetFogOfWarHoleLayer();
    layers.overlay = GetOverlayLayer();
}

// Collects everything the frame depends on first and draws in the single call at the end. The
// players feed the low-health warning and the colour correction; null entries are tolerated in
// both.
void WorldRendering::Draw(zoru::IGraphics* graphics, const std::vector<ZEF::Entity*>& players)
{
    // Again, for the frames without a world step (the game paused): where the vertex step ran, the
    // same place.
    PlaceCamera();
    // Read again for each draw, so switching the debug setting takes effect without rebuilding the
    // layer.
    mCellLayer->SetPostFxDisabled(GetDebugSettings()->mPostFxDisabled);
    const CameraState& camera = mWorld.camera;
    render::WorldFrameInput input;
    input.camera_y = camera.rect[1];
    input.draw_parallax_background = DRAW_PARALLAX_BACKGROUND;
    input.parallax_before_depth = DRAW_PARALLAX_BACKGROUND_BEFORE_DEPTH;
    input.game_time = GetGameGlobals().game_time;
    input.death_count = GetGlobalStats().global.death_count;
    input.intro_running = IsIntroSequenceRunning();
    input.background.sky_gradient = mPostFx->GetShaders().Get(render::PROGRAM::SKY_GRADIENT);
    input.background.pixel_art = mPostFx->GetShaders().Get(render::PROGRAM::SPRITE_DEFAULT);
    // Needs both the tunable and a run whose weather does not forbid the gradient.
    input.background.gradient = RENDER_PARALLAX_BACKGROUND_SHADER_GRADIENT && !RunHasNoGradient();
    input.background.internal_height = graphics->GetInternalSize().y;
    input.low_health_indicator = LowHealthIndicator(players);
    input.color_correction_target = ColorCorrectionTarget(mWorld, players);
    // Two counters meet here: the flash takes the platform's frame number, which goes on during a
    // pause, while its multiplier is looked up by the game's frame number.
    input.damage_flash = render::DamageFlash(zoru::IPlatform::Instance()->GetFrameNum(),
                                             mWorld.damage_flash.level, DamageFlashMultiplier());
    input.glow_source = mCellLayer->GetSecondCellTexture();
    // Supplies the camera values and the platform's frame number; the fog source, the game time
    // and the scene are added below and have to be set before the draw.
    render::PostFxFrame frame = CompositionFrame(camera);
    const render::SkyFogSource sky_fog = render::SourceFromWorldSim(mWorld.sim);
    // Points at the local above, so the source has to stay in scope until DrawWorldFrame returns,
    // and the frame must not be kept beyond this call.
    frame.sky_fog = &sky_fog;
    frame.time = GetGameGlobals().game_time;
    frame.scene = mScene.get();
    const render::WorldFrameLayers layers{mSpriteContainer.get(), mBackgroundContainer.get(),
                                          mSpecialBackgroundContainer.get(), &mRenderList, mTopLayer.get()};
    render::DrawWorldFrame(graphics, mPostFx.get(), mBackground.get(), layers, input, frame);
}
