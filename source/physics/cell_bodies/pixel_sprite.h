#pragma once
// PixelSprite: a sprite whose picture is made of material pixels. It knows the material of its pixels
// and may be bound to a rigid body of cells, which it then follows on screen every frame. Its pixels
// can be edited one by one (the first edit gives it its own image and texture); a pixel update splits
// an edited picture into its pieces, keeps the one holding the anchor pixel and releases the others
// into the world, as new sprites or as material.
//
// Main thread only. The body is read only from a copy taken before each rigid-body step starts
// (CaptureBodyState, called by the body world), never while the step may be writing it. The game
// world's sprite list and the renderer's settings lie above this layer: the game fills the hooks.

#include "game_utils/actionscript/sprite.h"
#include "grid/core/igrid_world.h"
#include "utils/any/value_type_info.h"

#include <box2d/b2_collision.h>
#include <box2d/b2_math.h>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

class b2Body;
class CellFactory;
namespace grid {
class CellBodyWorld;
class GridWorld;
} // namespace grid
namespace zoru {
class IGraphics;
}
namespace network_utils {
class ISerializer;
}

class ComponentSerializer;
class PixelSprite;

// What pixel sprites ask of the game; an empty hook does nothing (no list, no active area, the
// default render settings).
struct PixelSpriteHooks
{
    std::function<void(PixelSprite* sprite)> add;    // the game world's pixel-sprite list, once
    std::function<bool(PixelSprite* sprite)> remove; // false when the sprite was not listed
    std::function<bool(grid::IntRect& out)> active_area;
    std::function<int(int index)> render_mode_entry;
    std::function<int()> texture_filter_mode;
    // The game world's pixel-sprite list; null while there is none.
    std::function<const std::vector<PixelSprite*>*()> listed;
    CellFactory* cells = nullptr; // the material names' registry
};
PixelSpriteHooks& GetPixelSpriteHooks();

// A body's state as the sprite reads it: taken while the step does not run.
struct PixelSpriteBodyState
{
    b2Transform transform;
    b2Vec2 velocity{0.0f, 0.0f};
    b2Vec2 gravity{0.0f, 0.0f};
    b2AABB box{};
    bool has_box = false;
    bool awake = false;
    bool valid = false;
};

// Whether a sprite file named in a saved record may be loaded: a relative path under "data/"
// without "..".
bool IsPixelSpritePathAllowed(const std::string& file);

// The 4-connected groups of two or more pixels of an image, each an image of the same size, the
// largest first (the first found among equals); the values of one-pixel groups go to `singles`.
std::vector<as::SpriteImage> SplitPixelImage(as::SpriteImage image, std::vector<uint32_t>* singles = nullptr);
// The first non-empty pixel from the start row down, each row from x = 0; (-1, -1) when none.
grid::IntPoint FindFirstSetPixel(const as::SpriteImage& image, int32_t start_row);

class PixelSprite : public as::Sprite
{
public:
    // The material "wood_loose", the render settings from the hooks.
    PixelSprite();
    // Leaves the game world's list, frees an owned image, and destroys the body once the world is
    // not stepping.
    ~PixelSprite() override;
    PixelSprite(const PixelSprite&) = delete;
    PixelSprite& operator=(const PixelSprite&) = delete;

    // The material by name; a name without a material (or the first material, id 0) is logged and
    // its id (-1 or 0) kept.
    void SetMaterial(const std::string& name);
    // Follows the body (as captured), keeps the update areas under an awake body active, and flags a
    // sprite outside the active world area when asked to check it.
    void Update(float dt) override;

    // [SECTION] Bodies
    // Shows the image with its pivot at the anchor pixel, at the position, with a texture of its own
    // (when there is a graphics device), bound to a new dynamic body of the image's pixels; joins the
    // game world's list.
    void InitFromImage(grid::GridWorld& world, std::shared_ptr<as::SpriteImage> image, int32_t anchor_x,
                       int32_t anchor_y, float x, float y);
    // A new dynamic body of the image's pixels at the sprite's pose (the pivot at the anchor pixel),
    // bound to the sprite; nothing without a body world.
    void CreateImageBody(grid::GridWorld& world);
    // A sprite that had a body of its own pixels when it was saved, read back without one.
    bool NeedsImageBody() const { return mOwnsImage && mCreateRigidBodies != 0 && !mBody && image_data; }
    // Binds a body of the body world (null: none). The sprite owns the body from then on.
    void BindBody(b2Body* body, grid::CellBodyWorld* bodies);
    // Copies the body's state; the body world calls it before each step starts.
    void CaptureBodyState();
    // The body world is going and its bodies with it: the sprite keeps no body.
    void OnBodyWorldGone();
    b2Body* GetBody() const { return mBody; }
    const PixelSpriteBodyState& GetBodyState() const { return mBodyState; }

    // [SECTION] Binary record
    // The sprite's file, transform, anchor, flags, material and (once edited) its pixels. Loading
    // fills this sprite: the file is loaded again, the material set, the texture rebuilt from the
    // pixels, and the sprite joins the game world's list.
    void Serialize(network_utils::ISerializer* serializer);

    // [SECTION] Pixel edits
    // Sets the pixel (an address in the current image) to the value; the first edit copies the image
    // (fully transparent pixels become empty) and makes the texture the sprite's own. Clearing a
    // pixel with fewer than 3 set neighbours asks for a split.
    void SetPixel(uint32_t* pixel, uint32_t value);
    // After edits: keeps the piece holding the anchor pixel (emptied when none does) and releases the
    // others, then uploads the texture when it changed.
    void UpdatePixels(zoru::IGraphics* graphics);
    // What an edit from outside calls once its SetPixel calls are done.
    void ApplyChanges(zoru::IGraphics* graphics) { UpdatePixels(graphics); }
    // The lighter update of sprites that stand alone (the pixel test application): after a cut into two
    // or more pieces of two or more pixels, only the piece holding the anchor pixel stays, or the
    // largest one when the anchor is gone; nothing is released and lone pixels stay with fewer pieces.
    // Then uploads the texture when it changed.
    void UpdateEdits(zoru::IGraphics* graphics);

    // [SECTION] World lookups
    // False once the pixels are gone; else whether the circle touches the rotated, scaled rectangle of
    // the sprite (its texture rectangle, else its own size, else its picture's): strictly, a rim that
    // just reaches it does not touch.
    bool TouchesCircle(const kuvo::math::CVector2<float>& centre, float radius);
    // The set pixel under the world point, as the address SetPixel takes; null off the image or
    // where its pixel is empty.
    uint32_t* GetPixelAt(float x, float y);

    bool mOwnsImage = false;
    bool mTextureMade = false;
    bool mPixelsChanged = false; // a removed pixel may have cut the sprite
    int32_t mAnchorX = 0;
    int32_t mAnchorY = 0;
    int32_t mMaterial = -1;
    bool mDiggable = true;
    bool mOutside = false;
    bool mCleanOverlappingPixels = true;
    bool mCheckActiveArea = false;
    int32_t mCreateRigidBodies = 0;
    b2Body* mBody = nullptr;
    // Edits.
    bool mTextureChanged = false;
    bool mEmptied = false;
    bool mSplitOff = false;
    bool mReleaseAsSprites = false;
    bool mWorldOwned = false; // the game world deletes it once emptied
    grid::GridWorld* mWorld = nullptr;

private:
    void MakeOwnCopy();
    void ReleasePiece(const as::SpriteImage& piece);
    void ReleaseAsSprite(std::shared_ptr<as::SpriteImage> piece, float x, float y);
    void ReleaseAsMaterial(const as::SpriteImage& piece, int32_t x, int32_t y);
    void KeepActive(float dt);
    void RefreshRenderSettings();
    void UploadChangedTexture(zoru::IGraphics* graphics);

    grid::CellBodyWorld* mBodies = nullptr;
    PixelSpriteBodyState mBodyState;
    std::unique_ptr<zoru::ITexture> mOwnTexture;
};

// A pixel sprite of the image file (its pixels and texture; a missing file is logged and leaves it
// without an image) with its pivot at the anchor pixel, at the position, in the game world's list. The
// caller owns it.
PixelSprite* CreatePixelSprite(const std::string& image_file, int32_t anchor_x, int32_t anchor_y, float x,
                               float y);

// Appends the game world's pixel sprites that overlap the circle; with `diggable_only` only those
// whose mDiggable is set.
void CollectPixelSpritesInCircle(const kuvo::math::CVector2<float>& centre, float radius,
                                 std::vector<PixelSprite*>& out, bool diggable_only);

// A component's pixel sprite in the binary stream: always one pixel-sprite record (that of a default
// sprite when there is none). Loading makes a new sprite from it, replacing the one held; a record
// without a file or pixels of its own gives none.
void SerializeMember(ComponentSerializer& serializer, PixelSprite*& member);

KUVO_POINTEE_TYPE(PixelSprite, "class PixelSprite");
