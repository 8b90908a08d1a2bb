/*
 * Moves, animates, draws and hit-tests a tree of sprites that own their children through raw
 * pointers. A frame runs Update down the tree and then DrawSprite, which starts a RenderState;
 * each Draw submits the sprite's quad and then pushes its transform and colour for the children.
 * The source rectangle set by animation is read by both drawing and pixel picking. A deleted
 * sprite leaves its parent and takes its subtree along, so code here that deletes a child clears
 * the child's parent first. Screen queries rebuild the transform from the parent links and need no
 * draw state.
 */
#include "game_utils/actionscript/sprite.h"

#include "game_utils/actionscript/animation.h"
#include "game_utils/tween/tween.h"
#include "utils/kuvo_assert.h"
#include "utils/logger/logger.h"
#include "zoru/fileio/image_cache.h"
#include "zoru/igraphics.h"
#include "zoru/iplatform.h"

#include <algorithm>
#include <atomic>
#include <cmath>

namespace as {

namespace {

float Clamp01(float value)
{
    // The argument order matters for NaN: the comparison is false, std::max returns its first
    // argument, and the result is 0.
    return std::min(1.0f, std::max(0.0f, value));
}

std::atomic<int64_t> gSpritesAlive{0};
std::atomic<int64_t> gSpritesReachedByDraw{0};
std::atomic<int64_t> gSpritesRendered{0};

} // namespace

SpriteCounts GetSpriteCounts()
{
    // The three loads are independent, so the figures may come from slightly different moments.
    return {gSpritesAlive.load(std::memory_order_relaxed),
            gSpritesReachedByDraw.load(std::memory_order_relaxed),
            gSpritesRendered.load(std::memory_order_relaxed)};
}

void CountSpriteReachedByDraw()
{
    gSpritesReachedByDraw.fetch_add(1, std::memory_order_relaxed);
}

Sprite::Sprite()
{
    gSpritesAlive.fetch_add(1, std::memory_order_relaxed);
}

Sprite::~Sprite()
{
    gSpritesAlive.fetch_sub(1, std::memory_order_relaxed);
    if (forget_tweens_on_delete) {
        ForgetTweensOf(this);
    }
    source_rect.reset();
    current_rect_animation = nullptr;
    if (parent != nullptr) {
        parent->RemoveChild(this);
    }
    parent = nullptr;
    DeleteChildren();
    animation_updater.reset();
}

void Sprite::DeleteChildren()
{
    std::vector<DisplayObjectContainer*> doomed;
    // The list is emptied before the first delete, so nothing a child's destructor does to this
    // sprite's list can disturb the loop.
    doomed.swap(children);
    for (DisplayObjectContainer* child : doomed) {
        // With no parent set, the child's destructor skips RemoveChild.
        child->SetParent(nullptr);
        delete child;
    }
}

void Sprite::RemoveAllEventListeners()
{
    DeleteChildren();
}

void Sprite::SetPosition(float x, float y)
{
    xform.position = Vec2(x, y);
}

Vec2 Sprite::GetSize()
{
    return Vec2(texture_size.x * xform.scale.x, texture_size.y * xform.scale.y);
}

void Sprite::SetScale(float x, float y)
{
    xform.scale = Vec2(x, y);
}

float Sprite::GetRotation()
{
    // The angle comes back in the range -pi to pi, so a rotation set as 4 radians reads as about
    // -2.28.
    return static_cast<float>(
        std::atan2(static_cast<double>(xform.rotation.ex.y), static_cast<double>(xform.rotation.ex.x)));
}

void Sprite::SetRotation(float angle)
{
    xform.rotation.SetAngle(angle);
}

void Sprite::SetAlpha(float alpha)
{
    color[3] = Clamp01(alpha);
}

void Sprite::SetRect(float x, float y, float w, float h)
{
    if (!source_rect) {
        source_rect = std::make_unique<RectF>();
    }
    *source_rect = RectF{x, y, w, h};
}

void Sprite::SetSize(float w, float h)
{
    // Avoids a division by zero; the zero scale also makes Draw skip the sprite. Otherwise a width
    // of 64 on a texture 128 wide gives scale 0.5, measured on the whole texture even when a
    // source rectangle shows less of it.
    if (texture_size.x == 0.0f || texture_size.y == 0.0f) {
        SetScale(0.0f, 0.0f);
        return;
    }
    SetScale(w / texture_size.x, h / texture_size.y);
}

// [SECTION] Drawing

void Sprite::Draw(zoru::IGraphics* graphics, int pass_through, RenderState& state)
{
    CountSpriteReachedByDraw();
    // This skips DrawChildren too, so the whole subtree disappears and dead children stay in the
    // list until this sprite is drawn again.
    if (!visible || xform.scale.x == 0.0f || xform.scale.y == 0.0f) {
        return;
    }
    const RectF rect = source_rect ? *source_rect : RectF{0.0f, 0.0f, texture_size.x, texture_size.y};
    DrawRect(rect, graphics, pass_through, state);
    // Runs even when the quad was culled or there is no texture, since children may lie elsewhere
    // on the screen and a sprite may serve only as a group.
    DrawChildren(graphics, pass_through, state);
}

void Sprite::DrawRect(const RectF& rect, zoru::IGraphics* graphics, int /*pass_through*/, RenderState& state)
{
    DrawRectQuad(rect, graphics, state, false);
}

void Sprite::DrawRectQuad(const RectF& rect, zoru::IGraphics* graphics, RenderState& state, bool axis_aligned)
{
    KUVO_ASSERT(graphics != nullptr);
    if (texture == nullptr) {
        return;
    }
    // The inherited colour does not yet include this sprite's own, so it is multiplied in here:
    // alpha 0.5 under a parent of 0.5 draws at 0.25.
    const GraphicsColor draw_color(color[0] * state.color[0], color[1] * state.color[1],
                                   color[2] * state.color[2], color[3] * state.color[3]);
    const float cx = centre_offset.x;
    const float cy = centre_offset.y;
    // Reused by every draw: one quad per sprite per frame, built without allocation.
    static zoru::GraphicsVec2 corners[4];
    static zoru::GraphicsVec2 tex_coords[4];
    // Corners run top left, bottom left, bottom right, top right, and the texture coordinates
    // below must keep that order. A 32 x 16 rectangle with centre offset (16, 8) spans (-16, -8)
    // to (16, 8), so the offset point lands on the sprite's position.
    corners[0] = Vec2(-cx, -cy);
    corners[1] = Vec2(-cx, rect.h - cy);
    corners[2] = Vec2(rect.w - cx, rect.h - cy);
    corners[3] = Vec2(rect.w - cx, -cy);
    Vec2 low(0.0f, 0.0f);
    Vec2 high(0.0f, 0.0f);
    for (int i = 0; i < 4; ++i) {
        corners[i] = TransformPoint(state.transform, TransformPoint(xform, corners[i]));
        // The first corner seeds the box; starting from (0, 0) would always include the screen's
        // origin and nothing would be culled.
        low = i == 0 ? corners[i] : Vec2(std::min(low.x, corners[i].x), std::min(low.y, corners[i].y));
        high = i == 0 ? corners[i] : Vec2(std::max(high.x, corners[i].x), std::max(high.y, corners[i].y));
    }
    const zoru::GraphicsVec2 screen = graphics->GetInternalSize();
    // The test uses the bounding box, so a rotated quad just off a screen corner may still be
    // submitted. A culled quad leaves last_drawn_frame unchanged and is not counted as rendered.
    if (high.x < 0.0f || high.y < 0.0f || low.x > screen.x || low.y > screen.y) {
        return;
    }
    if (axis_aligned) {
        // Corners 0 and 2 are kept and the others rebuilt from them: (10, 20) and (60, 90) give
        // (10, 90) and (60, 20).
        corners[1] = Vec2(corners[0].x, corners[2].y);
        corners[3] = Vec2(corners[2].x, corners[0].y);
    }
    const int frame = zoru::IPlatform::Instance()->GetFrameNum();
    // A sprite drawn several times in one frame is counted at the first quad only, so this test
    // must come before the assignment.
    if (last_drawn_frame != frame) {
        gSpritesRendered.fetch_add(1, std::memory_order_relaxed);
    }
    last_drawn_frame = frame;
    if (blend_mode != 0) {
        graphics->PushBlendMode(blend_mode);
    }
    tex_coords[0] = Vec2(rect.x, rect.y);
    tex_coords[1] = Vec2(rect.x, rect.y + rect.h);
    tex_coords[2] = Vec2(rect.x + rect.w, rect.y + rect.h);
    tex_coords[3] = Vec2(rect.x + rect.w, rect.y);
    graphics->SetCurrentShader(shader);
    if (shader != nullptr) {
        graphics->SetShaderParameter(shader, "tex", texture,
                                     static_cast<zoru::TEXTURE_FILTERING_MODE>(texture_filter_mode));
        graphics->SetShaderParameter(shader, "tex_size",
                                     zoru::GraphicsVec2(static_cast<float>(texture->GetDataWidth()),
                                                        static_cast<float>(texture->GetDataHeight())));
    }
    graphics->DrawTexture(texture, corners, tex_coords, 4, draw_color, zoru::PRIMITIVE_TYPE::TRIANGLE_FAN);
    graphics->SetCurrentShader(nullptr);
    // Repeats the test made before the push, so the device's blend stack stays balanced.
    if (blend_mode != 0) {
        graphics->PopBlendMode();
    }
}

void Sprite::DrawChildren(zoru::IGraphics* graphics, int pass_through, RenderState& state)
{
    if (children.empty()) {
        return;
    }
    // One push serves all the children, and the loop has no early exit, so the pop below is always
    // reached.
    state.PushRenderState(xform, color);
    const int own_type = GetDisplayType();
    for (std::size_t i = 0; i < children.size();) {
        DisplayObjectContainer* node = children[i];
        auto* child = dynamic_cast<Sprite*>(node);
        // Nodes of another display type stay in the list, neither drawn nor removed here.
        if (child == nullptr || node->GetDisplayType() != own_type) {
            ++i;
            continue;
        }
        if (child->dead) {
            // The index does not advance after an erase because the next child slides into its
            // place: in A, B, C with B dead, C moves to index 1 and is handled next.
            children.erase(children.begin() + static_cast<std::ptrdiff_t>(i));
            child->SetParent(nullptr);
            delete child;
            continue;
        }
        child->Draw(graphics, pass_through, state);
        ++i;
    }
    state.PopRenderState();
}

void DrawSprite(Sprite* root, zoru::IGraphics* graphics, int pass_through)
{
    if (root == nullptr) {
        return;
    }
    RenderState state;
    root->Draw(graphics, pass_through, state);
}

void SpriteDrawList::Draw(zoru::IGraphics* graphics, RenderState& state)
{
    for (const Entry& entry : entries) {
        if (entry.sprite != nullptr && !entry.hidden && entry.delay <= 0.0f) {
            entry.sprite->Draw(graphics, 0, state);
        }
    }
}

// [SECTION] Update

void Sprite::Update(float dt)
{
    // Cleared before anything advances, so an end flagged during one update is not still reported
    // after the next.
    animation_ended = false;
    if (current_rect_animation != nullptr) {
        current_rect_animation->Update(this, dt);
    }
    if (animation_updater) {
        animation_updater->Update(dt);
    }
    // By index: an update may add children (never removes them; dead ones go at draw time).
    for (std::size_t i = 0; i < children.size(); ++i) {
        if (auto* child = dynamic_cast<Sprite*>(children[i])) {
            child->Update(dt);
        }
    }
}

// [SECTION] Tree

Sprite* Sprite::GetChildByName(const std::string& child_name, bool recursive)
{
    for (DisplayObjectContainer* node : children) {
        auto* child = dynamic_cast<Sprite*>(node);
        if (child == nullptr) {
            continue;
        }
        if (child->name == child_name) {
            return child;
        }
        // A child's subtree is searched before its next sibling, so a match deep under the first
        // child wins over a second child of the same name.
        if (recursive) {
            if (Sprite* found = child->GetChildByName(child_name, true)) {
                return found;
            }
        }
    }
    return nullptr;
}

void Sprite::GetAncestors(std::vector<DisplayObjectContainer*>& out)
{
    for (DisplayObjectContainer* node = this; node != nullptr; node = node->GetParent()) {
        out.push_back(node);
    }
}

namespace {

// The composition of the transforms of the sprite ancestors of `sprite`, root first.
kuvo::math::CXForm<float> ParentChainTransform(Sprite* sprite)
{
    std::vector<DisplayObjectContainer*> ancestors;
    sprite->GetAncestors(ancestors);
    kuvo::math::CXForm<float> accumulated;
    // The list runs from this sprite up to the root, so it is walked backwards and stops before
    // index 0, the sprite itself. For sprite, parent, root it multiplies the root at index 2, then
    // the parent at index 1. Nodes that are not sprites add nothing.
    for (std::size_t i = ancestors.size(); i-- > 1;) {
        if (auto* ancestor = dynamic_cast<Sprite*>(ancestors[i])) {
            accumulated = kuvo::math::CXForm<float>::Multiply(accumulated, ancestor->xform);
        }
    }
    return accumulated;
}

} // namespace

Vec2 Sprite::GetScreenPosition()
{
    // The position is already expressed in the parent's frame, so the sprite's own rotation and
    // scale play no part.
    return TransformPoint(ParentChainTransform(this), xform.position);
}

Vec2 Sprite::ScreenToLocal(const Vec2& point)
{
    return kuvo::math::InverseTransformPoint(ParentChainTransform(this), point);
}

Vec2 Sprite::LocalToScreenUnscaled(const Vec2& point)
{
    const Vec2 result = kuvo::math::TransformPointNoScale(xform, point);
    // The climb ends at the first parent that is not a sprite, whereas ParentChainTransform passes
    // over such nodes.
    if (auto* parent_sprite = dynamic_cast<Sprite*>(parent)) {
        return parent_sprite->LocalToScreenUnscaled(result);
    }
    return result;
}

std::uint32_t* Sprite::GetOpaquePixelAt(const Vec2& screen)
{
    const RectF rect = source_rect ? *source_rect : RectF{0.0f, 0.0f, texture_size.x, texture_size.y};
    if (texture == nullptr || rect.w <= 0.0f || rect.h <= 0.0f || xform.scale.x == 0.0f ||
        xform.scale.y == 0.0f) {
        return nullptr;
    }
    // Undoes the ancestors, then this sprite's own transform, then moves the origin to the
    // rectangle's top left corner. With a 32 x 16 rectangle and centre offset (16, 8), a point on
    // the sprite's position gives local (16, 8), so u and v are both 0.5.
    const Vec2 local = kuvo::math::InverseTransformPoint(xform, ScreenToLocal(screen)) + centre_offset;
    const float u = local.x / rect.w;
    const float v = local.y / rect.h;
    // Written as a negated range test so that NaN coordinates are rejected too.
    if (!(u >= 0.0f && u < 1.0f && v >= 0.0f && v < 1.0f)) {
        return nullptr;
    }
    if (!mHitPixels) {
        const std::shared_ptr<const CachedImage> image = LoadImageCached(texture->GetFilename());
        // A failed load is kept as an empty image, so the file is not tried again and the bounds
        // test below rejects every point.
        mHitPixels = std::make_unique<kuvo::CArray2D<std::uint32_t>>(image ? *image : CachedImage());
    }
    const auto x = static_cast<int>(std::floor(rect.x + local.x));
    const auto y = static_cast<int>(std::floor(rect.y + local.y));
    if (x < 0 || y < 0 || x >= mHitPixels->GetWidth() || y >= mHitPixels->GetHeight()) {
        return nullptr;
    }
    std::uint32_t& pixel = mHitPixels->GetData()[x + y * mHitPixels->GetWidth()];
    // The top byte is alpha: 0x80FF0000 is a hit, 0x00FFFFFF is not.
    return (pixel >> 24) != 0 ? &pixel : nullptr;
}

void ForgetTweensOf(Sprite* sprite)
{
    ::ForgetTweensOf(static_cast<const void*>(sprite));
}

// [SECTION] Rect animations

void Sprite::SetRectAnimation(const RectAnimation* animation)
{
    // Only the pointer is kept, so the record must outlive its use here. Passing null leaves the
    // last frame's counters and source rectangle as they are.
    current_rect_animation = animation;
    rect_animation_paused = false;
    if (animation == nullptr) {
        return;
    }
    frame_wait = animation->frame_wait;
    current_frame = 0;
    // No frame has the number -1, so none counts as already shown.
    previous_frame = -1;
    frame_time = 0.0f;
    frame_changed = true;
}

void Sprite::PlayRectAnimation(const std::string& animation_name)
{
    // Asking for the current animation only lifts the pause; frame and time carry on, and one that
    // has finished is not restarted. SetRectAnimation does restart it.
    if (current_rect_animation != nullptr && current_rect_animation->name == animation_name) {
        rect_animation_paused = false;
        return;
    }
    if (rect_animations == nullptr) {
        return;
    }
    for (const RectAnimation& animation : *rect_animations) {
        if (animation.name == animation_name) {
            SetRectAnimation(&animation);
            // The zero-length update shows the first frame at once instead of at the next Update,
            // but it also clears animation_ended, so the flag is saved and put back.
            const bool ended = animation_ended;
            Update(0.0f);
            animation_ended = ended;
            return;
        }
    }
}

void Sprite::PauseRectAnimation()
{
    if (current_rect_animation != nullptr) {
        rect_animation_paused = true;
    }
}

void Sprite::PlayAnimation(const std::string& animation_name)
{
    PlayRectAnimation(animation_name);
    if (animation_sheet == nullptr) {
        return;
    }
    if (!animation_updater) {
        animation_updater = std::make_unique<SpriteAnimationUpdater>();
    }
    const Animation* found = FindAnimation(*animation_sheet, animation_name);
    if (found == nullptr) {
        logger_error << "Error animation not found in animation sheet: " << animation_name << "\n";
        // Dropping the updater stops the previous sheet animation, so IsAnimationPlaying reports
        // false after an unknown name. A rect animation started above keeps running.
        animation_updater.reset();
        return;
    }
    animation_updater->time = 0.0f;
    animation_updater->animation = found;
    animation_updater->sprite = this;
    animation_updater->Update(0.0f);
}

bool Sprite::HasRectAnimation(const std::string& animation_name) const
{
    // The current animation need not be in the shared list, as with one the sprite owns itself, so
    // it is checked first.
    if (current_rect_animation != nullptr && current_rect_animation->name == animation_name) {
        return true;
    }
    if (rect_animations == nullptr) {
        return false;
    }
    return std::any_of(rect_animations->begin(), rect_animations->end(),
                       [&](const RectAnimation& animation) { return animation.name == animation_name; });
}

std::string Sprite::GetRectAnimationName() const
{
    return current_rect_animation != nullptr ? current_rect_animation->name : std::string();
}

bool Sprite::RectAnimationEnded() const
{
    return current_rect_animation != nullptr && animation_ended;
}

bool Sprite::IsRectAnimationPlaying() const
{
    if (current_rect_animation == nullptr) {
        return false;
    }
    // A non-looping animation of 8 frames counts as playing up to frame 6 and as stopped once
    // frame 7 is current. Pausing does not affect the answer.
    return current_rect_animation->loop || current_frame < current_rect_animation->frame_count - 1;
}

bool Sprite::IsAnimationPlaying() const
{
    return animation_updater && !animation_updater->IsFinished();
}

void Sprite::SetAnimationFrame(int n)
{
    if (animation_updater) {
        animation_updater->SetFrame(n);
    }
    if (current_rect_animation != nullptr) {
        current_rect_animation->SetFrame(this, n, false);
    }
}

Vec2 Sprite::GetHotspot(const std::string& hotspot_name) const
{
    // The fallback is the frame's top left corner, relative to the sprite's position.
    Vec2 result(-centre_offset.x, -centre_offset.y);
    if (current_rect_animation == nullptr) {
        return result;
    }
    for (const HotspotTrack& track : current_rect_animation->hotspot_tracks) {
        if (track.name != hotspot_name) {
            continue;
        }
        if (current_frame >= 0 && current_frame < static_cast<int>(track.positions.size())) {
            const auto& point = track.positions[static_cast<std::size_t>(current_frame)];
            // A point (20, 5) with centre offset (16, 8) gives (4, -3).
            result = Vec2(static_cast<float>(point.x) - centre_offset.x,
                          static_cast<float>(point.y) - centre_offset.y);
        }
        break;
    }
    return result;
}

} // namespace as
