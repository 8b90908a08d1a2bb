// The debug UI's draw pass: the paint overlay, the material panel with its hover text, the physics and
// world views, the debug root sprite, the marker of the inspected entity, the debug layer, the queued
// debug texts and the inspected entity's names. Everything in internal-resolution pixels.
#include "component_framework/entity.h"
#include "component_framework/entity_manager.h"
#include "component_framework/entityserializer/entity_template.h"
#include "components/sprites/sprite_component.h"
#include "debug/debug_settings.h"
#include "debug/layer/debug_keys.h"
#include "debug/layer/debug_ui.h"
#include "debug/layer/material_panel.h"
#include "debug/physics_debug_view.h"
#include "debug/world_debug_view.h"
#include "game_utils/actionscript/sprite.h"
#include "game_utils/font/text_sprite.h"
#include "gameplay_utils/contexts/physics_context.h"
#include "physics/ray_casts/cell_raytracer.h"
#include "zoru/igraphics.h"
#include "zoru/iplatform.h"
#include "zoru/itexture.h"

namespace {

const kuvo::CColorFloat kDrawBlack(0.0f, 0.0f, 0.0f, 1.0f);
const kuvo::CColorFloat kDrawWhite(1.0f, 1.0f, 1.0f, 1.0f);
const kuvo::CColorFloat kDrawGreen(0.0f, 1.0f, 0.0f, 1.0f);
constexpr float kPanelLineWidth = 2.0f;

} // namespace

// Later calls paint over earlier ones, so the order of the calls is the stacking order: the paint
// overlay lies at the bottom and the inspected entity's names on top. When the graphics or the
// platform is null the pass ends before DrawDebugTexts, so queued texts are neither drawn nor
// expired by it. mLayer is used without a check and must exist by then.
void DebugUI::Draw(zoru::IGraphics* graphics)
{
    zoru::IPlatform* platform = zoru::IPlatform::Instance();
    if (!graphics || !platform) {
        return;
    }
    const float width = platform->GetInternalWidth();
    const float height = platform->GetInternalHeight();
    DrawPaintOverlay(graphics);
    DrawMaterialPanel(graphics);
    const DebugCamera camera = Camera();
    const DebugSettingsToviksDontTouchAndDontMoveToHeader& settings = *GetDebugSettingsToviks();
    DrawPhysicsDebugView(graphics, camera, settings, width, height);
    // Filled anew on each pass, so a world or generator that changed between frames is picked up.
    // The terrain is null both when the host sets no callback and when the callback finds no
    // generator.
    WorldDebugView view;
    view.graphics = graphics;
    view.camera = camera;
    view.width = width;
    view.height = height;
    view.screen_to_world = mHost.screen_to_world;
    view.world = GetPhysicsContext().grid_world;
    view.entities = mHost.entities;
    view.terrain = mHost.terrain ? mHost.terrain() : nullptr;
    DrawWorldDebugView(view, settings);
    DrawWangMap(graphics, camera);
    DrawRaytracerLines(graphics);
    if (as::Sprite* root = FindDebugRootSprite()) {
        as::DrawSprite(root, graphics, 0);
    }
    DrawInspectedMarker(graphics);
    mLayer->Draw(graphics);
    if (!mDebugTexts.empty()) {
        // On the chunk map while it is shown, there without its offsets.
        const DebugCamera texts =
            settings.mDrawWorldChunks ? ChunkMapTransform(settings, width, height, false) : camera;
        // This call also takes expired entries out of the queue, so it changes state as well as
        // drawing. TextFrame keeps counting during a pause, which lets texts run out while the
        // game stands still.
        DrawDebugTexts(graphics, texts, TextFrame(), width, height);
    }
    DrawInspectedNames(graphics);
}

void DebugUI::DrawInspectedNames(zoru::IGraphics* graphics)
{
    ZEF::Entity* entity = mLayer->GetInspectedEntity();
    if (!entity) {
        return;
    }
    // The registry's name of the entity's file, folders and all.
    const std::string file =
        entity->mEntityTypeId != 0 ? GetEntityFileNameOfTypeId(entity->mEntityTypeId) : "";
    DrawStrokeText(graphics, file, DebugVec2(5.0f, 30.0f), 19.0f, kDrawGreen);
    if (!mHost.entities) {
        return;
    }
    // Each enabled sprite's rect animation, on the row of its place among all the entity's components.
    int row = 0;
    // The row counts every component visited, including those that print nothing, so a name keeps
    // its height when another sprite is switched on or off. A sprite that is the third component
    // has row 2 and is drawn at y = 50 + 20 × 2 = 90, even if the two before it leave gaps.
    mHost.entities->ForEachComponent(entity, [&](ZEF::Entity*, ZEF::Component* component) {
        auto* sprite = dynamic_cast<SpriteComponent*>(component);
        const std::string name =
            sprite && sprite->IsEnabled() && sprite->mSprite ? sprite->mSprite->GetRectAnimationName() : "";
        if (!name.empty()) {
            DrawStrokeText(graphics, name, DebugVec2(5.0f, 50.0f + 20.0f * static_cast<float>(row)), 19.0f,
                           kDrawGreen);
        }
        ++row;
    });
}

void DebugUI::DrawPaintOverlay(zoru::IGraphics* graphics)
{
    // Shown only while the button is held; cells still waiting to be placed after the release are
    // not drawn.
    if (!mMouseHeld || mOverlay.width <= 0 || mOverlay.height <= 0) {
        return;
    }
    // The texture is created on first use and kept for later draws. A failed creation leaves the
    // pointer null, so the next draw tries again.
    if (!mOverlayTexture) {
        mOverlayTexture =
            graphics->CreateTexture(mOverlay.width, mOverlay.height, zoru::TEXTURE_FORMAT::RGBA);
        if (!mOverlayTexture) {
            return;
        }
    }
    // Zeroing the whole buffer makes every pixel transparent first; otherwise paint from an
    // earlier draw would remain. At 427 × 242 this is 413,336 bytes.
    mOverlayPixels.assign(static_cast<size_t>(mOverlay.width * mOverlay.height * 4), 0);
    // Air (material 0) is no paint to show.
    for (size_t i = 0; i + 1 < mOverlay.cells.size(); ++i) {
        if (mOverlay.cells[i] > 0) {
            // Cell i owns bytes i × 4 to i × 4 + 3, so cell (3, 1) at width 427 is i = 430 and
            // starts at byte 1720. All four channels become 255: opaque white, whatever the
            // material.
            std::fill_n(&mOverlayPixels[i * 4], 4, static_cast<uint8_t>(255));
            ++mPaintedCount;
        }
    }
    graphics->SetTextureData(mOverlayTexture, mOverlayPixels.data());
    // Stretches overlay pixels to internal pixels: at a scale of 3, 427 × 242 covers 1281 × 726.
    const float scale = mHost.display_scale ? mHost.display_scale() : 1.0f;
    graphics->DrawTexturedRect(mOverlayTexture, 0.0f, 0.0f, static_cast<float>(mOverlay.width) * scale,
                               static_cast<float>(mOverlay.height) * scale,
                               GraphicsColor(1.0f, 1.0f, 1.0f, 1.0f), 0.0f);
}

void DebugUI::DrawMaterialPanel(zoru::IGraphics* graphics)
{
    as::Sprite* panel = GetMaterialPanel();
    if (!panel) {
        return;
    }
    // The line width is shared debug drawing state, so it is saved here and put back at the end;
    // the early return above comes before it is changed.
    const float previous_width = GetDebugLineWidth();
    SetDebugLineWidth(kPanelLineWidth);
    as::DrawSprite(panel, graphics, 0);
    as::TextSprite* label = GetMaterialHoverLabel();
    if (label && !label->GetText().empty()) {
        // The black copy goes first and the white one a pixel higher, leaving a dark lower edge.
        // With the mouse at (200, 100) they land at (140, 50) and (140, 49).
        const DebugVec2 at = mMousePosition + DebugVec2(-60.0f, -50.0f);
        DrawStrokeText(graphics, label->GetText(), at, 12.0f, kDrawBlack);
        DrawStrokeText(graphics, label->GetText(), at + DebugVec2(0.0f, -1.0f), 12.0f, kDrawWhite);
    }
    SetDebugLineWidth(previous_width);
}

void DebugUI::DrawInspectedMarker(zoru::IGraphics* graphics)
{
    ZEF::Entity* entity = mLayer->GetInspectedEntity();
    if (!entity || entity->mKillState >= 1) {
        return;
    }
    // Only the centre goes through the camera. The arms and radii are added afterwards in screen
    // pixels, so the marker keeps its size at any zoom.
    const DebugVec2 p = TransformPoint(Camera(), entity->GetPosition());
    DrawLine(graphics, p + DebugVec2(-40.0f, 0.0f), p + DebugVec2(40.0f, 0.0f), kDrawBlack);
    DrawLine(graphics, p + DebugVec2(-40.0f, -1.0f), p + DebugVec2(40.0f, 1.0f), kDrawWhite);
    DrawLine(graphics, p + DebugVec2(0.0f, -40.0f), p + DebugVec2(0.0f, 40.0f), kDrawBlack);
    DrawLine(graphics, p + DebugVec2(-1.0f, -40.0f), p + DebugVec2(1.0f, 40.0f), kDrawWhite);
    DebugDrawCircle(graphics, p, 39.0f, kDrawBlack);
    DebugDrawCircle(graphics, p, 19.0f, kDrawBlack);
    DebugDrawCircle(graphics, p, 40.0f, kDrawWhite);
    DebugDrawCircle(graphics, p, 20.0f, kDrawWhite);
}

void DebugUI::DrawWangMap(zoru::IGraphics* graphics, const DebugCamera& camera)
{
    const DebugSettingsToviksDontTouchAndDontMoveToHeader& settings = *GetDebugSettingsToviks();
    if (!settings.mDrawWangMap) {
        // Reached on every draw while the setting is off, so Unload must tolerate repeated calls.
        mWangMap.Unload();
        return;
    }
    const PhysicsContext& context = GetPhysicsContext();
    // Without a camera in the physics context, the world position under the screen's origin serves
    // as the corner.
    const DebugVec2 corner =
        context.has_camera ? DebugVec2(context.camera_x, context.camera_y) : ToWorld(DebugVec2(0.0f, 0.0f));
    const DebugVec2 offset = mHost.wang_offset ? mHost.wang_offset() : DebugVec2(0.0f, 0.0f);
    mWangMap.Draw(graphics, corner, offset, camera.scale.x, settings.mWangMapAlpha);
}

void DebugUI::DrawRaytracerLines(zoru::IGraphics* graphics)
{
    CellRaytracer* raytracer = mHost.raytracer ? mHost.raytracer() : nullptr;
    if (!raytracer || !raytracer->GetDebugDrawing()) {
        return;
    }
    const DebugCamera camera = Camera();
    // Taking the lines empties the raytracer's list, so each is drawn in one pass and its points
    // can be overwritten with screen positions. While debug drawing is off, the return above
    // leaves the list untouched.
    for (DebugLine& line : raytracer->TakeDebugLines()) {
        if (line.points.empty()) {
            continue;
        }
        for (DebugVec2& point : line.points) {
            point = TransformPoint(camera, point);
        }
        DrawLines(graphics, line.points, kuvo::CColorFloat(line.r, line.g, line.b, line.a), false, 1.0f,
                  false);
    }
}
