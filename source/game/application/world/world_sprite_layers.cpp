#include "game/application/world/world_sprite_layers.h"

#include "gameplay_utils/sprites/sprite_layers.h"
#include "gameplay_utils/sprites/sprite_render_list.h"
#include "gameplay_utils/sprites/world_sprites.h"
#include "grid/cells/cell.h"
#include "physics/cell_bodies/pixel_sprite.h"
#include "utils/string/string_cast.h"

#include <algorithm>

namespace {

constexpr char kBackgroundLayerName[] = "background";
constexpr char kGrowthAnimation[] = "vegetation_growth";

// The powder cell keeps the plant as its attached sprite, as a grown vegetation sprite is kept: its
// material's own vegetation grows no second one on it, and the cell's change or end releases it.
void HoldByCell(VegetationSprite& sprite, grid::ICell* cell)
{
    if (cell->GetCellKind() != grid::kCellTypeLiquid) {
        return;
    }
    sprite.SetHoldingCell(cell);
    static_cast<grid::CLiquidCell*>(cell)->SetAttachedSprite(&sprite);
}

// The plant stands while its cell holds it (the cell world moves it with its cell, and a cell that
// changes or goes lets go of it, which fades it out); its growth is the cell's age over the material's
// full growth time (frames). The hold, not the cell's address, tells that the cell is still the one: a
// new cell may have the address of one that went without reaching the plant.
VegetationSprite::CellWatch WatchCell(VegetationSprite& sprite)
{
    return [&sprite](float& progress) {
        grid::ICell* cell = sprite.GetHoldingCell();
        if (cell == nullptr) {
            return false;
        }
        const grid::CellData* material = cell->GetCellData();
        const int32_t full = material ? material->vegetation_full_lifetime_growth : 0;
        if (full > 0) {
            progress = static_cast<float>(cell->GetAge()) / static_cast<float>(full);
        }
        return true;
    };
}

} // namespace

WorldSpriteLayers::WorldSpriteLayers(as::Sprite& sprite_container, as::Sprite& special_background_container,
                                     SpriteRenderList& render_list, ParticleEffects& particle_layer,
                                     as::Sprite& top_layer)
    : mSpriteContainer(sprite_container), mSpecialBackgroundContainer(special_background_container),
      mRenderList(render_list), mParticleLayer(particle_layer), mTopLayer(top_layer)
{
    mBackground = new as::Sprite();
    mBackground->SetName(kBackgroundLayerName);
    mSpriteContainer.AddChild(mBackground);
    mBack = new as::Sprite();
    mSpriteContainer.AddChild(mBack);
}

WorldSpriteLayers::~WorldSpriteLayers()
{
    // Their components delete them; the layer must not.
    for (PixelSprite* sprite : mPixelSprites) {
        mBackground->RemoveChild(sprite);
    }
}

void WorldSpriteLayers::Fill(SpriteLayers& layers)
{
    layers.render_list = &mRenderList;
    layers.world = &mSpriteContainer;
    layers.back = mBack;
    layers.particle_layer = &mParticleLayer;
    layers.particles = &mParticleLayer.GetParticleList();
    layers.make_sprite = [](const std::string& file, int shader_a, int shader_b) -> as::Sprite* {
        return CreateShadedSprite(file, shader_a, shader_b);
    };
}

void WorldSpriteLayers::Update(float dt)
{
    mSpriteContainer.Update(dt);
    // Taken first: an update may add or remove entries.
    std::vector<as::Sprite*> listed;
    listed.reserve(mRenderList.GetEntries().size());
    for (const SpriteRenderEntry& entry : mRenderList.GetEntries()) {
        listed.push_back(entry.sprite);
    }
    for (as::Sprite* sprite : listed) {
        if (sprite != nullptr) {
            sprite->Update(dt);
        }
    }
    mTopLayer.Update(dt);
}

// [SECTION] Pixel sprites

void WorldSpriteLayers::AddPixelSprite(PixelSprite* sprite)
{
    if (sprite == nullptr ||
        std::find(mPixelSprites.begin(), mPixelSprites.end(), sprite) != mPixelSprites.end()) {
        return;
    }
    mPixelSprites.push_back(sprite);
    mBackground->AddChild(sprite);
}

bool WorldSpriteLayers::RemovePixelSprite(PixelSprite* sprite)
{
    auto it = std::find(mPixelSprites.begin(), mPixelSprites.end(), sprite);
    if (it == mPixelSprites.end()) {
        return false;
    }
    mBackground->RemoveChild(sprite);
    *it = mPixelSprites.back();
    mPixelSprites.pop_back();
    return true;
}

// [SECTION] Backgrounds and plants

void WorldSpriteLayers::AddSceneBackground(const worldgen::BackgroundRequest& request)
{
    const float x = static_cast<float>(request.x);
    const float y = request.y;
    if (request.special) {
        ShadedSprite* sprite = CreateShadedSprite(request.file, 0, 0);
        sprite->SetName(kSpecialBackgroundName);
        sprite->SetPosition(x, y);
        mBackground->AddChild(sprite);
        return;
    }
    const std::string name = request.file + std::to_string(request.x) + "." + kuvo::CastToString(request.y);
    if (mSpecialBackgroundContainer.GetChildByName(name, false) != nullptr) {
        return;
    }
    // A picture that does not load is left out rather than shown as an empty sprite.
    ShadedSprite* sprite = CreateLoadedShadedSprite(request.file, 0, 0);
    if (sprite == nullptr) {
        return;
    }
    sprite->SetPosition(x, y);
    sprite->SetName(name);
    mSpecialBackgroundContainer.AddChild(sprite);
}

void WorldSpriteLayers::AddTreeDebugPicture(const VegetationDebugSprite& picture)
{
    ShadedSprite* sprite = CreateShadedSprite(picture.file, 0, 0);
    sprite->centre_offset = {static_cast<float>(picture.anchor_x), 0.0f};
    sprite->SetPosition(static_cast<float>(picture.x), static_cast<float>(picture.y));
    mTopLayer.AddChild(sprite);
}

// [SECTION] Saved backgrounds

void WorldSpriteLayers::PlaceSpecialBackgrounds(std::vector<SpecialBackground>& queued)
{
    for (const SpecialBackground& background : queued) {
        ShadedSprite* sprite = CreateShadedSprite(background.file, 0, 0);
        sprite->SetName(kSpecialBackgroundName);
        sprite->SetPosition(background.x, background.y);
        mBackground->AddChild(sprite);
    }
    queued.clear();
}

std::vector<SpecialBackground> WorldSpriteLayers::CollectSpecialBackgrounds() const
{
    std::vector<SpecialBackground> found;
    for (as::DisplayObjectContainer* child : mBackground->GetChildren()) {
        auto* sprite = dynamic_cast<as::Sprite*>(child);
        if (sprite && sprite->GetName() == kSpecialBackgroundName) {
            found.push_back({sprite->GetX(), sprite->GetY(), sprite->GetFilename()});
        }
    }
    return found;
}

VisualPlantSprite WorldSpriteLayers::AddVisualPlant(const VisualPlantRequest& request)
{
    VegetationSprite* sprite = CreateVegetationSprite(request.file);
    const bool growing = sprite->GetRectAnimationName() == kGrowthAnimation;
    if (request.cell != nullptr) {
        HoldByCell(*sprite, request.cell);
        sprite->Attach(WatchCell(*sprite), growing);
    }
    if (sprite->centre_offset.x == 0.0f && sprite->centre_offset.y == 0.0f) {
        sprite->centre_offset = {request.offset_x, request.offset_y};
    }
    sprite->SetPosition(request.x, request.y);
    mBackground->AddChild(sprite);
    return growing ? VisualPlantSprite::kGrowing : VisualPlantSprite::kStill;
}
