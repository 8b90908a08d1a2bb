/*
 * Keeps sprites whose picture can be edited pixel by pixel and tied to a rigid body. An edit goes
 * from GetPixelAt to SetPixel, which only changes the image and sets flags; UpdatePixels or
 * UpdateEdits later splits the picture into connected pieces and uploads the texture. UpdatePixels
 * also releases the pieces without the anchor pixel into the world, as new sprites or as material.
 * While a body is bound, Update places the sprite from a captured copy of the body's state. The
 * game's lists, materials and render settings are reached through one shared set of hooks.
 */
#include "physics/cell_bodies/pixel_sprite.h"

#include "game_utils/actionscript/sprite_loader.h"
#include "grid/cells/cell_data.h"
#include "grid/cells/cell_factory.h"
#include "grid/world/grid_world.h"
#include "physics/cell_bodies/cell_body_world.h"
#include "physics/ray_casts/sprite_circle_hit.h"
#include "physics/rigid_bodies/box2d_converts.h"
#include "physics/rigid_bodies/world_lock.h"
#include "reflection/serializer.h"
#include "utils/logger/logger.h"
#include "zoru/igraphics.h"
#include "zoru/iplatform.h"
#include "zoru/itexture.h"
#include "zoru/texture_cache.h"

#include <algorithm>
#include <box2d/b2_body.h>
#include <box2d/b2_fixture.h>
#include <box2d/b2_world.h>
#include <climits>
#include <cmath>
#include <deque>

namespace {

using as::SpriteImage;

constexpr const char* kDefaultMaterial = "wood_loose";
// The place the lock reports name for a sprite's body destruction.
constexpr const char* kDestroyWaitPlace = "pixel_sprite";
constexpr int32_t kDestroyWaitLine = 125;
// Collision filter of the bodies made from images.
constexpr uint16_t kImageBodyCategory = 0x0030;
// Box2D lets two fixtures collide only when each one's mask holds the other's category, group
// indices aside. 0x0030 & 0x0005 is 0, so bodies made from images pass through each other.
constexpr uint16_t kImageBodyMask = 0x0005;

zoru::IGraphics* Graphics()
{
    zoru::IPlatform* platform = zoru::IPlatform::Instance();
    return platform ? platform->GetGraphics() : nullptr;
}

// Row by row with no bounds check, so a coordinate that may lie outside has to pass Inside first.
uint32_t& At(SpriteImage& image, int32_t x, int32_t y)
{
    return image.GetData()[x + y * image.GetWidth()];
}

bool Inside(const SpriteImage& image, int32_t x, int32_t y)
{
    return x >= 0 && y >= 0 && x < image.GetWidth() && y < image.GetHeight();
}

// The group of pixels 4-connected to the seed, moved from the image into the piece; its size.
int32_t FloodPiece(SpriteImage& image, grid::IntPoint seed, SpriteImage& piece)
{
    kuvo::CArray2D<uint8_t> visited(image.GetWidth(), image.GetHeight());
    std::deque<grid::IntPoint> queue{seed};
    visited.GetData()[seed.x + seed.y * image.GetWidth()] = 1;
    int32_t count = 0;
    while (!queue.empty()) {
        const grid::IntPoint p = queue.front();
        queue.pop_front();
        At(piece, p.x, p.y) = At(image, p.x, p.y);
        // Clearing the source is what ends the caller's search: a moved pixel is never found as a
        // seed again.
        At(image, p.x, p.y) = 0;
        ++count;
        for (const grid::IntPoint d : {grid::IntPoint{-1, 0}, {0, -1}, {1, 0}, {0, 1}}) {
            const grid::IntPoint n{p.x + d.x, p.y + d.y};
            if (!Inside(image, n.x, n.y) || At(image, n.x, n.y) == 0 ||
                visited.GetData()[n.x + n.y * image.GetWidth()]) {
                continue;
            }
            // Marked when queued, not when taken out. A pixel reached from two neighbours would
            // otherwise be queued twice, and its second turn would copy the already cleared 0 over
            // the piece's pixel and count it again.
            visited.GetData()[n.x + n.y * image.GetWidth()] = 1;
            queue.push_back(n);
        }
    }
    return count;
}

} // namespace

// The path must begin with "data/" and hold no "..", backslash or colon: "data/a/b.png" passes,
// "data/../b.png" does not. Serialize asks this before it opens a file named in a record.
bool IsPixelSpritePathAllowed(const std::string& file)
{
    return file.rfind("data/", 0) == 0 && file.find("..") == std::string::npos &&
           file.find('\\') == std::string::npos && file.find(':') == std::string::npos;
}

// One instance for the whole program, made at the first call. Hooks may be unset, so the callers
// here test each one before using it.
PixelSpriteHooks& GetPixelSpriteHooks()
{
    static PixelSpriteHooks hooks;
    return hooks;
}

// Scans row by row from start_row, a negative one counting as 0. The result {-1, -1} means no
// pixel is set; SplitPixelImage ends its loop on the negative x.
grid::IntPoint FindFirstSetPixel(const SpriteImage& image, int32_t start_row)
{
    for (int32_t y = std::max(start_row, 0); y < image.GetHeight(); ++y) {
        for (int32_t x = 0; x < image.GetWidth(); ++x) {
            if (image.GetData()[x + y * image.GetWidth()] != 0) {
                return {x, y};
            }
        }
    }
    return {-1, -1};
}

// Takes the image by value because the flood fill empties it. Each piece keeps the full image
// size, so a pixel has the same coordinates in its piece as in the whole picture, which the anchor
// tests rely on. Groups of sizes 3, 5 and 1 give the pieces 5, 3, and the lone pixel's value goes
// to singles, or is dropped when singles is null.
std::vector<SpriteImage> SplitPixelImage(SpriteImage image, std::vector<uint32_t>* singles)
{
    std::vector<SpriteImage> pieces;
    int32_t largest = 0;
    size_t largest_index = 0;
    // The search can resume at the seed's own row: the rows above it held no set pixel, and the
    // fill only clears pixels.
    for (grid::IntPoint seed = FindFirstSetPixel(image, 0); seed.x >= 0;
         seed = FindFirstSetPixel(image, seed.y)) {
        const uint32_t value = At(image, seed.x, seed.y);
        SpriteImage piece(image.GetWidth(), image.GetHeight());
        const int32_t n = FloodPiece(image, seed, piece);
        // The strict comparison keeps the first found among equals. The index is taken before the
        // push, so it is the place the piece is about to get.
        if (n > largest) {
            largest = n;
            largest_index = pieces.size();
        }
        if (n > 1) {
            pieces.push_back(std::move(piece));
        } else if (singles) {
            singles->push_back(value);
        }
    }
    if (!pieces.empty()) {
        std::swap(pieces[0], pieces[std::min(largest_index, pieces.size() - 1)]);
    }
    return pieces;
}

// [SECTION] Life

PixelSprite::PixelSprite()
{
    SetMaterial(kDefaultMaterial);
    RefreshRenderSettings();
}

// Leaves the game's list first, then the body world's, so that neither holds a sprite that is half
// gone, and only then gives up the body and the texture.
PixelSprite::~PixelSprite()
{
    if (GetPixelSpriteHooks().remove) {
        GetPixelSpriteHooks().remove(this);
    }
    if (mBody && mBodies) {
        mBodies->RemovePixelSprite(this);
        // Box2D cannot destroy a body while its world is locked by a step, so the wait has to come
        // before DestroyBody.
        WaitForUnlockedWorld(&mBodies->GetPhysicsWorld(), kDestroyWaitPlace, kDestroyWaitLine);
        mBodies->GetPhysicsWorld().DestroyBody(mBody);
        mBody = nullptr;
    }
    // The drawn texture may be the sprite's own; the pointer is cleared before that texture goes.
    if (texture == mOwnTexture.get()) {
        texture = nullptr;
    }
    if (mOwnTexture && Graphics()) {
        // release() gives up ownership, so the texture is handed back to the graphics object and
        // not deleted a second time by the smart pointer.
        Graphics()->ReleaseTexture(mOwnTexture.release());
    }
}

// Looks the name up in the hooks' material table. An index of 0 or below is logged but still
// stored, and without a table the index is -1.
void PixelSprite::SetMaterial(const std::string& name)
{
    CellFactory* cells = GetPixelSpriteHooks().cells;
    mMaterial = cells ? cells->GetType(name) : -1;
    // Without a material table (an application with no cell world, as the joystick test) a sprite has
    // no material, and no name is missing from it.
    if (cells && mMaterial <= 0) {
        logger_error << "PixelSprite::SetMaterial() - couldn't find material: " << name << "\n";
    }
}

// Runs again at each Update, so a changed setting reaches existing sprites. A setting whose hook
// is unset keeps its value.
void PixelSprite::RefreshRenderSettings()
{
    const PixelSpriteHooks& hooks = GetPixelSpriteHooks();
    if (hooks.render_mode_entry) {
        blend_mode = hooks.render_mode_entry(1);
    }
    if (hooks.texture_filter_mode) {
        texture_filter_mode = hooks.texture_filter_mode();
    }
}

// [SECTION] Bodies

void PixelSprite::InitFromImage(grid::GridWorld& world, std::shared_ptr<SpriteImage> image, int32_t anchor_x,
                                int32_t anchor_y, float x, float y)
{
    // The image must not be null, as its size is read below. The position is that of the anchor
    // pixel, not of the image's corner.
    mWorld = &world;
    mAnchorX = anchor_x;
    mAnchorY = anchor_y;
    centre_offset = {static_cast<float>(anchor_x), static_cast<float>(anchor_y)};
    SetPosition(x, y);
    // Marks the image as the sprite's own, so SetPixel writes straight into the object passed in
    // and makes no copy.
    mOwnsImage = true;
    mTextureMade = true;
    mCleanOverlappingPixels = false;
    mCreateRigidBodies = 1;
    image_data = std::move(image);
    texture_size = {static_cast<float>(image_data->GetWidth()), static_cast<float>(image_data->GetHeight())};
    if (zoru::IGraphics* graphics = Graphics()) {
        mOwnTexture.reset(graphics->CreateTexture(image_data->GetWidth(), image_data->GetHeight(),
                                                  zoru::TEXTURE_FORMAT::RGBA));
        texture = mOwnTexture.get();
        mTextureChanged = true;
        UpdatePixels(graphics);
    }
    // The body comes before the add hook, so the game's list receives a sprite that already has
    // its body, if one could be made.
    CreateImageBody(world);
    if (GetPixelSpriteHooks().add) {
        GetPixelSpriteHooks().add(this);
    }
}

// Turns the non-zero pixels into a mask, has the body world build a body from it, then turns,
// filters and binds that body. Without an image or a CellBodyWorld behind the world's hooks, the
// sprite gets no new body.
void PixelSprite::CreateImageBody(grid::GridWorld& world)
{
    mWorld = &world;
    auto* bodies = dynamic_cast<grid::CellBodyWorld*>(world.GetBodyHooks());
    if (!bodies || !image_data) {
        return;
    }
    grid::IntMap mask(image_data->GetWidth(), image_data->GetHeight());
    for (int32_t i = 0; i < mask.GetWidth() * mask.GetHeight(); ++i) {
        mask.GetData()[i] = image_data->GetData()[i] != 0 ? 1 : 0;
    }
    // The body's origin is the image's top-left corner, so the anchor pixel lands on the sprite's position.
    const float angle = std::atan2(xform.rotation.ex.y, xform.rotation.ex.x);
    const float c = std::cos(angle);
    const float s = std::sin(angle);
    const auto ax = static_cast<float>(mAnchorX);
    const auto ay = static_cast<float>(mAnchorY);
    // The turned anchor offset is taken from the position. With anchor (4, 2) and position (100,
    // 50) the origin is (96, 48) at angle 0, and (102, 46) after a quarter turn, where c is 0 and
    // s is 1.
    const float ox = xform.position.x - (c * ax - s * ay);
    const float oy = xform.position.y - (s * ax + c * ay);
    b2Body* body = bodies->CreateCellBody(ox, oy, mask, false, nullptr);
    // CreateCellBody takes no angle, so the new body is turned about its origin afterwards.
    if (body && angle != 0.0f) {
        bodies->GetPhysicsWorld().SetTransform(body, WorldToBox2D(b2Vec2(ox, oy)), angle);
    }
    // A refused body starts the loop at null and skips it; BindBody then leaves the sprite
    // unbound.
    for (b2Fixture* f = body ? body->GetFixtureList() : nullptr; f; f = f->GetNext()) {
        b2Filter filter = f->GetFilterData();
        filter.categoryBits = kImageBodyCategory;
        filter.maskBits = kImageBodyMask;
        f->SetFilterData(filter);
    }
    BindBody(body, bodies);
}

// Sets both pointers or neither, so a non-null mBodies means there is a body. The state is
// captured at once, so that an Update before the next step already has one to read.
void PixelSprite::BindBody(b2Body* body, grid::CellBodyWorld* bodies)
{
    mBody = body;
    mBodies = body ? bodies : nullptr;
    if (mBodies) {
        mBodies->AddPixelSprite(this);
        CaptureBodyState();
    }
}

// Only drops the pointers and the captured state; the body is not destroyed from here. The
// destructor then skips its body part, which would otherwise use a world that is gone.
void PixelSprite::OnBodyWorldGone()
{
    mBody = nullptr;
    mBodies = nullptr;
    mBodyState = {};
}

// Copies what Update and KeepActive need, so that they can work from the copy and need not read
// the body while a step may be changing it.
void PixelSprite::CaptureBodyState()
{
    if (!mBody) {
        mBodyState = {};
        return;
    }
    mBodyState.transform = mBody->GetTransform();
    mBodyState.velocity = mBody->GetLinearVelocity();
    mBodyState.gravity = mBody->GetWorld()->GetGravity();
    mBodyState.awake = mBody->IsAwake();
    // The box becomes the union of all fixture boxes. A body without fixtures leaves has_box
    // false, and KeepActive then does nothing.
    mBodyState.has_box = false;
    for (const b2Fixture* f = mBody->GetFixtureList(); f; f = f->GetNext()) {
        const b2AABB& box = f->GetAABB(0);
        if (!mBodyState.has_box) {
            mBodyState.box = box;
            mBodyState.has_box = true;
        } else {
            mBodyState.box.Combine(box);
        }
    }
    mBodyState.valid = true;
}

// Marks the area the body covers and is heading for, from the captured state. A sleeping body
// marks nothing, so its surroundings can come to rest too.
void PixelSprite::KeepActive(float dt)
{
    if (!mBodyState.awake || !mBodyState.has_box || !mWorld) {
        return;
    }
    // Still in rigid-body units. With dt 0.25, velocity (2, 0) and gravity (0, 12) the shift is
    // (1, 6): the upper bound grows by it and the lower bound stays, since the box only grows
    // towards the motion. Gravity makes an awake body at rest look below itself as well.
    const b2Vec2 shift = 2.0f * dt * (mBodyState.velocity + mBodyState.gravity);
    b2AABB box = mBodyState.box;
    box.lowerBound = Box2DToWorld(box.lowerBound + b2Vec2(std::min(shift.x, 0.0f), std::min(shift.y, 0.0f)));
    box.upperBound = Box2DToWorld(box.upperBound + b2Vec2(std::max(shift.x, 0.0f), std::max(shift.y, 0.0f)));
    mWorld->GetThreadImpl()->AddUpdateAABB(box.lowerBound.x, box.lowerBound.y, box.upperBound.x,
                                           box.upperBound.y);
    // The terrain under a moving body is rebuilt around it, or it falls through settled powder.
    if (mBodies) {
        mBodies->MarkBox2DUpdateArea({box.lowerBound.x, box.lowerBound.y},
                                     {box.upperBound.x, box.upperBound.y});
    }
}

void PixelSprite::Update(float dt)
{
    as::Sprite::Update(dt);
    if (mBody && mBodyState.valid) {
        // The reverse of the origin computed in CreateImageBody: the anchor, as a point of the
        // body, is carried into the world. A body at (96, 48) with no turn and anchor (4, 2) puts
        // the sprite at (100, 50).
        const b2Vec2 local =
            WorldToBox2DScale(Box2DPoint{static_cast<double>(mAnchorX), static_cast<double>(mAnchorY)});
        const b2Vec2 p = Box2DToWorld(b2Mul(mBodyState.transform, local));
        SetPosition(p.x, p.y);
        xform.rotation.SetAngle(mBodyState.transform.q.GetAngle());
        KeepActive(dt);
    }
    RefreshRenderSettings();
    grid::IntRect area;
    // A position on the border still counts as inside. mOutside is only ever set here, so coming
    // back into the area does not clear it.
    if (mCheckActiveArea && GetPixelSpriteHooks().active_area && GetPixelSpriteHooks().active_area(area)) {
        const as::Vec2 p = GetPosition();
        if (p.x < area.x || p.x > area.x + area.w || p.y < area.y || p.y > area.y + area.h) {
            mOutside = true;
        }
    }
}

// [SECTION] Pixel edits

void PixelSprite::MakeOwnCopy()
{
    // The image may be shared with other holders, so edits need a copy. Pixels with zero alpha
    // become 0 in it, as the later tests take any non-zero value for a set pixel: 0x00FF0000 would
    // count as one.
    auto copy = std::make_shared<SpriteImage>(*image_data);
    for (int32_t i = 0; i < copy->GetWidth() * copy->GetHeight(); ++i) {
        if ((copy->GetData()[i] >> 24) == 0) {
            copy->GetData()[i] = 0;
        }
    }
    image_data = std::move(copy);
    zoru::IGraphics* graphics = Graphics();
    // The texture needs the same treatment: uploading edits to a shared one would change whatever
    // else draws it.
    if (graphics && texture && texture != mOwnTexture.get()) {
        mOwnTexture.reset(
            graphics->CreateTexture(texture->GetWidth(), texture->GetHeight(), zoru::TEXTURE_FORMAT::RGBA));
        texture = mOwnTexture.get();
    }
    mOwnsImage = true;
    mTextureChanged = true;
}

void PixelSprite::SetPixel(uint32_t* pixel, uint32_t value)
{
    if (!image_data) {
        return;
    }
    // The index has to be taken before MakeOwnCopy, which replaces image_data; after it, the
    // pointer no longer points into the current buffer.
    const std::ptrdiff_t index = pixel - image_data->GetData();
    if (!mOwnsImage) {
        MakeOwnCopy();
    }
    SpriteImage& image = *image_data;
    if (index < 0 || index >= image.GetWidth() * image.GetHeight() || image.GetData()[index] == value) {
        return;
    }
    image.GetData()[index] = value;
    mTextureChanged = true;
    if (value != 0) {
        return;
    }
    const int32_t x = static_cast<int32_t>(index % image.GetWidth());
    const int32_t y = static_cast<int32_t>(index / image.GetWidth());
    int32_t set = 0;
    for (const grid::IntPoint d : {grid::IntPoint{-1, 0}, {1, 0}, {0, -1}, {0, 1}}) {
        set += Inside(image, x + d.x, y + d.y) && At(image, x + d.x, y + d.y) != 0 ? 1 : 0;
    }
    // Pixels beyond the border count as unset. Clearing a pixel with two set neighbours requests a
    // split at the next update, while one with three leaves the flag as it was.
    if (set < 3) {
        mPixelsChanged = true;
    }
}

// Splits an edited picture, keeps the piece that holds the anchor pixel and releases the others.
// Groups of a single pixel are not pieces and vanish, even when the anchor lies in one.
void PixelSprite::UpdatePixels(zoru::IGraphics* graphics)
{
    if (mPixelsChanged && image_data) {
        mPixelsChanged = false;
        std::vector<SpriteImage> pieces = SplitPixelImage(*image_data);
        // The count itself stands for "none": the loop stops once kept differs from it, and a
        // value left at the count means no piece holds the anchor. The picture is then blanked and
        // every piece released.
        size_t kept = pieces.size();
        for (size_t i = 0; i < pieces.size() && kept == pieces.size(); ++i) {
            if (Inside(pieces[i], mAnchorX, mAnchorY) && At(pieces[i], mAnchorX, mAnchorY) != 0) {
                kept = i;
            }
        }
        if (kept < pieces.size()) {
            *image_data = pieces[kept];
        } else {
            image_data->Fill(0);
            mEmptied = true;
        }
        for (size_t i = 0; i < pieces.size(); ++i) {
            if (i != kept) {
                ReleasePiece(pieces[i]);
            }
        }
        mTextureChanged = true;
    }
    UploadChangedTexture(graphics);
}

// The gentler counterpart of UpdatePixels: cut-off pieces are dropped and not released, and the
// sprite is never emptied. When no piece holds the anchor, index 0, the largest, stays. With fewer
// than two pieces the image is left as it is, lone pixels included.
void PixelSprite::UpdateEdits(zoru::IGraphics* graphics)
{
    if (mPixelsChanged && image_data) {
        mPixelsChanged = false;
        std::vector<SpriteImage> pieces = SplitPixelImage(*image_data);
        if (pieces.size() >= 2) {
            size_t kept = 0;
            for (size_t i = 0; i < pieces.size(); ++i) {
                if (Inside(pieces[i], mAnchorX, mAnchorY) && At(pieces[i], mAnchorX, mAnchorY) != 0) {
                    kept = i;
                    break;
                }
            }
            *image_data = std::move(pieces[kept]);
        }
    }
    UploadChangedTexture(graphics);
}

void PixelSprite::UploadChangedTexture(zoru::IGraphics* graphics)
{
    // The flag is cleared only when the upload can happen, so a call without graphics or texture
    // postpones it to a later call.
    if (mTextureChanged && graphics && texture && image_data) {
        mTextureChanged = false;
        graphics->SetTextureData(texture, reinterpret_cast<const uint8_t*>(image_data->GetData()));
    }
}

// [SECTION] World lookups

namespace {

// The world offset from the sprite's position in the image's axes, scaled back to image pixels.
kuvo::math::CVector2<float> ImagePointOf(const as::Sprite& sprite, float x, float y)
{
    // The columns ex and ey are the sprite's axes, so the dot products undo the rotation before
    // the scale is divided out. A zero scale counts as 1 to avoid dividing by it. Position (100,
    // 50), scale 2, offset (4, 2) and no turn map the point (106, 50) to the pixel (7, 2).
    const auto& r = sprite.xform.rotation;
    const float dx = x - sprite.xform.position.x;
    const float dy = y - sprite.xform.position.y;
    const float sx = sprite.xform.scale.x != 0.0f ? sprite.xform.scale.x : 1.0f;
    const float sy = sprite.xform.scale.y != 0.0f ? sprite.xform.scale.y : 1.0f;
    return {(r.ex.x * dx + r.ex.y * dy) / sx + sprite.centre_offset.x,
            (r.ey.x * dx + r.ey.y * dy) / sy + sprite.centre_offset.y};
}

} // namespace

// Tests the sprite's corners, not its pixels, so a circle over a hole in the picture still
// touches. An emptied sprite is never touched.
bool PixelSprite::TouchesCircle(const kuvo::math::CVector2<float>& centre, float radius)
{
    if (mEmptied) {
        return false;
    }
    SpriteCorners corners;
    return GetSpriteCorners(*this, corners) && CornersTouchCircle(corners, centre, radius);
}

// Gives a pointer into the current image, which SetPixel accepts. It must not be kept across an
// edit or update that replaces the image.
uint32_t* PixelSprite::GetPixelAt(float x, float y)
{
    if (!image_data) {
        return nullptr;
    }
    const kuvo::math::CVector2<float> local = ImagePointOf(*this, x, y);
    // Floor and not a plain cast: -0.5 would be cut to 0 and hit the first column, while floor
    // gives -1, which is outside.
    const auto ix = static_cast<int32_t>(std::floor(local.x));
    const auto iy = static_cast<int32_t>(std::floor(local.y));
    if (!Inside(*image_data, ix, iy)) {
        return nullptr;
    }
    // A picture not yet edited may hold clear pixels with colour bits; they count as empty, as they do
    // once edited.
    uint32_t* pixel = &At(*image_data, ix, iy);
    return (*pixel >> 24) != 0 ? pixel : nullptr;
}

void CollectPixelSpritesInCircle(const kuvo::math::CVector2<float>& centre, float radius,
                                 std::vector<PixelSprite*>& out, bool diggable_only)
{
    const PixelSpriteHooks& hooks = GetPixelSpriteHooks();
    const std::vector<PixelSprite*>* listed = hooks.listed ? hooks.listed() : nullptr;
    if (!listed) {
        return;
    }
    // Hits are appended, so whatever out already held stays in it.
    for (PixelSprite* sprite : *listed) {
        if (sprite && (!diggable_only || sprite->mDiggable) && sprite->TouchesCircle(centre, radius)) {
            out.push_back(sprite);
        }
    }
}

// Finds the world place of the piece's image corner, optionally clears the pixels that lie over
// existing cells, and passes the rest on as a sprite or as material. The overlap test works on a
// copy, since the piece is const.
void PixelSprite::ReleasePiece(const SpriteImage& piece)
{
    // The image's origin in the world: the sprite's transform applied to (-offset x, -offset y).
    const float c = xform.rotation.ex.x;
    const float s = xform.rotation.ex.y;
    const float ox = -centre_offset.x;
    const float oy = -centre_offset.y;
    const float x = xform.position.x + c * ox - s * oy;
    const float y = xform.position.y + s * ox + c * oy;
    SpriteImage kept = piece;
    if (mCleanOverlappingPixels && mWorld) {
        bool any = false;
        for (int32_t py = 0; py < kept.GetHeight(); ++py) {
            for (int32_t px = 0; px < kept.GetWidth(); ++px) {
                // With x at -0.5 and px 1 the place is 0.5, which is cell 0; the truncated origin
                // plus the column would give cell 1.
                uint32_t& pixel = At(kept, px, py);
                // Each pixel's own world place, truncated: not the truncated origin plus the column.
                if (pixel &&
                    mWorld->GetChunkMap()->GetCell(static_cast<int32_t>(x + static_cast<float>(px)),
                                                   static_cast<int32_t>(y + static_cast<float>(py)))) {
                    pixel = 0;
                }
                any = any || pixel != 0;
            }
        }
        // Every pixel overlapped a cell, so nothing is left to release.
        if (!any) {
            return;
        }
    }
    if (mReleaseAsSprites) {
        ReleaseAsSprite(std::make_shared<SpriteImage>(std::move(kept)), x, y);
    } else {
        ReleaseAsMaterial(kept, static_cast<int32_t>(x), static_cast<int32_t>(y));
    }
}

// The piece has the full image size, so the new sprite keeps the same anchor. InitFromImage hands
// it to the add hook; nothing is returned to the caller. Without a world the piece is dropped.
void PixelSprite::ReleaseAsSprite(std::shared_ptr<SpriteImage> piece, float x, float y)
{
    if (!mWorld) {
        return;
    }
    auto* sprite = new PixelSprite();
    // Copied so that pieces later broken off this sprite are released in the same way.
    sprite->mMaterial = mMaterial;
    sprite->mReleaseAsSprites = true;
    sprite->InitFromImage(*mWorld, std::move(piece), mAnchorX, mAnchorY, x + mAnchorX, y + mAnchorY);
    sprite->mSplitOff = true;
    if (b2Body* body = sprite->mBody) {
        // Creating the body above waited for the step; the new body takes the old one's motion.
        const float angle = mBody ? mBody->GetAngle() : 0.0f;
        // The body's origin is the image corner, so placing it at (x, y) with the old angle lays
        // the piece where it was in the old picture.
        sprite->mBodies->GetPhysicsWorld().SetTransform(body, WorldToBox2D(b2Vec2(x, y)), angle);
        if (body->GetType() != b2_staticBody) {
            const b2Vec2 v = mBody ? mBody->GetLinearVelocity() : b2Vec2(0.0f, 0.0f);
            const float w = mBody ? mBody->GetAngularVelocity() : 0.0f;
            body->SetLinearVelocity(v);
            body->SetAngularVelocity(w);
        }
        // BindBody captured the state before the turn and the motion were set. Without a second
        // capture, the Update below would place the sprite by the old transform.
        sprite->CaptureBodyState();
    }
    sprite->Update(0.0f);
}

// A solid material becomes a rigid body coloured by the piece's pixels; any other becomes
// particles. The piece is dropped when there is no world, no factory or no data for the material.
void PixelSprite::ReleaseAsMaterial(const SpriteImage& piece, int32_t x, int32_t y)
{
    CellFactory* cells = mWorld ? mWorld->GetCellFactory() : nullptr;
    grid::CellData* material = cells ? cells->GetCellData(mMaterial) : nullptr;
    if (!material) {
        return;
    }
    const int32_t w = piece.GetWidth();
    const int32_t h = piece.GetHeight();
    if (material->cell_type == grid::kCellTypeSolid) {
        grid::IntMap mask(w, h);
        for (int32_t i = 0; i < w * h; ++i) {
            mask.GetData()[i] = piece.GetData()[i] != 0 ? 1 : 0;
        }
        mWorld->GetBodyHooks()->CreatePhysicsBody(x, y, mask, mMaterial, true, &piece);
        return;
    }
    kuvo::CArray2D<int32_t> materials(w, h);
    for (int32_t i = 0; i < w * h; ++i) {
        // -1 marks a pixel where no material is wanted; 0 would be a material index of its own.
        materials.GetData()[i] = piece.GetData()[i] != 0 ? mMaterial : -1;
    }
    mWorld->CreateParticles(x, y, materials, true, piece);
}

// [SECTION] Binary record

namespace {

// The file's pixels from the image cache (alpha red green blue from the top byte; a loaded sprite may
// share them already) as a copy of the sprite's own in the texture's order, red lowest as cells hold it,
// or an edited sprite would show its red and blue swapped.
void TakeCachedPixels(PixelSprite& sprite, const std::string& image_file)
{
    if (!sprite.texture) {
        return;
    }
    if (const auto pixels = zoru::GetCachedImage(image_file, true)) {
        // A copy, because the cached pixels are shared and are about to be reordered.
        sprite.image_data = std::make_shared<SpriteImage>(*pixels);
        uint32_t* data = sprite.image_data->GetData();
        for (int32_t i = 0; i < sprite.image_data->GetWidth() * sprite.image_data->GetHeight(); ++i) {
            // Alpha and green stay in place while the lowest and third bytes trade places:
            // 0xFF112233 becomes 0xFF332211.
            data[i] = (data[i] & 0xFF00FF00u) | ((data[i] >> 16) & 0xFFu) | ((data[i] & 0xFFu) << 16);
        }
    }
}

// Handles both directions with the same calls: width, height, then the pixels row by row. On
// loading, the image is resized only once the stream is known to hold that many 4-byte pixels.
void SerializePixels(network_utils::ISerializer& s, SpriteImage& image)
{
    int32_t w = image.GetWidth();
    int32_t h = image.GetHeight();
    s.IO(w);
    s.IO(h);
    if (s.HasFailed()) {
        return;
    }
    if (s.IsLoading()) {
        // Counted in 64 bits: a product that wraps in 32 would pass the check and allocate far more. A
        // count beyond 32 bits asks for more than any stream holds, which fails the loader.
        const uint64_t count = static_cast<uint64_t>(std::max(w, 0)) * static_cast<uint64_t>(std::max(h, 0));
        // A size of 65536 by 65536 is 4294967296 pixels, which would wrap to 0 in 32 bits; here it
        // is capped at UINT32_MAX.
        const auto asked = static_cast<uint32_t>(std::min<uint64_t>(count, UINT32_MAX));
        if (w < 0 || h < 0 || !s.CanHold(asked, 4)) {
            return;
        }
        image.SetSize(w, h);
    }
    for (int32_t i = 0; i < w * h && !s.HasFailed(); ++i) {
        unsigned int pixel = image.GetData()[i];
        s.IO(pixel);
        image.GetData()[i] = pixel;
    }
}

} // namespace

// Saving and loading run through the same IO calls, so their order is the record's layout: moving,
// adding or removing one makes existing records unreadable. No body is made here.
void PixelSprite::Serialize(network_utils::ISerializer* serializer)
{
    network_utils::ISerializer& s = *serializer;
    std::string file = GetFilename();
    s.IO(file);
    // The file is loaded before the remaining fields are read, so the record's placement wins over
    // anything the file sets.
    if (s.IsLoading() && !file.empty() && IsPixelSpritePathAllowed(file)) {
        as::LoadSpriteTo(file, this);
    }
    // The rotation travels as one angle, and the matrix is built again from it.
    float angle = std::atan2(xform.rotation.ex.y, xform.rotation.ex.x);
    s.IO(xform.position.x);
    s.IO(xform.position.y);
    s.IO(xform.scale.x);
    s.IO(xform.scale.y);
    s.IO(angle);
    xform.rotation.SetAngle(angle);
    s.IO(mAnchorX);
    s.IO(mAnchorY);
    centre_offset = {static_cast<float>(mAnchorX), static_cast<float>(mAnchorY)};
    s.IO(mDiggable);
    s.IO(mCleanOverlappingPixels);
    s.IO(mEmptied);
    s.IO(mWorldOwned);
    bool bodies = mCreateRigidBodies != 0;
    s.IO(bodies);
    mCreateRigidBodies = bodies ? 1 : 0;
    CellFactory* cells = GetPixelSpriteHooks().cells;
    // Stored by name, so a record does not depend on the order of the material table.
    std::string material = cells ? cells->GetName(mMaterial) : std::string();
    s.IO(material);
    SetMaterial(material);
    bool own_pixels = mOwnsImage && image_data != nullptr;
    s.IO(own_pixels);
    if (own_pixels) {
        if (s.IsLoading()) {
            // A fresh image, so that reading the pixels does not overwrite one shared with the
            // loaded file.
            image_data = std::make_shared<SpriteImage>();
            mOwnsImage = true;
        }
        SerializePixels(s, *image_data);
    }
    // Everything below is for a completed load; a failed one is not put on the game's list.
    if (!s.IsLoading() || s.HasFailed()) {
        return;
    }
    if (!own_pixels && !file.empty() && IsPixelSpritePathAllowed(file)) {
        // A picture never edited comes back with the file's pixels, so that blasts can still carve it.
        TakeCachedPixels(*this, file);
    }
    if (own_pixels) {
        texture_size = {static_cast<float>(image_data->GetWidth()),
                        static_cast<float>(image_data->GetHeight())};
        if (zoru::IGraphics* graphics = Graphics(); graphics && image_data->GetWidth() > 0) {
            mOwnTexture.reset(graphics->CreateTexture(image_data->GetWidth(), image_data->GetHeight(),
                                                      zoru::TEXTURE_FORMAT::RGBA));
            texture = mOwnTexture.get();
            mTextureChanged = true;
            UpdatePixels(graphics);
        }
    }
    if (GetPixelSpriteHooks().add) {
        GetPixelSpriteHooks().add(this);
    }
}

// Makes a sprite from a file and lists it, without a body; that takes a later CreateImageBody. The
// caller gets the same pointer the add hook received.
PixelSprite* CreatePixelSprite(const std::string& image_file, int32_t anchor_x, int32_t anchor_y, float x,
                               float y)
{
    auto* sprite = new PixelSprite();
    as::LoadSpriteTo(image_file, sprite);
    TakeCachedPixels(*sprite, image_file);
    sprite->mAnchorX = anchor_x;
    sprite->mAnchorY = anchor_y;
    sprite->centre_offset = {static_cast<float>(anchor_x), static_cast<float>(anchor_y)};
    sprite->SetPosition(x, y);
    if (GetPixelSpriteHooks().add) {
        GetPixelSpriteHooks().add(sprite);
    }
    return sprite;
}

// A null member is saved as a default sprite. On loading, a sprite with neither a file name nor
// pixels of its own stands for null again.
void SerializeMember(ComponentSerializer& serializer, PixelSprite*& member)
{
    if (serializer.IsSaving()) {
        PixelSprite none;
        (member ? member : &none)->Serialize(&serializer);
        return;
    }
    // The old sprite goes first, which also takes it off the lists and destroys its body.
    delete member;
    member = new PixelSprite();
    member->Serialize(&serializer);
    if (member->GetFilename().empty() && !member->mOwnsImage) {
        // Serialize may already have listed this placeholder; its destructor calls the remove
        // hook, so no dangling entry stays.
        delete member;
        member = nullptr;
    }
}
