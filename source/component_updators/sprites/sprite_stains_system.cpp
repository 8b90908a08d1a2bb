/*
 * Keeps a stain record for a sprite and carries its changes to the screen through a shared atlas.
 * A component's mState ties the steps together: sampling marks it changed, a page request moves it
 * to requested, and binding the finished page to the sprite's render-list entry makes it idle.
 * Page fills run later, in PostUpdate, through a callback that looks up the entity and component
 * again. Sampling may mark a component changed while a request is still open, which leads to
 * another request.
 */
#include "component_updators/sprites/sprite_stains_system.h"

#include "component_framework/entity.h"
#include "component_framework/entity_manager_templates.h"
#include "component_updators/sprites/sprite_stains_sampling.h"
#include "component_updators/sprites/virtual_texture.h"
#include "components/explosions/game_effect_component.h"
#include "components/sprites/sprite_component.h"
#include "game_utils/actionscript/sprite.h"
#include "gameplay_utils/contexts/sprite_world_context.h"
#include "gameplay_utils/queries/game_effect_queries.h"
#include "gameplay_utils/sprites/sprite_render_list.h"
#include "gameplay_utils/tables/status_effect_table.h"
#include "grid/cells/cell_factory.h"
#include "utils/math/color.h"
#include "zoru/fileio/file_system.h"
#include "zoru/graphics_types.h"
#include "zoru/igraphics.h"
#include "zoru/iplatform.h"
#include "zoru/itexture.h"
#include "zoru/texture_cache.h"

#include <algorithm>

namespace {

// Page fills uploaded per frame.
constexpr int32_t kStainPagesPerFrame = 3;
// The stain shaders' render modes: invisible, fading toward the sprite's top, not fading.
constexpr int kStainModeInvisible = 4;
constexpr int kStainModeFade = 8;
constexpr int kStainModeNoFade = 9;
// Every entity samples once in this many frames (a power of two), spread by entity id; the player
// also on every third frame, at half the chance.
constexpr uint32_t kStainSamplePhaseMask = 15;
constexpr int32_t kStainPlayerEvery = 3;
constexpr int32_t kStainPlayerDivisor = 2;

SpriteUVMap LoadUVMapFromCache(const std::string& file)
{
    SpriteUVMap map;
    zoru::IPlatform* platform = zoru::IPlatform::Instance();
    if (!platform || !platform->GetGraphics() || !platform->GetFileSystem() ||
        !platform->GetFileSystem()->DoesExist(file)) {
        // An empty map is a normal result: SetUp then leaves the texture null, and UpdateComponent
        // stops there.
        return map;
    }
    map.image = zoru::GetCachedImage(file, true);
    map.texture = zoru::FindImageTexture(file);
    if (map.texture) {
        // The shader reads the map texel by texel.
        platform->GetGraphics()->SetTextureFilteringMode(map.texture, zoru::TEXTURE_FILTERING_MODE::NEAREST);
    }
    return map;
}

SpriteUVMapLoader& UVMapLoader()
{
    // Built on first use and empty until a loader is set; while it is empty, SetUp falls back to
    // LoadUVMapFromCache.
    static SpriteUVMapLoader loader;
    return loader;
}

// The n-th of the entity's sprite components in the order they were added, when it is enabled.
SpriteComponent* EnabledSpriteAt(ZEF::EntityManager& manager, ZEF::Entity* entity, int32_t n)
{
    if (n < 0) {
        return nullptr;
    }
    ZEF::ComponentIterator<SpriteComponent> sprites = manager.GetComponentIterator<SpriteComponent>(entity);
    SpriteComponent* sprite = sprites.Next();
    for (int32_t i = 0; sprite && i < n; ++i) {
        sprite = sprites.Next();
    }
    // The enabled state is tested only on the sprite reached, so a disabled n-th sprite gives null
    // and no other sprite is tried in its place.
    return sprite && sprite->IsEnabled() ? sprite : nullptr;
}

bool IsStainedEntityInvisible(ZEF::EntityManager& manager, ZEF::Entity* entity)
{
    const GameEffectComponent* effect = GetGameEffectComponent(&manager, entity, GAME_EFFECT::INVISIBILITY);
    return effect && effect->mInvisible;
}

// The divisor of this frame's sampling, 0 when the entity does not sample in it.
int32_t SamplingDivisor(const ZEF::Entity* entity, int32_t frame)
{
    // Tested first, so it wins when both rules match. A player with id 5 gets divisor 1 on frame
    // 5, but 2 on frame 21, which is also a multiple of 3.
    if (entity->HasTag("player_unit") && frame % kStainPlayerEvery == 0) {
        return kStainPlayerDivisor;
    }
    // The low four bits of id and frame must agree: id 5 samples on frames 5, 21 and 37.
    return ((static_cast<uint32_t>(entity->mId) ^ static_cast<uint32_t>(frame)) & kStainSamplePhaseMask) == 0
               ? 1
               : 0;
}

// A channel of a page colour: truncated to a byte, clamped (a sum over neighbours can pass 1).
uint32_t StainPagePack(float v)
{
    const float scaled = v * 255.0f;
    return scaled >= 255.0f ? 255u : scaled <= 0.0f ? 0u : static_cast<uint32_t>(static_cast<int>(scaled));
}

} // namespace

std::string SpriteUVMapPath(const std::string& sprite_image_file)
{
    std::string name = sprite_image_file;
    std::replace(name.begin(), name.end(), '/', '.');
    // For example, "data/a/b.png" gives "data/generated/sprite_uv_maps/data.a.b.png".
    return kSpriteUVMapFolder + name;
}

void SetSpriteUVMapLoader(SpriteUVMapLoader loader)
{
    UVMapLoader() = std::move(loader);
}

// Returns false, with no record made, while the sprite has no rect animation; UpdateComponent then
// tries again on its next call. Once page_colors has a width, this is not repeated.
bool SpriteStainsSystem::SetUp(ZEF::Entity* entity, SpriteStainsComponent* component, SpriteComponent* sprite)
{
    const as::Sprite& picture = *sprite->mSprite;
    if (!picture.rect_animations || picture.rect_animations->empty()) {
        return false;
    }
    const RectF frame = picture.rect_animations->front().GetFrameRect(0);
    const int w = static_cast<int>(frame.w);
    const int h = static_cast<int>(frame.h);
    // A record may already exist with empty arrays; it is kept and given its size here.
    if (!component->mData) {
        component->mData = new SpriteStains();
    }
    SpriteStains& stains = *component->mData;
    // The three arrays share one size, since the same pixel coordinates index the stain, its
    // material and its page colour.
    stains.stain_colors.SetSize(w, h);
    stains.page_colors.SetSize(w, h);
    stains.stain_materials.SetSize(w, h);
    component->AddAutoDeleter(component->mData);
    // The map is named after the sprite's image (a sprite made from a sprite file names that file).
    zoru::ITexture* texture = sprite->mSprite->texture;
    const std::string image =
        texture && !texture->GetFilename().empty() ? texture->GetFilename() : sprite->mSprite->GetFilename();
    const std::string file = SpriteUVMapPath(image);
    const SpriteUVMap map = UVMapLoader() ? UVMapLoader()(file) : LoadUVMapFromCache(file);
    stains.uv_map_image = map.image;
    // Sampling needs the image and the shader needs the texture. Dropping the texture when the
    // image is missing lets UpdateComponent test the texture alone.
    stains.uv_map_texture = map.image ? map.texture : nullptr;
    if (entity->HasTag("player_unit")) {
        // Requests a page before any stain exists, so the player's sprite moves to the stain
        // shader early on.
        component->mState = kStainsChanged;
    }
    return true;
}

void SpriteStainsSystem::UpdateComponent(ZEF::Entity* entity, SpriteStainsComponent* component)
{
    SpriteComponent* sprite = EnabledSpriteAt(*mEntityManager, entity, component->sprite_id);
    if (!sprite || !sprite->mSprite) {
        return;
    }
    // The width test also catches a record that was created elsewhere but not yet sized.
    if ((!component->mData || component->mData->page_colors.GetWidth() == 0) &&
        !SetUp(entity, component, sprite)) {
        return;
    }
    if (!component->mData->uv_map_texture) {
        return;
    }
    const int32_t divisor = SamplingDivisor(entity, GetSpriteWorldContext().PlatformFrame());
    if (divisor > 0) {
        SampleSpriteStains(*mEntityManager, entity, *component, *sprite->mSprite, divisor);
    }
    // Sampling comes first, so a new stain is requested in the same update. If the refresh
    // declines because the sprite is off screen, the state stays changed and the request is tried
    // again next update.
    if (component->mState == kStainsChanged) {
        RefreshStainPage(*mEntityManager, entity, component, sprite, GetStainVirtualTexture());
    }
    if (component->mState == kStainsRequested) {
        BindReadyPage(entity, component, sprite);
    }
}

void SpriteStainsSystem::BindReadyPage(ZEF::Entity* entity, SpriteStainsComponent* component,
                                       SpriteComponent* sprite)
{
    VirtualTexture* atlas = GetStainVirtualTexture();
    const VirtualTextureHandle handle = component->mTextureHandle;
    // Without an atlas (no world loaded) the page is never ready.
    if (!atlas || !atlas->IsPageReady(handle)) {
        return;
    }
    const VirtualTexturePageInfo info = atlas->GetPageInfo(handle);
    SpriteShaderSlot slot;
    // Invisibility wins over fading. The mode is picked at binding time, so in this class a later
    // change of invisibility reaches the entry with the next bound page.
    slot.program = IsStainedEntityInvisible(*mEntityManager, entity) ? kStainModeInvisible
                   : component->fade_stains_towards_srite_top        ? kStainModeFade
                                                                     : kStainModeNoFade;
    slot.tex2 = component->mData->uv_map_texture;
    slot.tex3 = atlas->GetTexture();
    // At least 1, so that an atlas reporting no size does not cause a division by zero.
    const auto tw = static_cast<float>(std::max(atlas->GetWidth(), 1));
    const auto th = static_cast<float>(std::max(atlas->GetHeight(), 1));
    // Page size and then page origin, as fractions of the atlas: a 32 by 64 page at (256, 512) in
    // a 1024 by 1024 atlas gives 0.03125, 0.0625, 0.25, 0.5.
    slot.data = {static_cast<float>(info.width) / tw, static_cast<float>(info.height) / th,
                 static_cast<float>(info.x) / tw, static_cast<float>(info.y) / th};
    slot.has_data = true;
    slot.until_frame = kSpriteShaderSlotForever;
    if (sprite->mRenderList) {
        // Slot 0 is also where the sprite system puts the smooth program, so the stain program
        // takes its place there.
        sprite->mRenderList->SetShaderSlot(sprite->mRenderListHandle, slot, 0);
    }
    // Reached even for a sprite without a render list, which would otherwise be checked again on
    // each update.
    component->mState = kStainsIdle;
}

void SpriteStainsSystem::RefreshStainPage(ZEF::EntityManager& manager, ZEF::Entity* entity,
                                          SpriteStainsComponent* component, SpriteComponent* sprite,
                                          VirtualTexture* atlas)
{
    // On platform frame 100, a sprite last drawn in frame 99 or 100 passes and one last drawn in
    // 98 does not.
    if (!sprite || !sprite->mSprite ||
        sprite->mSprite->last_drawn_frame < GetSpriteWorldContext().PlatformFrame() - 1) {
        return;
    }
    // The callback runs later, when the entity may be gone, so it carries a registry id instead of
    // the entity pointer.
    const uint32_t id = EntityRegistry::AddEntity(entity);
    if (atlas) {
        ZEF::EntityManager* entities = &manager;
        atlas->RequestPageUpdate(component->mTextureHandle,
                                 [entities, id, component](VirtualTexturePageUpdateDescriptor* update) {
                                     FillStainPage(*entities, id, component, update);
                                 });
    }
    // Set even without an atlas; BindReadyPage then waits until there is one with the page ready.
    component->mState = kStainsRequested;
}

// The two arrays must be different objects: neighbours are read from the unsmoothed stains while
// the page is being written.
void SmoothStainColors(const kuvo::CArray2D<uint32_t>& stains, kuvo::CArray2D<uint32_t>& page)
{
    const int w = stains.GetWidth();
    const int h = stains.GetHeight();
    page.SetSize(w, h);
    page.Fill(0u);
    for (int i = 0; i < h; ++i) {
        for (int j = 0; j < w; ++j) {
            kuvo::CColorFloat sum(stains.Get(j, i));
            // Starting at 1 keeps the divisor above zero even when all neighbours are clear.
            float weight = 1.0f;
            const int neighbours[4][2] = {{j - 1, i}, {j + 1, i}, {j, i - 1}, {j, i + 1}};
            for (const auto& n : neighbours) {
                if (!stains.IsValid(n[0], n[1])) {
                    continue;
                }
                const kuvo::CColorFloat c(stains.Get(n[0], n[1]));
                sum = sum + c;
                weight += c.a;
            }
            const float inverse = 1.0f / weight;
            // A clear pixel beside one opaque red neighbour sums to red 1 and alpha 1 with weight
            // 2, so both bytes become 127. Red 1 beside a red 1 neighbour of alpha 0.4 gives 2 /
            // 1.4, which the packing clamps to 255.
            page[j][i] = StainPagePack(sum.r * inverse) | StainPagePack(sum.g * inverse) << 8 |
                         StainPagePack(sum.b * inverse) << 16 | StainPagePack(sum.a * inverse) << 24;
        }
    }
}

void SpriteStainsSystem::FillStainPage(ZEF::EntityManager& manager, uint32_t entity_id,
                                       const SpriteStainsComponent* component,
                                       VirtualTexturePageUpdateDescriptor* update)
{
    ZEF::Entity* entity = EntityRegistry::GetEntity(entity_id);
    if (!entity) {
        return;
    }
    ZEF::ComponentIterator<SpriteStainsComponent> all =
        manager.GetComponentIterator<SpriteStainsComponent>(entity);
    SpriteStainsComponent* found = all.Next();
    // The captured pointer is only compared here, not followed, because the component may have
    // been removed since the request.
    while (found && found != component) {
        found = all.Next();
    }
    if (!found || !found->mData) {
        return;
    }
    SpriteStains& stains = *found->mData;
    SmoothStainColors(stains.stain_colors, stains.page_colors);
    // Points into the record's own array, not at a copy, so the pixels are valid only while the
    // record lives and page_colors is not resized.
    update->pixels = stains.page_colors.GetData();
    update->width = stains.page_colors.GetWidth();
    update->height = stains.page_colors.GetHeight();
}

void SpriteStainsSystem::OnComponentRemovingFromEntity(ZEF::Entity* /*entity*/,
                                                       SpriteStainsComponent* component)
{
    VirtualTexture* atlas = GetStainVirtualTexture();
    // UpdateComponent requests no page before a record exists, so without one there is none to
    // give back.
    if (component->mData && atlas) {
        atlas->ReleasePage(component->mTextureHandle);
    }
}

void SpriteStainsSystem::PostUpdate()
{
    if (VirtualTexture* atlas = GetStainVirtualTexture()) {
        // Comes after the component updates, so fills they queued can run here and BindReadyPage
        // picks them up in a later update.
        atlas->ProcessPageUpdates(kStainPagesPerFrame);
    }
    ComponentUpdator::PostUpdate();
}
