/*
 * Turns mouse input and the debug settings into edits of the running game, and steps the debug
 * layer, the test drivers and the body picker once a frame in Update. Mouse events mostly record
 * state (position, held button), and the next Update acts on it. Painting collects material ids in
 * mOverlay, which follows the screen, and ApplyOverlay turns them into world cells and bodies at
 * button release, or in a later Update while the physics world is locked. Erasing writes to the
 * world at once. Clicks in the material panel come back through OnButtonClicked and set the
 * material and brush size that the strokes use.
 */
#include "debug/layer/debug_ui.h"

#include "component_framework/entity.h"
#include "component_framework/entity_manager.h"
#include "debug/debug_settings.h"
#include "debug/layer/debug_keys.h"
#include "debug/layer/material_panel.h"
#include "debug/layer/particle_effect_editor.h"
#include "game_utils/actionscript/sprite.h"
#include "game_utils/font/text_sprite.h"
#include "gameplay_utils/contexts/physics_context.h"
#include "grid/cells/cell.h"
#include "grid/cells/cell_factory.h"
#include "grid/generation/edge_decoration.h"
#include "grid/world/grid_world.h"
#include "persistence/magic_numbers.h"
#include "physics/bridge/solid_cell_placement.h"
#include "physics/cell_bodies/cell_body_world.h"
#include "physics/cell_bodies/pixel_sprite.h"
#include "physics/rigid_bodies/physics_world.h"
#include "utils/logger/logger.h"
#include "zoru/igraphics.h"
#include "zoru/iplatform.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <map>

namespace {

// The debug text shape drawn as a box from the position to the extent.
constexpr int32_t kDebugShapeBox = 4;

constexpr int kUiMousePriority = 50;
// Bits as the mouse events carry them. They differ from the button numbers 1 and 3 that
// StepPainting passes to IsButtonDown.
constexpr uint32_t kUiLeft = 1;
constexpr uint32_t kUiRight = 2;
constexpr uint32_t kUiWheelUp = 8;
constexpr uint32_t kUiWheelDown = 16;
constexpr int kUiKeyI = 12; // scancodes
constexpr int kUiLeftCtrl = 224;
constexpr int kUiRightCtrl = 228;
constexpr int kUiLeftAlt = 226;
constexpr int kUiRightAlt = 230;
constexpr int kUiLeftShift = 225;
constexpr int kUiRightShift = 229;
constexpr float kUiEraseCap = 1024.0f;     // world units of erase stroke per frame
constexpr float kUiWheelStep = 0.025f;     // of the material slider per notch
constexpr float kUiPanelScroll = -1000.0f; // panel pixels per unit of slider
constexpr int kUiMaxBrush = 999;

// Asks the keyboard for the key's present state. Without a platform or keyboard each key reads as
// up, so the shortcuts are simply off.
bool UiKeyDown(int scancode)
{
    zoru::IPlatform* platform = zoru::IPlatform::Instance();
    zoru::Keyboard* keyboard = platform ? platform->GetKeyboard() : nullptr;
    return keyboard && keyboard->IsKeyDown(scancode);
}

bool UiCtrl()
{
    return UiKeyDown(kUiLeftCtrl) || UiKeyDown(kUiRightCtrl);
}

bool UiAlt()
{
    return UiKeyDown(kUiLeftAlt) || UiKeyDown(kUiRightAlt);
}

bool UiShift()
{
    return UiKeyDown(kUiLeftShift) || UiKeyDown(kUiRightShift);
}

bool UiDebugEnabled()
{
    return GetDebugSettingsToviks()->mDebugEnabled;
}

// The name's number after the prefix, or false when the name has another prefix or no number.
bool UiNumberAfter(const std::string& name, const std::string& prefix, int* out)
{
    if (name.rfind(prefix, 0) != 0) {
        return false;
    }
    const std::string rest = name.substr(prefix.size());
    char* end = nullptr;
    // Parsing stops at the first character that is no digit: "material_12" and "material_12x" both
    // give 12, and "material_" fails. A sign is accepted, so "brush_-3" gives -3 and callers have
    // to check the range themselves.
    const long value = std::strtol(rest.c_str(), &end, 10);
    if (rest.empty() || end == rest.c_str()) {
        return false;
    }
    *out = static_cast<int>(value);
    return true;
}

// Looked up anew for each use, because it belongs to the current grid world; null without one, so
// callers test it.
CellFactory* UiCells()
{
    grid::GridWorld* world = GetPhysicsContext().grid_world;
    return world ? world->GetCellFactory() : nullptr;
}

float UiLength(const DebugVec2& v)
{
    return std::sqrt(v.x * v.x + v.y * v.y);
}

} // namespace

// [SECTION] Paint overlay

void DebugPaintOverlay::Resize(int32_t w, int32_t h)
{
    // A resize drops whatever was painted: each entry becomes -1, the mark for "nothing here".
    width = w;
    height = h;
    cells.assign(static_cast<size_t>(w * h + 1), -1);
}

void DebugPaintOverlay::Clear()
{
    std::fill(cells.begin(), cells.end(), -1);
}

// Stamps the brush rectangle once per unit of length, starting at last and stopping short of p:
// from (10, 10) to (13, 10) it stamps at x 10, 11 and 12, and the next stroke begins at 13. The
// result counts writes, not distinct cells, since neighbouring stamps overlap; it serves to tell
// whether anything was written.
int32_t PaintStroke(DebugPaintOverlay& overlay, const DebugVec2& last, const DebugVec2& p, float w, float h,
                    int32_t material)
{
    const DebugVec2 d = p - last;
    const float length = UiLength(d);
    // A mouse standing still has length 0 but still gets one stamp; the zero direction below then
    // avoids a division by zero.
    const int n = std::max(1, static_cast<int>(length));
    const DebugVec2 u = length > 0.0f ? d / length : DebugVec2(0.0f, 0.0f);
    int32_t writes = 0;
    for (int k = 0; k < n; ++k) {
        const DebugVec2 c = last + u * static_cast<float>(k);
        // The right and bottom ends are excluded, which keeps the brush at its size: width 5 at
        // c.x 100 runs from 97 (97.5 cut) up to but not including 102, five columns.
        for (int x = static_cast<int>(c.x - w / 2); x < static_cast<int>(c.x + w / 2); ++x) {
            for (int y = static_cast<int>(c.y - h / 2); y < static_cast<int>(c.y + h / 2); ++y) {
                // Stamps may hang over the border; only the part inside the overlay is written and
                // counted.
                if (x >= 0 && x < overlay.width && y >= 0 && y < overlay.height) {
                    overlay.At(x, y) = material;
                    ++writes;
                }
            }
        }
    }
    return writes;
}

// [SECTION] Life

DebugUI::DebugUI(DebugUIHost host)
    : GameMouseListener(kUiMousePriority, "DebugUI"), mHost(std::move(host)),
      mLayer(std::make_unique<DebugLayer>())
{
    mLayer->SetManagers(mHost.events, mHost.entities);
    mLayer->AddConfigSlidersListener(this);
    mLayer->mIsCursorVisible = mHost.is_cursor_visible;
    mLayer->mSetCursorVisible = mHost.set_cursor_visible;
    mOverlay.Resize(mHost.overlay_width, mHost.overlay_height);
    // The callbacks DriverHost fills in hold this pointer and reach mLayer when they are called,
    // so the drivers must run only while both are alive.
    mDrivers = std::make_unique<DebugTestDrivers>(DriverHost());
}

// Callbacks set by the host win, and the gaps for the frame number, fog byte, mouse and screen
// centre are filled from this object. The width is replaced in any case, so the fog opening covers
// the same width as the paint overlay.
DebugDriverHost DebugUI::DriverHost()
{
    DebugDriverHost drivers = mHost.drivers;
    drivers.virtual_width = mHost.overlay_width;
    if (!drivers.frame_number) {
        drivers.frame_number = mHost.frame_number;
    }
    if (!drivers.world_sim_byte) {
        drivers.world_sim_byte = mHost.world_sim_byte;
    }
    if (!drivers.mouse) {
        drivers.mouse = [this] { return mLayer->mMouseWorld; };
    }
    if (!drivers.screen_centre) {
        drivers.screen_centre = [this] {
            const float scale = mHost.display_scale ? mHost.display_scale() : 1.0f;
            // Overlay size times scale is the window size, and half of that its middle: an overlay
            // 427 wide at scale 3 gives x 640.5, which is then converted to the world.
            return ToWorld(
                DebugVec2(mHost.overlay_width * scale * 0.5f, mHost.overlay_height * scale * 0.5f));
        };
    }
    return drivers;
}

DebugUI::~DebugUI()
{
    // The panel was built with this object as the receiver of its clicks, so it has to close while
    // the object still exists.
    CloseMaterialPanel();
    // The layer holds this object as a listener and is deleted here explicitly, before the members
    // it could still lead back to.
    mLayer.reset();
    if (mOverlayTexture) {
        if (zoru::IPlatform* platform = zoru::IPlatform::Instance()) {
            if (zoru::IGraphics* graphics = platform->GetGraphics()) {
                graphics->ReleaseTexture(mOverlayTexture);
            }
        }
    }
}

// Without a converter, window coordinates are used as world coordinates unchanged.
DebugVec2 DebugUI::ToWorld(const DebugVec2& screen) const
{
    return mHost.screen_to_world ? mHost.screen_to_world(screen) : screen;
}

DebugCamera DebugUI::Camera() const
{
    return mHost.camera ? mHost.camera() : DebugCamera();
}

// The host's counter comes first; the platform's is the fallback, and 0 the last resort.
int32_t DebugUI::Frame() const
{
    if (mHost.frame_number) {
        return mHost.frame_number();
    }
    zoru::IPlatform* platform = zoru::IPlatform::Instance();
    return platform ? platform->GetFrameNum() : 0;
}

// Counts platform frames whatever counter the host supplies. Expiry frames are built on this
// count, so the frame given to DrawDebugTexts has to come from the same one.
int32_t DebugUI::TextFrame()
{
    zoru::IPlatform* platform = zoru::IPlatform::Instance();
    return platform ? platform->GetFrameNum() : 0;
}

void DebugUI::Update(float dt)
{
    // Taken before the layer's own update further down, so it reports the state the layer was in
    // when this update began.
    GetDebugSettings()->mSettingWasChanged = mLayer->WasChanged();
    // The bodies' drag in loose cells follows its slider.
    grid::SetBodyDragFriction(GetDebugSettings()->B2_Friction);
    // Runs ahead of the layer, so injected keys have already been sent when the layer updates in
    // the same frame.
    mDrivers->RunKeyDrivers();
    // Converted again each frame from the last window position, because the camera can move while
    // the mouse rests. The spawner's default position reads this value too.
    mLayer->mMouseWorld = ToWorld(mMousePosition);
    mLayer->Update(dt);
    SyncPauseSimulation();
    mDrivers->RunShaderShot();
    // Solids left over from a locked physics world are tried again before StepPainting adds new
    // paint to the overlay.
    if (mApplyPending) {
        ApplyOverlay();
    }
    StepPainting();
    mDrivers->RunWorldDrivers();
    mPicker.Step();
    if (as::Sprite* root = FindDebugRootSprite()) {
        root->Update(dt);
    }
}

// The settings panel's pause box edits mPauseSimulation while a panel is open; the simulation reads the
// tunable. Without a panel the tunable (its file, the pause keys) leads, so the box shows it next time.
void DebugUI::SyncPauseSimulation()
{
    DebugSettings* settings = GetDebugSettings();
    if (mLayer->GetPanel()) {
        DEBUG_PAUSE_SIMULATION = settings->mPauseSimulation;
    } else {
        settings->mPauseSimulation = DEBUG_PAUSE_SIMULATION;
    }
}

// [SECTION] Debug texts

void DebugUI::AddDebugText(const DebugVec2& position, const std::string& text, const kuvo::CColorFloat& color,
                           int32_t shape, int32_t frames_to_live, float size)
{
    DebugTextEntry entry;
    entry.position = position;
    // For circle and cross the first value is the size. AddDebugBox passes 0 and then replaces the
    // whole extent with its second corner.
    entry.extent = DebugVec2(size, 0.0f);
    entry.text = text;
    entry.color = color;
    entry.shape = shape;
    // An absolute frame: 60 frames added at frame 1000 expire at 1060. With 0 the text expires in
    // the current frame, and a negative count keeps it for good.
    entry.expiry_frame = frames_to_live < 0 ? -1 : TextFrame() + frames_to_live;
    mDebugTexts.push_back(entry);
}

void DebugUI::AddDebugBox(const DebugVec2& min, const DebugVec2& max, const std::string& text,
                          const kuvo::CColorFloat& color, int32_t frames_to_live)
{
    AddDebugText(min, text, color, kDebugShapeBox, frames_to_live, 0.0f);
    // Relies on AddDebugText having just appended the box's entry at the back.
    mDebugTexts.back().extent = max;
}

// Stores the entry as it is, so expiry_frame must already be an absolute frame number and not a
// count of frames to live.
void DebugUI::AddDebugEntry(const DebugTextEntry& entry)
{
    mDebugTexts.push_back(entry);
}

void DebugUI::DrawDebugTexts(zoru::IGraphics* graphics, const DebugCamera& transform, int32_t frame,
                             float width, float height)
{
    // Works in screen pixels, after the camera transform. The margin of 10 keeps a marker whose
    // centre lies just outside but whose shape reaches in.
    auto inside = [&](const DebugVec2& p) {
        return p.x >= -10.0f && p.x <= width + 10.0f && p.y >= -10.0f && p.y <= height + 10.0f;
    };
    size_t i = 0;
    while (i < mDebugTexts.size()) {
        const DebugTextEntry& entry = mDebugTexts[i];
        const DebugVec2 p1 = TransformPoint(transform, entry.position);
        const DebugVec2 p2 = TransformPoint(transform, entry.extent);
        bool drawn = inside(p1);
        // A box can cover the screen with its first corner outside. With p1.x -50 and p2.x 600 the
        // corners lie on different sides of 0, so it is drawn; a second corner inside also
        // suffices.
        if (!drawn && entry.shape == 4) {
            drawn = (p1.x < 0.0f) != (p2.x < 0.0f) || (p1.y < 0.0f) != (p2.y < 0.0f) || inside(p2);
        }
        // Without graphics nothing is drawn, but entries still expire below.
        if (drawn && graphics) {
            switch (entry.shape) {
            case 0:
                // The size is not transformed, only the position is, so circles and crosses stay
                // equally large on screen at any zoom.
                DebugDrawCircle(graphics, p1, entry.extent.x, entry.color);
                break;
            case 1:
                DebugDrawCross(graphics, p1, entry.extent.x, entry.color);
                break;
            case 2:
                DebugDrawArrow(graphics, p1, p2, 10.0f, entry.color);
                break;
            case 3:
                DrawLine(graphics, p1, p2, entry.color);
                break;
            case 4:
                DrawBox(graphics, p1, p2, entry.color);
                break;
            default:
                break;
            }
            DrawStrokeText(graphics, entry.text, p1 + DebugVec2(5.0f, 5.0f), 12.0f, entry.color);
        }
        // Removed once drawn in its last frame, and also once that frame has passed: an entry whose
        // frame went by unseen (a paused frame counter, a late add) would otherwise stay for good.
        if (entry.expiry_frame >= 0 && entry.expiry_frame <= frame) {
            // The last entry fills the gap, which is cheap but does not keep the order. The index
            // stays put so that the moved entry is looked at next, and the reference taken above
            // must not be used past this point.
            mDebugTexts[i] = mDebugTexts.back();
            mDebugTexts.pop_back();
        } else {
            ++i;
        }
    }
}

// [SECTION] Mouse

bool DebugUI::OnMouseMove(const zoru::MousePos& position)
{
    mMousePosition = position;
    // A body already held keeps following the mouse even when the pick setting is switched off
    // during the drag.
    if (mPicker.IsHolding() || GetDebugSettingsToviks()->mBox2DMousePick) {
        mPicker.Move(ToWorld(position));
    }
    as::Sprite* panel = GetMaterialPanel();
    as::TextSprite* label = GetMaterialHoverLabel();
    if (!panel || !label) {
        return false;
    }
    const std::vector<as::Sprite*> hits = GetSpritesAtPoint(panel, panel->ScreenToLocal(position));
    std::string text;
    CellFactory* cells = UiCells();
    // Later hits overwrite earlier ones, so with several named sprites under the mouse the last in
    // the list gives the text.
    for (as::Sprite* sprite : hits) {
        const std::string& name = sprite->GetName();
        int id = 0;
        if (name.rfind("brush_", 0) == 0) {
            text = "Brush (" + name.substr(6) + ")";
        } else if (UiNumberAfter(name, "material_", &id) && cells && id >= 0 && id < cells->GetTypeCount()) {
            text = cells->GetName(id) + "  -  " + std::to_string(id);
        } else if (name.rfind("filter_", 0) == 0) {
            text = name.substr(7);
        }
    }
    // Nothing under the mouse clears the label, while hits without a known name, such as the
    // panel's background, leave the previous text standing.
    label->SetText(hits.empty() ? "" : text.empty() ? label->GetText() : text);
    return false;
}

bool DebugUI::OnMouseDown(const zoru::MousePos& position, uint32_t bit)
{
    mMousePosition = position;
    // Handled before the debug check, so the wheel scrolls an open material panel with debug mode
    // off as well.
    if (bit == kUiWheelUp || bit == kUiWheelDown) {
        as::Sprite* root = FindDebugRootSprite();
        auto* slider = root && GetMaterialPanel()
                           ? dynamic_cast<SimpleSlider*>(root->GetChildByName("mat_slider", false))
                           : nullptr;
        if (slider) {
            const float step = bit == kUiWheelDown ? kUiWheelStep : -kUiWheelStep;
            slider->SetValue(std::clamp(slider->GetValue() + step, 0.0f, 1.0f), true);
        }
        return false;
    }
    // With debug mode off only the body picker reacts; inspecting, painting and erasing need it
    // on.
    if (!UiDebugEnabled()) {
        PressPicker(position, bit);
        return false;
    }
    if (bit == kUiLeft && UiKeyDown(kUiKeyI) && mHost.entities) {
        ZEF::Entity* entity = mHost.entities->GetClosestEntity(ToWorld(position));
        if (entity) {
            if (!UiAlt()) {
                // Climbs to the topmost parent, so clicking an attached part inspects its owner;
                // with Alt held the part itself is shown.
                while (entity->mParent) {
                    entity = entity->mParent;
                }
            }
            mLayer->Inspect(entity);
            return true;
        }
    }
    if (bit == kUiLeft || bit == kUiRight) {
        // Only notes that a button went down. Modifiers are read each frame in StepPainting, so
        // Ctrl pressed later in the same hold still starts a stroke.
        mMouseHeld = true;
    }
    PressPicker(position, bit);
    return false;
}

void DebugUI::PressPicker(const zoru::MousePos& position, uint32_t bit)
{
    if (bit == kUiLeft && GetDebugSettingsToviks()->mBox2DMousePick) {
        mPicker.Press(ToWorld(position), UiAlt());
    }
}

bool DebugUI::OnMouseUp(const zoru::MousePos& position, uint32_t bit)
{
    mMousePosition = position;
    if (bit != kUiLeft && bit != kUiRight) {
        return false;
    }
    // A hold that painted nothing leaves the world alone. The count is reset before applying, so
    // the next hold starts from zero.
    if (mMouseHeld && UiDebugEnabled() && mPaintedCount > 0) {
        mPaintedCount = 0;
        ApplyOverlay();
    }
    mMouseHeld = false;
    // Forgetting the start makes the next stroke begin at its own point; otherwise a line would
    // run to it from where this one ended.
    mPaintStarted = false;
    mEraseStarted = false;
    if (bit == kUiLeft) {
        // Does not ask for the pick setting, so a body grabbed before the setting went off is
        // still let go.
        mPicker.Release();
    }
    return false;
}

// [SECTION] Painting and erasing

void DebugUI::StepPainting()
{
    if (!mMouseHeld || !UiDebugEnabled()) {
        return;
    }
    zoru::IPlatform* platform = zoru::IPlatform::Instance();
    zoru::Mouse* mouse = platform ? platform->GetMouse() : nullptr;
    if (!mouse) {
        return;
    }
    const bool ctrl = UiCtrl();
    const bool alt = UiAlt();
    const bool left = mouse->IsButtonDown(1);
    const bool right = mouse->IsButtonDown(3);
    // The position is read from the mouse now, not taken from the last event.
    const DebugVec2 window = mouse->GetMousePos();
    // Tested first because Ctrl with Alt would also pass the plain Ctrl tests below. The left
    // button raises the byte and the right one lowers it; with both down it is raised.
    if (ctrl && alt) {
        if (left || right) {
            EditWorldSim(ToWorld(window), left);
        }
        return;
    }
    if (ctrl && left) {
        PaintStep(window);
    } else if (ctrl && right) {
        EraseStep(ToWorld(window));
    }
}

void DebugUI::PaintStep(const DebugVec2& window_position)
{
    CellFactory* cells = UiCells();
    // The material is kept by name and looked up at each step. Without a cell factory the id is
    // -1, which marks overlay entries as empty.
    const int32_t material = cells ? cells->GetType(mPaintMaterial) : -1;
    const float scale = mHost.display_scale ? mHost.display_scale() : 1.0f;
    // The overlay is smaller than the window by the display scale: window x 900 at scale 3 is
    // overlay x 300. A scale of 0 or less is ignored rather than divided by.
    const DebugVec2 p = scale > 0.0f ? window_position / scale : window_position;
    // The first step of a stroke starts and ends at the same point, which gives a single stamp.
    if (!mPaintStarted) {
        mLastPaint = p;
        mPaintStarted = true;
    }
    mPaintedCount += PaintStroke(mOverlay, mLastPaint, p, mBrushWidth, mBrushHeight, material);
    mLastPaint = p;
}

void DebugUI::EditWorldSim(const DebugVec2& world_position, bool raise)
{
    // Applied in each frame the button is held: from 0 the byte reaches 240 after eight frames and
    // 255 after the ninth, where the clamp holds it.
    constexpr int kStep = 30;
    uint8_t* byte = mHost.world_sim_byte ? mHost.world_sim_byte(world_position) : nullptr;
    if (byte) {
        *byte = static_cast<uint8_t>(std::clamp(*byte + (raise ? kStep : -kStep), 0, 255));
    }
}

// Works like PaintStroke but in world coordinates, and straight on the grid without the overlay,
// so the result shows during the stroke.
void DebugUI::EraseStep(const DebugVec2& p)
{
    grid::GridWorld* world = GetPhysicsContext().grid_world;
    if (!mEraseStarted) {
        mLastErase = p;
        mEraseStarted = true;
    }
    DebugVec2 d = p - mLastErase;
    float length = UiLength(d);
    // Limits a frame to 1024 rectangle fills. A jump of 3000 units is cut to its first 1024, and
    // since mLastErase still moves to p, the remainder is not caught up later.
    if (length > kUiEraseCap) {
        d = d * (kUiEraseCap / length);
        length = kUiEraseCap;
    }
    const int n = std::max(1, static_cast<int>(length));
    const DebugVec2 u = length > 0.0f ? d / length : DebugVec2(0.0f, 0.0f);
    // Without a grid world the loop is skipped, but pixel sprites are still erased below.
    for (int k = 0; k < n && world; ++k) {
        const DebugVec2 c = mLastErase + u * static_cast<float>(k);
        world->FillRect(static_cast<int32_t>(c.x - mBrushWidth / 2),
                        static_cast<int32_t>(c.y - mBrushHeight / 2), static_cast<int32_t>(mBrushWidth),
                        static_cast<int32_t>(mBrushHeight), 0, true);
    }
    ErasePixelSprites(p);
    mLastErase = p;
}

void DebugUI::ErasePixelSprites(const DebugVec2& p)
{
    const std::vector<PixelSprite*>* listed =
        GetPixelSpriteHooks().listed ? GetPixelSpriteHooks().listed() : nullptr;
    if (!listed) {
        return;
    }
    const float radius = std::max(mBrushWidth, mBrushHeight) / 2;
    std::vector<PixelSprite*> touched;
    // Picks the sprites near the brush first, so the pixel loop does not visit every listed
    // sprite; which pixels go is decided by the brush rectangle below.
    for (PixelSprite* sprite : *listed) {
        if (sprite && sprite->TouchesCircle(p, radius)) {
            touched.push_back(sprite);
        }
    }
    const int32_t x0 = static_cast<int32_t>(p.x - mBrushWidth / 2);
    const int32_t x1 = static_cast<int32_t>(p.x + mBrushWidth / 2);
    const int32_t y0 = static_cast<int32_t>(p.y - mBrushHeight / 2);
    const int32_t y1 = static_cast<int32_t>(p.y + mBrushHeight / 2);
    for (PixelSprite* sprite : touched) {
        for (int32_t y = y0; y < y1; ++y) {
            for (int32_t x = x0; x < x1; ++x) {
                // The loop walks world positions and the sprite maps each to one of its pixels;
                // null means it has none there.
                if (uint32_t* pixel = sprite->GetPixelAt(static_cast<float>(x), static_cast<float>(y))) {
                    sprite->SetPixel(pixel, 0);
                }
            }
        }
    }
    // The pieces cut loose go their own way and the textures are uploaded again; the pixel update may
    // add sprites to the list, so it runs over the collected ones only.
    zoru::IPlatform* platform = zoru::IPlatform::Instance();
    zoru::IGraphics* graphics = platform ? platform->GetGraphics() : nullptr;
    for (PixelSprite* sprite : touched) {
        sprite->UpdatePixels(graphics);
    }
}

// Places the painted ids in the world. Materials that are not solid become single cells right
// away; solids are gathered into one mask per material, and each mask becomes a physics body.
// Entries are set back to -1 as they are dealt with, so an entry that is still set marks work left
// for a retry through mApplyPending.
void DebugUI::ApplyOverlay()
{
    PhysicsContext& context = GetPhysicsContext();
    grid::GridWorld* world = context.grid_world;
    CellFactory* cells = world ? world->GetCellFactory() : nullptr;
    // With no world to paint into, the strokes are dropped instead of waiting for one.
    if (!world || !cells) {
        mApplyPending = false;
        mOverlay.Clear();
        return;
    }
    // The world position of the window's corner, read when the paint is applied. One overlay entry
    // is one cell: an origin of 1200.7 is cut to 1200, so entry x 10 lands at 1210.
    const DebugVec2 origin_world = ToWorld(DebugVec2(0.0f, 0.0f));
    const int32_t ox = static_cast<int32_t>(origin_world.x);
    const int32_t oy = static_cast<int32_t>(origin_world.y);
    std::map<int32_t, grid::IntMap> solids;
    // What was painted, for the finishing passes once every material is placed.
    std::vector<std::pair<int32_t, int32_t>> painted;
    std::vector<std::pair<int32_t, int32_t>> painted_solid;
    for (int32_t y = 0; y < mOverlay.height; ++y) {
        for (int32_t x = 0; x < mOverlay.width; ++x) {
            int32_t& entry = mOverlay.At(x, y);
            // Empty entries and ids the factory has no data for are treated alike and reset.
            grid::CellData* material = entry >= 0 ? cells->GetCellData(entry) : nullptr;
            if (!material) {
                entry = -1;
                continue;
            }
            painted.emplace_back(ox + x, oy + y);
            if (material->cell_type != grid::kCellTypeSolid) {
                world->CreateCell(ox + x, oy + y, entry, true);
                entry = -1;
                continue;
            }
            grid::IntMap& mask = solids[entry];
            // A new map entry has width 0; its first cell gives it the overlay's full size, so
            // masks are indexed like the overlay and share the origin ox, oy.
            if (mask.GetWidth() == 0) {
                mask = grid::IntMap(mOverlay.width, mOverlay.height);
            }
            mask[x][y] = 1;
            painted_solid.emplace_back(ox + x, oy + y);
        }
    }
    mApplyPending = false;
    grid::CellBodyWorld* bodies = context.bodies;
    for (auto& [material, mask] : solids) {
        PhysicsWorld* physics = bodies ? &bodies->GetPhysicsWorld() : nullptr;
        if (physics && physics->IsLocked()) {
            // The rigid-body world is stepping: the solids wait in the overlay for the next frame.
            mApplyPending = true;
            continue;
        }
        if (bodies) {
            bodies->CreatePhysicsBody(ox, oy, mask, material, true, nullptr);
        }
        // Clears this material only. Should another one have to wait, the retry then finds just
        // what was not yet placed and creates no second body here.
        for (int32_t& entry : mOverlay.cells) {
            if (entry == material) {
                entry = -1;
            }
        }
    }
    // The waiting solids exist only in the overlay, so it must not be cleared yet.
    if (mApplyPending) {
        return;
    }
    // The placed solids are redrawn at once; the paint material's surface gets its edge decoration.
    for (const auto& [x, y] : painted_solid) {
        if (world->GetChunkMap()->GetCell(x, y)) {
            world->MarkChanged(x, y);
        }
    }
    if (GetDebugSettingsToviks()->do_edge) {
        DecoratePaintedEdges(*world, *cells, painted);
    }
    mOverlay.Clear();
}

void DebugUI::DecoratePaintedEdges(grid::GridWorld& world, const CellFactory& cells,
                                   const std::vector<std::pair<int32_t, int32_t>>& painted)
{
    const int32_t material = cells.GetType(mPaintMaterial);
    if (material < 0 || !world.GetChunkMap()) {
        return;
    }
    kuvo::RandomGenerator random;
    // The seed is the frame number, at least 1, so the same frame and the same cells decorate
    // alike.
    random.SetSeed(static_cast<double>(std::max(1, Frame())));
    const grid::EdgeCellView view(*world.GetChunkMap(), 0, 0, random);
    for (const auto& [x, y] : painted) {
        grid::ICell* cell = world.GetChunkMap()->GetCell(x, y);
        // Looks at what the cell holds now: positions painted with another material, or where no
        // cell came to be, are passed over.
        if (cell && cell->GetMaterial() == material) {
            grid::DecorateEdgeCell(view, x, y, cells);
        }
    }
}

// [SECTION] Material panel

bool DebugUI::IsMaterialPanelOpen() const
{
    return GetMaterialPanel() != nullptr;
}

// The existence of the panel sprite is the open state, so there is no separate flag to keep in
// step.
void DebugUI::ToggleMaterialPanel()
{
    if (GetMaterialPanel()) {
        CloseMaterialPanel();
        return;
    }
    BuildMaterialPanel(UiCells(), this);
}

// The name's prefix selects the action: "brush_5" makes the brush 5 by 5, "material_12" selects
// material 12, and "filter_gas" flips that filter.
void DebugUI::OnButtonClicked(as::Sprite* /*widget*/, const std::string& name)
{
    logger << "Click on: " << name << "\n";
    CellFactory* cells = UiCells();
    int number = 0;
    if (UiNumberAfter(name, "brush_", &number)) {
        if (number >= 1 && number <= kUiMaxBrush) {
            mBrushWidth = mBrushHeight = static_cast<float>(number);
        }
        return;
    }
    if (UiNumberAfter(name, "material_", &number)) {
        if (cells && number >= 0 && number < cells->GetTypeCount()) {
            // Stored as a name, which PaintStep turns back into an id through whichever factory is
            // current then.
            mPaintMaterial = cells->GetName(number);
        }
        // With Shift the click selects the material as usual and also opens the editor for its
        // particle effect, if it has one; the material panel is closed first.
        if (UiShift() && number >= 0) {
            logger << "Opening Particle Effect menu\n";
            grid::CosmeticParticleConfig* effect = cells ? MaterialParticleEffect(*cells, number) : nullptr;
            if (effect && mLayer) {
                logger << "Success!\n";
                ToggleMaterialPanel();
                OpenParticleEffectEditor(*mLayer, *effect);
            }
        }
        return;
    }
    as::Sprite* panel = GetMaterialPanel();
    if (name.rfind("filter_", 0) == 0 && panel) {
        if (as::Sprite* icon = panel->GetChildByName(name, false)) {
            // The icon's alpha is the filter's stored state: 1.0 is on and 0.3 is off, with 0.5 as
            // the dividing line here and in RefreshMaterialFilters.
            icon->SetAlpha(icon->GetAlpha() < 0.5f ? 1.0f : 0.3f);
        }
        RefreshMaterialFilters();
    }
}

// Rebuilds the filter from the icons and fills the button container anew. The panel must be open,
// which the caller has checked.
void DebugUI::RefreshMaterialFilters()
{
    as::Sprite* panel = GetMaterialPanel();
    auto on = [&](const std::string& name) {
        as::Sprite* icon = panel->GetChildByName(name, false);
        // An icon the panel lacks counts as switched off.
        return icon && icon->GetAlpha() > 0.5f;
    };
    MaterialFilter& filter = GetMaterialFilter();
    const std::pair<const char*, size_t> kinds[] = {
        {"filter_liquid", 1}, {"filter_gas", 2}, {"filter_solid", 3}, {"filter_fire", 4}, {"filter_sand", 5}};
    for (const auto& [name, bit] : kinds) {
        filter.kinds.set(bit, on(name));
    }
    filter.show_static = on("filter_static");
    filter.show_dynamic = on("filter_dynamic");
    if (as::Sprite* container = panel->GetChildByName("m_container", false)) {
        FillMaterialButtons(UiCells(), container, filter);
    }
}

void DebugUI::OnSliderValueChanged(SimpleSlider* slider, float value)
{
    as::Sprite* panel = GetMaterialPanel();
    if (panel && slider->as::Sprite::GetName() == "mat_slider") {
        // Values from 0 to 1 move the panel from y 0 to -1000, so one wheel notch of 0.025 amounts
        // to 25 pixels.
        panel->SetY(value * kUiPanelScroll);
    }
}
