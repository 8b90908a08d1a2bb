/*
 * Drives a held building tool from its holder's controls. Each update finds the holder through the
 * parent chain, turns the aim into a placement position, keeps a preview and a cursor entity
 * there, applies cycling and turning, then hands a BuildingUIInput to the stamp step or the insert
 * step. Stamp pictures are rasterised once per image file and rotation step and shared by the
 * components through mImageCache. The held entities are raw pointers paired with ids in mHeld, so
 * ForgetDestroyed has to run before either pointer is followed.
 */
#include "component_updators/world_props/building_ui_system.h"

#include "component_framework/entity_manager_templates.h"
#include "component_framework/entityserializer/entity_loading.h"
#include "component_updators/world_props/sprite_rasterizer.h"
#include "components/items/item_component.h"
#include "components/player/controls_component.h"
#include "components/sprites/sprite_component.h"
#include "gameplay_utils/contexts/physics_context.h"
#include "gameplay_utils/services/entity_gamepad.h"
#include "grid/cells/cell.h"
#include "grid/cells/cell_data.h"
#include "grid/cells/cell_factory.h"
#include "grid/core/image_map.h"
#include "grid/world/cell_body_hooks.h"
#include "grid/world/grid_world.h"
#include "utils/logger/logger.h"
#include "utils/string/string_utils.h"
#include "zoru/igraphics.h"
#include "zoru/iplatform.h"
#include "zoru/itexture.h"
#include "zoru/keyboard.h"

#include <cmath>

namespace {

constexpr int32_t kGrid = 4;          // pixels
constexpr float kStepDegrees = 22.5f; // one rotation step
constexpr float kDegreesToRadians = 0.017453292f;
constexpr int32_t kLeftCtrlScancode = 224;
constexpr float kJoystickAimDistance = 40.0f; // pixels along the aim
constexpr float kUnusableAlpha = 0.333f;

// Step 1 is 22.5 degrees, about 0.393 radians; step 4 is 90 degrees, about 1.571 radians.
float StepAngle(int32_t rotations)
{
    return static_cast<float>(rotations) * kStepDegrees * kDegreesToRadians;
}

// True only while the frame stored for the button is the current game frame, so a button that
// stays down with an older frame does not fire, cycle or turn again.
bool PressedNow(bool down, int32_t frame)
{
    return down && frame == GetPhysicsContext().GetGameFrame();
}

// Without a platform or a keyboard the answer is false, which leaves placement on the coarse grid.
bool FinePlacement()
{
    zoru::IPlatform* platform = zoru::IPlatform::Instance();
    const zoru::Keyboard* keyboard = platform ? platform->GetKeyboard() : nullptr;
    return keyboard && keyboard->IsKeyDown(kLeftCtrlScancode);
}

// The entity must not be null; one without a parent is its own top ancestor.
ZEF::Entity* TopAncestor(ZEF::Entity* entity)
{
    while (entity->mParent) {
        entity = entity->mParent;
    }
    return entity;
}

// Null is accepted because the preview and the cursor can each be missing, for example after a
// failed load.
void Place(ZEF::Entity* entity, const kuvo::math::CVector2<float>& at, int32_t rotations)
{
    if (entity) {
        entity->SetPosition(at);
        entity->SetRotation(kuvo::math::CMat22::FromAngle(StepAngle(rotations)));
    }
}

zoru::IGraphics* Graphics()
{
    zoru::IPlatform* platform = zoru::IPlatform::Instance();
    return platform ? platform->GetGraphics() : nullptr;
}

// A texture holding the pixels, released with its last holder (which may outlive the device); null
// without a device.
std::shared_ptr<zoru::ITexture> StampTexture(const as::SpriteImage& pixels)
{
    zoru::IGraphics* graphics = Graphics();
    if (!graphics || pixels.GetWidth() <= 0 || pixels.GetHeight() <= 0) {
        return nullptr;
    }
    zoru::ITexture* texture =
        graphics->CreateTexture(pixels.GetWidth(), pixels.GetHeight(), zoru::TEXTURE_FORMAT::RGBA);
    if (!texture) {
        return nullptr;
    }
    graphics->SetTextureData(texture, reinterpret_cast<const std::uint8_t*>(pixels.GetData()));
    // The deleter asks for the graphics device at release time instead of keeping the pointer used
    // for creation, which may be gone by then.
    return std::shared_ptr<zoru::ITexture>(texture,
                                           [](zoru::ITexture* t) { zoru::ReleaseTextureOn(Graphics(), t); });
}

} // namespace

// [SECTION] Helpers

kuvo::math::CVector2<float> BuildingPlacement(const kuvo::math::CVector2<float>& aim, bool fine)
{
    if (fine) {
        return {std::round(aim.x), std::round(aim.y)};
    }
    // The cast drops the fraction and the integer division drops the remainder: 10.9 becomes 10,
    // then 2, then 8; -5.7 becomes -5, then -1, then -4. Both truncate toward zero, so everything
    // between -4 and 4 lands on 0.
    const auto snap = [](float v) { return static_cast<float>(static_cast<int32_t>(v) / kGrid * kGrid); };
    return {snap(aim.x), snap(aim.y)};
}

// Expects a step from 0 to 7 and a change of at most one: a larger step back is not carried over,
// so 0 with -2 gives 7, not 6. The eight steps span half a turn, 0 to 157.5 degrees.
int32_t NextBuildingRotation(int32_t rotations, int32_t change)
{
    rotations += change;
    if (rotations >= 8) {
        rotations -= 8;
    }
    return rotations < 0 ? 7 : rotations;
}

namespace {

// A solid material is one rigid body of the opaque pixels, in their colours.
bool StampBodyFromImage(grid::GridWorld& world, int32_t x, int32_t y, const as::SpriteImage& image,
                        int32_t type)
{
    grid::IntMap mask(image.GetWidth(), image.GetHeight());
    for (int32_t row = 0; row < image.GetHeight(); ++row) {
        for (int32_t column = 0; column < image.GetWidth(); ++column) {
            // The top byte is the alpha; a pixel with any alpha at all joins the body, the same
            // test the cell stamp uses.
            mask[column][row] = (image.Get(column, row) & 0xff000000u) != 0 ? 1 : 0;
        }
    }
    // Without body hooks the result is false, and the caller then spends no use.
    return world.GetBodyHooks() && world.GetBodyHooks()->CreatePhysicsBody(x, y, mask, type, true, &image);
}

} // namespace

bool StampCellsFromImage(int32_t x, int32_t y, const as::SpriteImage& image, const std::string& material)
{
    grid::GridWorld* world = GetPhysicsContext().grid_world;
    CellFactory* materials = world ? world->GetCellFactory() : nullptr;
    if (!materials) {
        return false;
    }
    const int32_t type = materials->GetType(material);
    // A negative type means the name was not found, so it must not reach the data lookup.
    grid::CellData* data = type >= 0 ? materials->GetCellData(type) : nullptr;
    // An unknown name is logged by the factory; the stamp costs no use then.
    if (!data) {
        return false;
    }
    // Solid materials leave here as one body, and whether that body was made decides the result;
    // the loop below handles the other cell types.
    if (data->cell_type == grid::kCellTypeSolid) {
        return StampBodyFromImage(*world, x, y, image, type);
    }
    for (int32_t row = 0; row < image.GetHeight(); ++row) {
        for (int32_t column = 0; column < image.GetWidth(); ++column) {
            // Each stamped cell takes its pixel's colour: the stamp looks as its picture does.
            const uint32_t pixel = image.Get(column, row);
            if ((pixel & 0xff000000u) != 0) {
                // A null cell is skipped and the remaining pixels are still written.
                if (grid::ICell* cell = world->CreateCell(x + column, y + row, type, true)) {
                    cell->SetColor(pixel);
                }
            }
        }
    }
    // True says the material was usable, not that a cell was created: an image with no opaque
    // pixel also ends here.
    return true;
}

// [SECTION] Lifecycle

BuildingUIHooks& GetBuildingUIHooks()
{
    static BuildingUIHooks hooks;
    return hooks;
}

void BuildingUISystem::PreUpdate()
{
    ComponentUpdator::PreUpdate();
    const BuildingUIHooks& hooks = GetBuildingUIHooks();
    // Tested again before each update while no listener is held, so a hook installed late is still
    // picked up.
    if (!mMouseListener && hooks.make_mouse_listener) {
        mMouseListener = hooks.make_mouse_listener();
    }
}

void BuildingUISystem::OnComponentAddedToEntity(ZEF::Entity* /*entity*/, BuildingUIComponent* component)
{
    component->mEntityFilenames = SplitString(",", component->entity_filenames);
    // Starts on the last file, so with three files the index is 2 and the first press of next
    // wraps to 0 when not on a joystick.
    component->mEntityIndex = static_cast<uint32_t>(component->mEntityFilenames.size()) - 1u;
}

void BuildingUISystem::Release(BuildingUIComponent* component)
{
    // Must come first: an entity destroyed elsewhere leaves a stale pointer, and the loop below
    // calls Kill on whatever is not null.
    ForgetDestroyed(component);
    for (ZEF::Entity** held : {&component->mPlacedObject, &component->mCursorObject}) {
        if (*held) {
            (*held)->Kill();
            *held = nullptr;
        }
    }
    // Erased last, because ForgetDestroyed creates the entry when it is absent.
    mHeld.erase(component);
}

void BuildingUISystem::OnComponentRemovingFromEntity(ZEF::Entity* /*entity*/, BuildingUIComponent* component)
{
    Release(component);
}

void BuildingUISystem::OnEnabledChanged(ZEF::Entity* /*entity*/, BuildingUIComponent* component)
{
    // Only disabling acts here; once updates run again, UpdateComponent finds the pointers null
    // and makes the entities anew.
    if (!component->IsEnabled()) {
        Release(component);
    }
}

void BuildingUISystem::ForgetDestroyed(BuildingUIComponent* component)
{
    Held& held = mHeld[component];
    // The stored pointer is compared, not followed, so it may already dangle. The lookup goes by
    // id, and a different entity or none under that id clears the pointer.
    if (component->mPlacedObject && mEntityManager->GetEntity(held.placed) != component->mPlacedObject) {
        component->mPlacedObject = nullptr;
    }
    if (component->mCursorObject && mEntityManager->GetEntity(held.cursor) != component->mCursorObject) {
        component->mCursorObject = nullptr;
    }
}

void BuildingUISystem::CreatePlacedObject(BuildingUIComponent* component,
                                          const kuvo::math::CVector2<float>& at)
{
    // Replaces the current preview by killing it. A caller that wants the old entity to stay in
    // the world clears mPlacedObject before the call, as UpdateInsertEntity does.
    if (component->mPlacedObject) {
        component->mPlacedObject->Kill();
        component->mPlacedObject = nullptr;
    }
    const std::vector<std::string>& files = component->mEntityFilenames;
    if (files.empty()) {
        return;
    }
    // Keeps an index past the end on the last file: 5 with three files reads file 2. The empty
    // list has returned above, so size - 1 cannot wrap.
    const size_t index = std::min<size_t>(component->mEntityIndex, files.size() - 1);
    ZEF::Entity* placed = LoadEntity(files[index], mEntityManager, at);
    if (!placed) {
        return;
    }
    component->mPlacedObject = placed;
    // The id has to be recorded together with the pointer, or the next ForgetDestroyed would drop
    // the new preview.
    mHeld[component].placed = placed->mId;
    const float angle = StepAngle(component->mRotations);
    placed->SetRotation(kuvo::math::CMat22::FromAngle(angle));
    SpriteComponent* sprite = mEntityManager->GetFirstComponent<SpriteComponent>(placed);
    if (sprite && sprite->mSprite) {
        // The preview's picture turns with it from its first frame, before the sprite system runs.
        sprite->mSprite->SetRotation(angle);
    }
    if (sprite && component->building_type == BUILDINGUI_TYPE::PIXEL_STAMP) {
        // A stamp preview's own sprite stays invisible; UpdatePixelStamp shows the rasterised
        // picture through the blit_target sprite instead.
        sprite->alpha = 0.0f;
    }
}

// [SECTION] Update

void BuildingUISystem::UpdateComponent(ZEF::Entity* entity, BuildingUIComponent* component)
{
    // A tool with no parent has no holder, so nothing is aimed, placed or moved.
    if (!entity->mParent) {
        return;
    }
    ZEF::Entity* actor = TopAncestor(entity);
    ControlsComponent* controls = mEntityManager->GetFirstComponent<ControlsComponent>(actor);
    if (!controls) {
        return;
    }
    // Runs before the null checks below, so a preview or cursor destroyed since the last update is
    // recreated in this one.
    ForgetDestroyed(component);
    const bool joystick = IsEntityUsingJoystick(mEntityManager, entity);
    // With a joystick the aim is a point 40 pixels along the aiming vector: a holder at (100, 50)
    // aiming (1, 0) gives (140, 50), which the coarse grid turns into (140, 48).
    const kuvo::math::CVector2<float> aim =
        joystick ? actor->GetPosition() + controls->mAimingVector * kJoystickAimDistance
                 : controls->mMousePosition;
    BuildingUIInput input;
    input.position = BuildingPlacement(aim, FinePlacement());
    input.fire = PressedNow(controls->mButtonDownFire, controls->mButtonFrameFire);
    if (!component->mPlacedObject && component->building_type != BUILDINGUI_TYPE::INSERT_ENTITY_SPRITE) {
        CreatePlacedObject(component, input.position);
    }
    if (!component->mCursorObject && !component->cursor_filename.empty()) {
        component->mCursorObject = LoadEntity(component->cursor_filename, mEntityManager, input.position);
        // A failed load stores id 0 and leaves the pointer null, so the load is tried again on the
        // next update.
        mHeld[component].cursor = component->mCursorObject ? component->mCursorObject->mId : 0;
    }
    input.item = mEntityManager->GetFirstComponentIncludingDisabled<ItemComponent>(entity);
    // A tool without an item counts as unusable, so the steps below may follow input.item once
    // can_use is true.
    input.can_use = input.item && input.item->uses_remaining != 0;
    Place(component->mPlacedObject, input.position, component->mRotations);
    Place(component->mCursorObject, input.position, component->mRotations);

    const uint32_t count = static_cast<uint32_t>(component->mEntityFilenames.size());
    if (PressedNow(controls->mButtonDownTransformUp, controls->mButtonFrameTransformUp)) {
        const uint32_t next = component->mEntityIndex + 1u;
        // A joystick stops at the last file while other input wraps: with three files and index 2,
        // next is 3, giving 2 or 0.
        component->mEntityIndex = joystick ? std::min(next, count - 1u) : (next >= count ? 0u : next);
        CreatePlacedObject(component, input.position);
    }
    if (PressedNow(controls->mButtonDownTransformDown, controls->mButtonFrameTransformDown)) {
        const uint32_t index = component->mEntityIndex;
        // The mirror case: from index 0 a joystick stays at 0 and other input goes to count - 1.
        // Zero is tested first because the index is unsigned.
        component->mEntityIndex = index == 0u ? (joystick ? 0u : count - 1u) : index - 1u;
        CreatePlacedObject(component, input.position);
    }
    if (component->can_be_rotated) {
        // Left and right pressed in the same frame cancel to 0 and leave the rotation alone.
        input.rotation_change =
            (PressedNow(controls->mButtonDownTransformLeft, controls->mButtonFrameTransformLeft) ? -1 : 0) +
            (PressedNow(controls->mButtonDownTransformRight, controls->mButtonFrameTransformRight) ? 1 : 0);
        if (input.rotation_change != 0) {
            component->mRotations = NextBuildingRotation(component->mRotations, input.rotation_change);
            input.angle = StepAngle(component->mRotations);
            // The preview was placed above with the old step, so it is placed again with the new
            // one; the cursor follows on the next update.
            Place(component->mPlacedObject, input.position, component->mRotations);
        }
    }
    if (component->building_type == BUILDINGUI_TYPE::PIXEL_STAMP) {
        UpdatePixelStamp(component, input);
    } else {
        UpdateInsertEntity(component, input);
    }
}

void BuildingUISystem::UpdateInsertEntity(BuildingUIComponent* component, const BuildingUIInput& input)
{
    if (!input.can_use || !input.fire) {
        return;
    }
    // Clearing the pointer first keeps CreatePlacedObject from killing the preview: the old entity
    // stays where it is as the placed one, and a new preview takes over.
    component->mPlacedObject = nullptr;
    CreatePlacedObject(component, input.position);
    if (component->building_type == BUILDINGUI_TYPE::INSERT_ENTITY_SPRITE) {
        // This mode keeps no preview, so the entity just created is let go and becomes the placed
        // one.
        component->mPlacedObject = nullptr;
    }
}

const BuildingUIStampImage* BuildingUISystem::StampImage(BuildingUIComponent* component,
                                                         SpriteComponent* sprite)
{
    // File and step alone form the key, so components using the same image at the same step share
    // one entry. Returned pointers stay valid as the cache grows, since inserting into a std::map
    // does not move its entries.
    const std::string key = sprite->image_file + "::" + std::to_string(component->mRotations);
    auto found = mImageCache.find(key);
    if (found != mImageCache.end()) {
        return &found->second;
    }
    as::Sprite* picture = sprite->mSprite;
    // Colour and position are neutralised for the rasterising and restored after it, so the cached
    // picture carries neither the tint nor the place of whichever preview came first.
    const std::vector<float> colour = picture->color;
    const float x = picture->xform.position.x;
    const float y = picture->xform.position.y;
    picture->color = {1.0f, 1.0f, 1.0f, 1.0f};
    picture->SetPosition(0.0f, 0.0f);
    RenderState state;
    RasterizeRequest request;
    request.object = picture;
    request.state = &state;
    // The image is centred on the preview's position whatever corner the rasteriser reports.
    request.callback = [this, &key](void*, int, int, const as::SpriteImage& image, int) {
        if (mImageCache.count(key) != 0) {
            return;
        }
        BuildingUIStampImage stamp;
        stamp.width = image.GetWidth();
        stamp.height = image.GetHeight();
        stamp.offset_x = -static_cast<float>(stamp.width) / 2.0f;
        stamp.offset_y = -static_cast<float>(stamp.height) / 2.0f;
        stamp.pixels = std::make_shared<as::SpriteImage>(image);
        stamp.texture = StampTexture(*stamp.pixels);
        mImageCache.emplace(key, std::move(stamp));
        logger << "BuildingUI - cached: '" << key << "'\n";
    };
    // The callback has to run before this returns: it refers to the local key, and the lookup
    // below expects the entry it adds.
    RasterizeSprite(request);
    picture->color = colour;
    picture->SetPosition(x, y);
    found = mImageCache.find(key);
    // Null when the rasteriser delivered no image; the caller then skips drawing and stamping for
    // this update.
    return found == mImageCache.end() ? nullptr : &found->second;
}

void BuildingUISystem::UpdatePixelStamp(BuildingUIComponent* component, const BuildingUIInput& input)
{
    ZEF::Entity* preview = component->mPlacedObject;
    SpriteComponent* sprite = preview ? mEntityManager->GetFirstComponent<SpriteComponent>(preview) : nullptr;
    if (!sprite || !sprite->mSprite) {
        return;
    }
    // The sprite system turns the sprite only later in the frame: a new step is rasterised at its angle.
    if (input.rotation_change != 0) {
        sprite->mSprite->SetRotation(input.angle);
    }
    const BuildingUIStampImage* stamp = StampImage(component, sprite);
    // Hidden again on each update, and before the early return, so the unturned original does not
    // show even when there is no stamp.
    sprite->alpha = 0.0f;
    if (!stamp) {
        return;
    }
    // The cast truncates toward zero: a stamp 9 wide has offset -4.5, so a preview at x = 100
    // gives 95.5 and then 95.
    int32_t x = static_cast<int32_t>(stamp->offset_x + preview->GetPosition().x);
    int32_t y = static_cast<int32_t>(stamp->offset_y + preview->GetPosition().y);
    // Step 4 is the 90-degree turn. The shift goes into x and y before both the picture and the
    // cells use them, so the two stay aligned.
    if (component->mRotations == 4) {
        x += 1;
        y += 2;
    }
    SpriteComponent* target =
        mEntityManager->GetFirstComponentWithTag<SpriteComponent>(preview, "blit_target");
    if (target && target->mSprite) {
        // The stamp's own picture, already turned, where the stamp would land.
        as::Sprite& blit = *target->mSprite;
        // The sprite gets a bare pointer; the cache entry owns the texture and must outlive this
        // use.
        blit.texture = stamp->texture.get();
        blit.texture_size = {static_cast<float>(stamp->width), static_cast<float>(stamp->height)};
        blit.SetPosition(static_cast<float>(x), static_cast<float>(y));
        blit.SetRect(0.0f, 0.0f, static_cast<float>(stamp->width), static_cast<float>(stamp->height));
        // The pixels were rasterised at the preview's angle, so turning the sprite as well would
        // apply the rotation twice.
        blit.SetRotation(0.0f);
        target->alpha = input.can_use ? 1.0f : kUnusableAlpha;
    }
    // Checked only after the picture is updated, so the preview keeps following the aim when
    // nothing is fired or no use is left.
    if (!input.fire || !input.can_use) {
        return;
    }
    // The pixels go to the same corner the picture was drawn at, and a use is spent only when the
    // stamp reports success.
    if (StampCellsFromImage(x, y, *stamp->pixels, component->pixel_stamp_material)) {
        input.item->uses_remaining = std::max(input.item->uses_remaining - 1, 0);
    }
}
