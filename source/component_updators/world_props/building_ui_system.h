#pragma once
// BuildingUISystem: a held building tool places things at its holder's aim point, snapped to a grid of
// 4 pixels (whole pixels while left Ctrl is held). In PIXEL_STAMP mode a preview entity shows its
// sprite's image, turned in steps of 22.5 degrees, and the fire button writes the image's opaque pixels
// into the cell world as cells of pixel_stamp_material, spending one use of the tool's item; in the
// insert modes the fire button leaves the preview (or a fresh entity) in the world. The previous and
// next controls cycle through entity_filenames. An unknown material, or one whose cells only live in
// bodies, stamps nothing and costs no use. The preview and the cursor are checked by id every frame, so
// one destroyed elsewhere is made anew. Update order 60; main thread.

#include "component_framework/component_updator.h"
#include "components/world_props/building_ui_component.h"
#include "game_utils/actionscript/sprite.h"
#include "utils/math/vector2.h"

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>

class ItemComponent;
class SpriteComponent;
namespace zoru {
class ITexture;
}

// The stamp image of one sprite image file at one rotation step: a texture of its pixels (released with
// the entry, null without a graphics device), the offsets that centre it on the preview's position
// (-width / 2, -height / 2), its size and the pixels a stamp writes into the world.
struct BuildingUIStampImage
{
    std::shared_ptr<zoru::ITexture> texture;
    float offset_x = 0.0f;
    float offset_y = 0.0f;
    int32_t width = 0;
    int32_t height = 0;
    std::shared_ptr<as::SpriteImage> pixels;
};

// What one update hands the per-mode step.
struct BuildingUIInput
{
    int32_t rotation_change = 0;
    float angle = 0.0f;
    bool can_use = false;
    bool fire = false;
    kuvo::math::CVector2<float> position;
    ItemComponent* item = nullptr;
};

// The building tool is one of the game mouse's listeners (priority 200, named "BuildingUISystem"),
// though it consumes no event: the game mouse lives above this library, so the game installs the maker
// of that listener, which the system holds while it lives.
struct BuildingUIHooks
{
    std::function<std::shared_ptr<void>()> make_mouse_listener;
};
BuildingUIHooks& GetBuildingUIHooks();

class BuildingUISystem : public ZEF::ComponentUpdator<BuildingUIComponent, BuildingUISystem, 0>
{
public:
    using ComponentUpdator::ComponentUpdator;
    int32_t GetUpdateOrder() const override { return 60; }
    // Takes the mouse listener on its first update: systems may be made on a loading thread, and the
    // game mouse is the main thread's.
    void PreUpdate() override;
    void OnComponentAddedToEntity(ZEF::Entity* entity, BuildingUIComponent* component) override;
    void OnComponentRemovingFromEntity(ZEF::Entity* entity, BuildingUIComponent* component) override;
    void OnEnabledChanged(ZEF::Entity* entity, BuildingUIComponent* component) override;
    void UpdateComponent(ZEF::Entity* entity, BuildingUIComponent* component);
    void CreatePlacedObject(BuildingUIComponent* component, const kuvo::math::CVector2<float>& at);

    const std::map<std::string, BuildingUIStampImage>& GetImageCache() const { return mImageCache; }

private:
    struct Held
    {
        int32_t placed = 0;
        int32_t cursor = 0;
    };
    // Clears the component's preview or cursor when the entity it names is gone.
    void ForgetDestroyed(BuildingUIComponent* component);
    void Release(BuildingUIComponent* component);
    void UpdatePixelStamp(BuildingUIComponent* component, const BuildingUIInput& input);
    void UpdateInsertEntity(BuildingUIComponent* component, const BuildingUIInput& input);
    const BuildingUIStampImage* StampImage(BuildingUIComponent* component, SpriteComponent* sprite);

    std::map<std::string, BuildingUIStampImage> mImageCache;
    std::map<const BuildingUIComponent*, Held> mHeld;
    std::shared_ptr<void> mMouseListener;
};

// The placement position of an aim point: truncated to whole pixels, then to the 4-pixel grid toward
// zero; with fine placement, each coordinate rounded to the nearest pixel, halves away from zero.
kuvo::math::CVector2<float> BuildingPlacement(const kuvo::math::CVector2<float>& aim, bool fine);
// The rotation step after a change: 8 wraps to 0 and -1 to 7.
int32_t NextBuildingRotation(int32_t rotations, int32_t change);
// Writes the opaque pixels of the image as cells of the material with its top-left corner at (x, y).
// False, with an error, for an unknown material or one whose cells only live in bodies.
bool StampCellsFromImage(int32_t x, int32_t y, const as::SpriteImage& image, const std::string& material);
