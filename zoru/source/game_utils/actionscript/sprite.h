#pragma once
// as::Sprite: the drawable node of the display tree: a textured quad with a transform, a colour, an
// optional source rectangle, blend mode and shader, and child sprites that it owns. Each frame the
// tree's owner calls Update (animation time flows down the tree) and DrawSprite (each sprite composes
// its transform and colour with its ancestors', culls its quad against the screen and hands one
// textured quad to the graphics device).
//
//     auto* root = new as::Sprite();
//     root->AddChild(as::LoadSprite("data/ui/button.xml"));
//     root->Update(dt);
//     as::DrawSprite(root, graphics, 0);
//
// A sprite is removed by deleting it (it leaves its parent and deletes its subtree) or by setting
// `dead`, after which its parent deletes it during its next draw. Main thread only.

#include "game_utils/actionscript/display_object_container.h"
#include "game_utils/actionscript/rect_animation.h"
#include "game_utils/actionscript/render_state.h"
#include "utils/math/xform.h"
#include "utils/safearray/array2d.h"
#include "zoru/itexture.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace zoru {
class IGraphics;
class IShader;
} // namespace zoru

namespace as {

struct Animation;
class SpriteAnimationUpdater;

using Vec2 = kuvo::math::CVector2<float>;
using SpriteImage = kuvo::CArray2D<std::uint32_t>;

class Sprite : public DisplayObjectContainer
{
public:
    Sprite();
    // Makes live tweens forget this sprite (when forget_tweens_on_delete), leaves the parent and
    // deletes the children and the animation updater.
    ~Sprite() override;

    // Deletes every child (the listeners stay until the sprite goes).
    void RemoveAllEventListeners() override;
    int GetDisplayType() override { return 1; }

    virtual void MoveTo(float x, float y) { SetPosition(x, y); }
    virtual Vec2 GetPosition() { return xform.position; }
    virtual void SetPosition(float x, float y);
    // The texture size times the scale.
    virtual Vec2 GetSize();
    virtual Vec2 GetTextureSize() { return texture_size; }
    // Draws the quad (unless culled) and then the children; nothing at all when invisible or when a
    // scale component is 0. `pass_through` is handed down unchanged.
    virtual void Draw(zoru::IGraphics* graphics, int pass_through, RenderState& state);
    // Draws the texture rectangle rect (texture pixels) as this sprite's quad. The device must not be
    // null.
    virtual void DrawRect(const RectF& rect, zoru::IGraphics* graphics, int pass_through, RenderState& state);
    // Clears animation_ended, advances the rect animation and the animation updater, then updates
    // every sprite child.
    virtual void Update(float dt);
    virtual std::string GetFilename() { return filename; }
    virtual void SetFilename(const std::string& text) { filename = text; }

    // [SECTION] Transform and colour (the tween functions bind these)
    float GetX() { return xform.position.x; }
    float GetY() { return xform.position.y; }
    void SetX(float x) { SetPosition(x, xform.position.y); }
    void SetY(float y) { SetPosition(xform.position.x, y); }
    float GetScaleX() { return xform.scale.x; }
    float GetScaleY() { return xform.scale.y; }
    void SetScale(float x, float y);
    void SetScaleX(float x) { SetScale(x, xform.scale.y); }
    void SetScaleY(float y) { SetScale(xform.scale.x, y); }
    // Radians: atan2 of the matrix's (sin, cos).
    float GetRotation();
    void SetRotation(float angle);
    float GetAlpha() { return color[3]; }
    // Clamped to [0, 1].
    void SetAlpha(float alpha);
    void SetTransform(const kuvo::math::CXForm<float>& transform) { xform = transform; }
    kuvo::math::CXForm<float> GetTransform() const { return xform; }
    // The part of the texture to draw, in texture pixels.
    void SetRect(float x, float y, float w, float h);
    // Scales the texture to w x h pixels; a texture dimension of 0 gives scale (0, 0).
    void SetSize(float w, float h);

    // [SECTION] Tree
    std::string GetName() const { return name; }
    void SetName(const std::string& text) { name = text; }
    const std::vector<DisplayObjectContainer*>& GetChildren() const { return children; }
    // The first sprite child named so; with `recursive`, depth first, parents before children.
    Sprite* GetChildByName(const std::string& child_name, bool recursive);
    // Appends this node, then its parent, and so on up to the root.
    void GetAncestors(std::vector<DisplayObjectContainer*>& out);
    // The position composed with every ancestor sprite's transform.
    Vec2 GetScreenPosition();
    // A screen point in this sprite's parent's frame (the inverse of the ancestors' composition).
    Vec2 ScreenToLocal(const Vec2& point);
    // The point rotated and moved by this sprite and its sprite ancestors, without their scale.
    Vec2 LocalToScreenUnscaled(const Vec2& point);
    // The pixel of the sprite's image under the screen point when the point lies inside the drawn
    // rectangle and the pixel is not fully transparent; null otherwise, and for a sprite of zero size or
    // without an image. The image is read from the texture's file at the first call and kept (CPU) with
    // the sprite, which the returned pixel belongs to.
    std::uint32_t* GetOpaquePixelAt(const Vec2& screen);
    // Draws the sprite children inside this sprite's transform and colour, deleting dead ones.
    void DrawChildren(zoru::IGraphics* graphics, int pass_through, RenderState& state);
    // DrawRect's quad. With `axis_aligned` the quad is culled by its four transformed corners but
    // submitted as the axis-aligned rectangle from the first of them to the third.
    void DrawRectQuad(const RectF& rect, zoru::IGraphics* graphics, RenderState& state, bool axis_aligned);

    // [SECTION] Rect animations
    // The shared list this sprite may play (not owned).
    void SetRectAnimations(const std::vector<RectAnimation>* list) { rect_animations = list; }
    // Makes the animation current from its frame 0 (null: none).
    void SetRectAnimation(const RectAnimation* animation);
    // Resumes the current animation when it has that name, else starts the first of that name in the
    // list; a name not in the list changes nothing.
    void PlayRectAnimation(const std::string& animation_name);
    void PauseRectAnimation();
    // PlayRectAnimation, then the legacy animation of that name when the sprite has an animation sheet.
    void PlayAnimation(const std::string& animation_name);
    bool HasRectAnimation(const std::string& animation_name) const;
    std::string GetRectAnimationName() const;
    bool RectAnimationEnded() const;
    bool IsRectAnimationPlaying() const;
    bool IsAnimationPlaying() const;
    void SetAnimationFrame(int n);
    // The hotspot's point in the current frame, relative to the sprite's position in its own unscaled,
    // unrotated pixels; (-centre_offset) when the frame has none.
    Vec2 GetHotspot(const std::string& hotspot_name) const;

    // [SECTION] Fields
    bool animation_ended = false;
    bool forget_tweens_on_delete = true;
    int blend_mode = 0; // 0: the device's current mode; else pushed for the quad
    std::string name;
    zoru::ITexture* texture = nullptr; // not owned (texture cache)
    std::shared_ptr<SpriteImage> image_data;
    Vec2 texture_size{0.0f, 0.0f};
    Vec2 centre_offset{0.0f, 0.0f};
    kuvo::math::CXForm<float> xform;
    int order = 100;
    int last_drawn_frame = -1;
    std::vector<float> color{1.0f, 1.0f, 1.0f, 1.0f};
    bool dead = false;
    bool visible = true;
    std::unique_ptr<RectF> source_rect;
    zoru::IShader* shader = nullptr; // not owned
    int texture_filter_mode = 2;
    const std::vector<Animation*>* animation_sheet = nullptr; // not owned
    std::unique_ptr<SpriteAnimationUpdater> animation_updater;

    const RectAnimation* current_rect_animation = nullptr;
    bool rect_animation_paused = false;
    int previous_frame = -1;
    int current_frame = 0;
    float frame_time = 0.0f;
    bool frame_changed = false;
    float frame_wait = 0.0f;
    const std::vector<RectAnimation>* rect_animations = nullptr; // not owned (sprite-file cache)
    std::string filename;
    // What a sprite cut from an atlas owns: its animation and its texture object (a clone that shares
    // the atlas's pixels, so only the object goes).
    std::unique_ptr<RectAnimation> owned_rect_animation;
    std::unique_ptr<zoru::ITexture> owned_texture;

private:
    // The texture's pixels for GetOpaquePixelAt, read once (an empty image when they could not be).
    std::unique_ptr<kuvo::CArray2D<std::uint32_t>> mHitPixels;
    void DeleteChildren();
};

// Draws the tree from a fresh render state.
void DrawSprite(Sprite* root, zoru::IGraphics* graphics, int pass_through);

// Every live tween drops its hold on the sprite.
void ForgetTweensOf(Sprite* sprite);

// The statistics panel's sprite figures: the sprites alive now, and since the start the draws that
// reached a sprite (hidden ones too) and the sprites rendered, each counted once a frame at its first
// quad (culled quads not).
struct SpriteCounts
{
    int64_t alive = 0;
    int64_t reached_by_draw = 0;
    int64_t rendered = 0;
};
SpriteCounts GetSpriteCounts();
// Counts a draw that reached a sprite; for Draw overrides that do not run Sprite::Draw.
void CountSpriteReachedByDraw();

// Sprites drawn in list order, each unless hidden or still delayed.
struct SpriteDrawList
{
    struct Entry
    {
        Sprite* sprite = nullptr;
        bool hidden = false;
        float delay = 0.0f;
    };
    std::vector<Entry> entries;

    void Draw(zoru::IGraphics* graphics, RenderState& state);
};

} // namespace as
