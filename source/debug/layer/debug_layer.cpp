/*
 * Runs the in-game debug layer: an entity inspector with its scroll bar, the profiler viewers, the
 * capture tool and registered overlays. Update steps them, Draw paints them, and input arrives
 * through mouse, keyboard and widget callbacks. The inspected entity is held by id and looked up
 * on use, while the transform sliders edit copies that ApplyEdit and ApplyRotation push into the
 * entity. Adding or removing a component only marks the inspector for a rebuild, which the next
 * Update performs before it reads the panel.
 */
#include "debug/layer/debug_layer.h"

#include "component_framework/component.h"
#include "component_framework/component_registry.h"
#include "component_framework/entity.h"
#include "component_framework/entity_manager.h"
#include "component_framework/entityserializer/entity_template.h"
#include "debug/debug_settings.h"
#include "debug/layer/config_slider_panel.h"
#include "debug/layer/debug_capture_tool.h"
#include "debug/profiler/debug_overlays.h"
#include "debug/profiler/frame_profiler_viewer.h"
#include "debug/profiler/profiler_bars.h"
#include "debug/profiler/simple_profiler_viewer.h"
#include "game_utils/actionscript/sprite_loader.h"
#include "game_utils/tween/sprite_tweens.h"
#include "persistence/magic_numbers.h"
#include "utils/easing/easing.h"
#include "utils/logger/logger.h"
#include "zoru/frame_profiler.h"
#include "zoru/igraphics.h"
#include "zoru/iplatform.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <fstream>

namespace {

constexpr int kLayerMousePriority = 0;
constexpr int kLayerEscapeKey = 41;
constexpr uint32_t kLayerWheelUp = 8;
constexpr uint32_t kLayerWheelDown = 16;
constexpr float kLayerChoiceRowHeight = 30.0f; // pixels per drop-down entry
constexpr float kLayerWheelPixels = 100.0f;    // panel travel per wheel notch
constexpr float kLayerWheelArea = 50.0f;       // the wheel area reaches this far below the panel
constexpr float kLayerSlideIn = 350.0f;
constexpr float kLayerSlideSeconds = 0.3f;
constexpr float kLayerPi = 3.1415927f;
constexpr const char* kLayerAddressFile = "profiler_addresses.txt";
constexpr const char* kLayerScrollImage = "data/debug/sui_scrollbar.png";

const kuvo::easing::Quad::EaseOut kLayerSlideEase{};

float LayerInternalHeight()
{
    zoru::IPlatform* platform = zoru::IPlatform::Instance();
    return platform ? platform->GetInternalHeight() : 0.0f;
}

// Pads to at least eight digits, so 0x1234 becomes 00001234, and a longer address prints whole.
// The callers put the 0x in front.
std::string LayerHexAddress(const void* address)
{
    char text[32];
    std::snprintf(text, sizeof(text), "%08llx",
                  static_cast<unsigned long long>(reinterpret_cast<std::uintptr_t>(address)));
    return text;
}

// A transform slider over [min(0, v/4), max(upper, 4v)], from the value at build time.
void LayerTransformSlider(DebugConfigSliders* panel, float& value, const std::string& name, float upper)
{
    // With upper at 1024, a value of 100 gives [0, 1024] and 400 gives [0, 1600]. The range does
    // not follow later edits.
    panel->AddFixedRangeSlider(value, name, std::min(0.0f, value / 4.0f), std::max(upper, value * 4.0f));
}

void LayerWriteLines(const std::string& path, const std::vector<std::string>& lines)
{
    std::ofstream file(path, std::ios::trunc);
    if (!file) {
        logger_error << "Couldn't write " << path << "\n";
        return;
    }
    for (const std::string& line : lines) {
        file << line << "\n";
    }
}

} // namespace

std::vector<std::string> InspectorAddressLines(ZEF::Entity* entity, ZEF::EntityManager* entities)
{
    std::vector<std::string> lines;
    if (!entity) {
        return lines;
    }
    lines.push_back("Transform 0x" + LayerHexAddress(&entity->GetTransform()));
    if (entities) {
        for (ZEF::Component* component : entities->GetAllComponents(entity)) {
            lines.push_back(std::string(component->GetTypeName()) + " 0x" + LayerHexAddress(component));
        }
    }
    return lines;
}

std::vector<std::string> InspectorComponentChoices()
{
    std::vector<std::string> names;
    for (const auto& entry : ComponentTypeRegistry::Get()) {
        names.push_back(entry.first);
    }
    std::reverse(names.begin(), names.end());
    return names;
}

// [SECTION] Life

DebugLayer::DebugLayer() : GameMouseListener(kLayerMousePriority, "DebugLayer")
{
    Init();
}

DebugLayer::DebugLayer(ZEF::EventManager* events, ZEF::EntityManager* entities)
    : GameMouseListener(kLayerMousePriority, "DebugLayer"), mEvents(events), mEntities(entities)
{
    Init();
}

// Shared by both constructors. The capture tool maker is asked once, here, so one installed later
// does not reach this layer.
void DebugLayer::Init()
{
    GameMouse::Get().Attach();
    zoru::IPlatform* platform = zoru::IPlatform::Instance();
    mKeyboard = platform ? platform->GetKeyboard() : nullptr;
    if (mKeyboard) {
        mKeyboard->AddKeyboardListener(this);
    }
    mCaptureTool = MakeDebugCaptureTool();
    mRoot = std::make_unique<as::Sprite>();
}

// The destructor runs this too, so each raw pointer is nulled and a second run finds nothing left
// to delete. The keyboard goes first, so that no key event reaches a layer being taken apart.
void DebugLayer::Shutdown()
{
    if (mKeyboard) {
        mKeyboard->RemoveKeyboardListener(this);
        mKeyboard = nullptr;
    }
    mCaptureTool.reset();
    mSimpleViewer.reset();
    mFrameViewer.reset();
    delete mPanel;
    mPanel = nullptr;
    delete mScrollBar;
    mScrollBar = nullptr;
    mRoot.reset();
}

DebugLayer::~DebugLayer()
{
    Shutdown();
    mBars.reset();
}

void DebugLayer::SetManagers(ZEF::EventManager* events, ZEF::EntityManager* entities)
{
    mEvents = events;
    mEntities = entities;
}

void DebugLayer::AddConfigSlidersListener(IConfigSlidersListener* listener)
{
    if (std::find(mListeners.begin(), mListeners.end(), listener) == mListeners.end()) {
        mListeners.push_back(listener);
    }
}

void DebugLayer::AddOverlay(IDebugOverlay* overlay)
{
    if (std::find(mOverlays.begin(), mOverlays.end(), overlay) == mOverlays.end()) {
        mOverlays.push_back(overlay);
    }
}

// Not to be called from UpdateOverlay or DrawOverlay: the loops around them walk this vector, and
// erasing would invalidate their iterators. An overlay that is not registered is ignored.
void DebugLayer::RemoveOverlay(IDebugOverlay* overlay)
{
    mOverlays.erase(std::remove(mOverlays.begin(), mOverlays.end(), overlay), mOverlays.end());
}

// Id 0 means nothing is inspected. Callers have to test for null each time, since the entity may
// have gone since the last lookup.
ZEF::Entity* DebugLayer::GetInspectedEntity() const
{
    return mInspectedId ? EntityRegistry::GetEntity(mInspectedId) : nullptr;
}

// [SECTION] Frame

void DebugLayer::Update(float dt)
{
    // Callbacks set mChanged, and the start of the next Update clears it, so it covers one frame's
    // edits.
    mChanged = false;
    StepCaptureTool(dt);
    StepViewers(dt);
    // Rebuilding waits until here because the requests come from the panel's own widgets, and
    // deleting the panel there would destroy the object whose code is running. It has to precede
    // mPanel->Update, which reads every bound member, a removed component's included.
    if (mRefreshPending) {
        mRefreshPending = false;
        RefreshInspector();
    }
    if (mInspectedId && !GetInspectedEntity() && mPanel) {
        // The entity went away: its editors point into freed memory.
        mInspectedId = 0;
        // With the id at 0 this closes the panel and builds no new one.
        RefreshInspector();
    }
    if (mPanel) {
        mPanel->Update(dt);
    }
    for (IDebugOverlay* overlay : mOverlays) {
        overlay->UpdateOverlay(dt);
    }
    ApplyRotation();
}

void DebugLayer::StepCaptureTool(float dt)
{
    zoru::IPlatform* platform = zoru::IPlatform::Instance();
    // The frame number keeps the tool to one step per platform frame even when Update runs twice
    // in it. Without a platform the number differs each time, so each call steps.
    const int32_t frame = platform ? platform->GetFrameNum() : mCaptureToolFrame + 1;
    if (!mCaptureTool || frame == mCaptureToolFrame) {
        return;
    }
    mCaptureToolFrame = frame;
    mCaptureTool->FrameStep(dt);
}

void DebugLayer::StepViewers(float dt)
{
    const bool live = mViewerKeysLive ? mViewerKeysLive() : IsDebugModeActive();
    if (!live && !mFrameViewer && !mBars && !mSimpleViewer) {
        return;
    }
    const OverlayInput input = ReadOverlayInput();
    const auto pressed = [this, live](int key) { return live && mKeyboard && mKeyboard->IsKeyJustDown(key); };
    UpdateViewers(input, {live && input.f12_pressed, pressed(kBarsKey), pressed(kSimpleViewerKey)}, dt);
}

void DebugLayer::UpdateViewers(const OverlayInput& input, const ViewerKeys& keys, float dt)
{
    mInput = input;
    if (mSimpleViewer) {
        mSimpleViewer->mInput = input;
        mSimpleViewer->Update(dt);
    }
    if (mBars) {
        mBars->Update(input);
    }
    if (mFrameViewer) {
        mFrameViewer->mInput = input;
        mFrameViewer->Update(dt);
    }
    // A timeline opened now waits for the next frame's F12 to hide again.
    if (keys.frame_viewer && !mFrameViewer) {
        CreateFrameProfilerViewer();
    }
    // Alternate presses create and destroy the bars and the simple viewer. The updates ran above,
    // so a new one gets its first Update next frame.
    if (keys.bars) {
        mBars ? mBars.reset() : CreateProfilerBars();
    }
    if (keys.simple_viewer) {
        mSimpleViewer ? mSimpleViewer.reset() : CreateSimpleProfilerViewer();
    }
}

void DebugLayer::CreateFrameProfilerViewer()
{
    // The timeline and the simple viewer both get the address of mSelection, so they share one
    // selection and must not outlive the layer.
    mFrameViewer = std::make_unique<FrameProfilerViewer>(GetFrameProfiler(), &mSelection);
    // Drawn in the frame it is made in, by that frame's input.
    mFrameViewer->mInput = mInput;
}

void DebugLayer::CreateProfilerBars()
{
    mBars = std::make_unique<ProfilerBars>();
}

void DebugLayer::CreateSimpleProfilerViewer()
{
    mSimpleViewer = std::make_unique<SimpleProfilerViewer>(GetFrameProfiler(), &mSelection, mInput);
}

void DebugLayer::ApplyRotation()
{
    ZEF::Entity* entity = GetInspectedEntity();
    // Writing only when the slider has moved leaves alone an entity that turns by itself. Without
    // the comparison each frame would force it back to mRotation.
    if (!entity || mRotation == mAppliedRotation) {
        return;
    }
    entity->SetRotationAngle(mRotation);
    mAppliedRotation = mRotation;
}

void DebugLayer::Draw(zoru::IGraphics* graphics)
{
    if (!graphics) {
        return;
    }
    // The order is back to front: the profiler viewers come last and so lie over the panel, the
    // scroll bar and the overlays.
    if (mPanel) {
        as::DrawSprite(mPanel, graphics, 0);
    }
    if (mRoot) {
        as::DrawSprite(mRoot.get(), graphics, 0);
    }
    if (mBars) {
        mBars->Draw(graphics, mInput);
    }
    if (mCaptureTool) {
        mCaptureTool->DrawOverlay(graphics);
    }
    for (IDebugOverlay* overlay : mOverlays) {
        overlay->DrawOverlay(graphics);
    }
    if (mSimpleViewer) {
        as::DrawSprite(mSimpleViewer.get(), graphics, 0);
    }
    if (mFrameViewer) {
        as::DrawSprite(mFrameViewer.get(), graphics, 0);
    }
}

// [SECTION] Inspector

void DebugLayer::Inspect(ZEF::Entity* entity)
{
    if (entity) {
        logger << "Entity: " << GetEntityFilename(entity) << "\n";
    }
    mInspectedId = entity ? EntityRegistry::AddEntity(entity) : 0;
    RefreshInspector();
}

void DebugLayer::ClosePanel()
{
    delete mPanel;
    mPanel = nullptr;
    RestoreCursor();
}

// With the game's interface hidden nothing else would bring the cursor back, so it stays shown.
void DebugLayer::RestoreCursor()
{
    if (mSetCursorVisible) {
        mSetCursorVisible(mCursorWasVisible || GetDebugSettings()->mGuiDisabled);
    }
}

void DebugLayer::SetPanel(DebugConfigSliders* panel)
{
    // The layer owns the panel it is given. Passing the current one again keeps it; null closes it
    // and restores the cursor.
    if (panel != mPanel) {
        delete mPanel;
    }
    mPanel = panel;
    if (panel) {
        mCursorWasVisible = mIsCursorVisible ? mIsCursorVisible() : true;
        if (mSetCursorVisible) {
            mSetCursorVisible(true);
        }
    } else {
        RestoreCursor();
    }
}

// The controls are bound to the record's live members, so the record has to outlive the panel.
void DebugLayer::OpenConfigPanel(kuvo::IConfigBase* record)
{
    auto* panel = new DebugConfigSliders(this);
    record->GetConfigSliders(panel, this);
    SetPanel(panel);
}

void DebugLayer::RefreshInspector()
{
    const bool existed = mPanel != nullptr;
    float scroll = 0.0f;
    if (existed) {
        ClosePanel();
    }
    if (mScrollBar) {
        // Carried over to the new scroll bar, so that adding or removing a component does not
        // throw the view back to the top.
        scroll = mScrollBar->GetValue();
        delete mScrollBar;
        mScrollBar = nullptr;
    }
    ZEF::Entity* entity = GetInspectedEntity();
    if (!entity) {
        return;
    }
    // Read after ClosePanel has run RestoreCursor; read earlier, it would record the visibility
    // the old panel had forced.
    mCursorWasVisible = mIsCursorVisible ? mIsCursorVisible() : true;
    if (mSetCursorVisible) {
        mSetCursorVisible(true);
    }
    BuildInspector(entity, scroll);
    // Only a rebuild slides in; a first panel appears in place. It starts 350 pixels to the right,
    // further than the default width of 300, and the target keeps the scrolled y.
    if (existed) {
        const SimpleVec2 target = mPanel->GetPosition();
        mPanel->SetPosition(target.x + kLayerSlideIn, target.y);
        TweenSpritePosition(mPanel, target, kLayerSlideSeconds, &kLayerSlideEase, true);
    }
}

void DebugLayer::BuildInspector(ZEF::Entity* entity, float scroll)
{
    mPanel = new DebugConfigSliders(this);
    mPanel->AddTitle("Entity ( " + std::to_string(entity->mId) + " )", false, nullptr);
    // The transform is no component: its header has no close button.
    mPanel->AddTitle("Transform", false, nullptr);
    const kuvo::math::CXForm<float>& transform = entity->GetTransform();
    // The sliders write straight into whatever they are bound to, so they get copies; the entity
    // itself changes only through its setters in ApplyEdit.
    mEditedPosition = transform.position;
    mEditedScale = transform.scale;
    LayerTransformSlider(mPanel, mEditedPosition.x, "position.x", 1024.0f);
    LayerTransformSlider(mPanel, mEditedPosition.y, "position.y", 1024.0f);
    LayerTransformSlider(mPanel, mEditedScale.x, "scale.x", 10.0f);
    LayerTransformSlider(mPanel, mEditedScale.y, "scale.y", 10.0f);
    // With ex at (0, 1) the angle is about 1.5708. atan2 stays within -pi to pi, the slider's
    // range, and the equal mAppliedRotation keeps the build from counting as a turn.
    mRotation = std::atan2(transform.rotation.ex.y, transform.rotation.ex.x);
    mAppliedRotation = mRotation;
    mPanel->AddFixedRangeSlider(mRotation, "rotation", -kLayerPi, kLayerPi);
    if (mEntities) {
        for (ZEF::Component* component : mEntities->GetAllComponents(entity)) {
            // The component travels as the close button's payload and comes back in
            // OnRemoveComponent, whose cast relies on the payload being a component.
            mPanel->AddTitle(std::string(component->GetTypeName()) + " 0x" + LayerHexAddress(component), true,
                             component);
            mPanel->mDrawSeparators = false;
            component->GetConfigSliders(mPanel, this);
            mPanel->mDrawSeparators = true;
        }
    }
    LayerWriteLines(kLayerAddressFile, InspectorAddressLines(entity, mEntities));
    const std::vector<std::string> choices = InspectorComponentChoices();
    mPanel->AddComponentChooser("Add Component", choices);
    // Leaves room for the drop-down list at full length. With 20 choices and a panel 700 high, 20
    // * 30 + 700 = 1300; a 768-pixel screen then needs the scroll bar, and the content height
    // becomes 1330.
    const float needed = static_cast<float>(choices.size()) * kLayerChoiceRowHeight + mPanel->mHeight;
    if (LayerInternalHeight() < needed) {
        mContentHeight = needed + kLayerChoiceRowHeight;
        AddScrollBar(scroll);
    }
}

void DebugLayer::AddScrollBar(float scroll)
{
    mScrollBar = new SimpleSlider(this);
    as::Sprite* image = as::LoadSprite(kLayerScrollImage);
    image->SetName("slider_image");
    image->centre_offset = image->GetTextureSize() * 0.5f;
    mScrollBar->AddChild(image);
    mScrollBar->SetName("inspector_scrollbar");
    const float half = image->GetTextureSize().y * 0.5f;
    const float x = mPanel->GetX() + mPanel->mWidth - 6.0f;
    mScrollBar->SetTrack(SimpleVec2(x, half), SimpleVec2(x, LayerInternalHeight() - half));
    mScrollBar->SetPosition(x, 100.0f);
    mScrollBar->SetValue(scroll, false);
    // A child of mRoot and not of the panel, so it stays in place while the panel scrolls.
    mRoot->AddChild(mScrollBar);
    // Called directly so that the new panel takes up the carried-over scroll at once.
    OnSliderValueChanged(mScrollBar, mScrollBar->GetValue());
}

// [SECTION] Notifications

void DebugLayer::OnSliderValueChanged(SimpleSlider* slider, float value)
{
    mChanged = true;
    if (slider != mScrollBar || !mPanel) {
        return;
    }
    // The travel is negative because the content is taller than the screen: with 768 and 1330,
    // value 0 puts the panel at y = 0, 0.5 at -281 and 1 at -562. Rounding keeps it on whole
    // pixels.
    mPanel->SetY(std::round((LayerInternalHeight() - mContentHeight) * value));
    mScrollBar->SetValue(value, false);
}

void DebugLayer::OnSliderReleased(SimpleSlider* /*slider*/, float /*value*/)
{
    mChanged = true;
}

void DebugLayer::ForEachListener(const std::function<void(IConfigSlidersListener*)>& call)
{
    for (IConfigSlidersListener* listener : mListeners) {
        call(listener);
    }
}

void DebugLayer::OnConfigChanged()
{
    mChanged = true;
    // The empty name matches no transform member, so it ends in NoteAreaChange.
    ApplyEdit("");
    ForEachListener([](IConfigSlidersListener* listener) { listener->OnConfigChanged(); });
}

void DebugLayer::ApplyEdit(const std::string& name)
{
    ZEF::Entity* entity = GetInspectedEntity();
    if (!entity) {
        return;
    }
    // The untouched axis comes from the live entity, not from the copies made at build time. If
    // the panel was built with the entity at (100, 50) and it has since moved to (100, 80),
    // dragging x to 120 gives (120, 80); the copy would pull it back to y = 50.
    const kuvo::math::CXForm<float>& transform = entity->GetTransform();
    if (name == "position.x" || name == "position.y") {
        entity->SetPosition(name == "position.x"
                                ? kuvo::math::CVector2<float>(mEditedPosition.x, transform.position.y)
                                : kuvo::math::CVector2<float>(transform.position.x, mEditedPosition.y));
    } else if (name == "scale.x" || name == "scale.y") {
        entity->SetScale(name == "scale.x" ? kuvo::math::CVector2<float>(mEditedScale.x, transform.scale.y)
                                           : kuvo::math::CVector2<float>(transform.scale.x, mEditedScale.y));
    } else if (name != "rotation") {
        // Here the control has already written the value, so the entity only needs telling.
        // Rotation is left to ApplyRotation in Update.
        entity->NoteAreaChange();
    }
}

void DebugLayer::OnConfigValueChanged(const std::string& name)
{
    mChanged = true;
    ApplyEdit(name);
    ForEachListener([&](IConfigSlidersListener* listener) { listener->OnConfigValueChanged(name); });
}

void DebugLayer::OnRemoveComponent(kuvo::IConfigBase* component)
{
    ZEF::Entity* entity = GetInspectedEntity();
    if (mPanel && entity && mEntities && component) {
        mEntities->RemoveComponent(entity, static_cast<ZEF::Component*>(component));
        mRefreshPending = true;
    }
    ForEachListener([&](IConfigSlidersListener* listener) { listener->OnRemoveComponent(component); });
}

void DebugLayer::OnAddComponent(const std::string& type_name)
{
    ZEF::Entity* entity = GetInspectedEntity();
    if (mPanel && entity && mEntities) {
        ZEF::Component* component = CreateComponentByName(type_name);
        // An unknown type is logged and causes no rebuild, but the listeners still get the name.
        if (!component) {
            logger_error << "Error! Couldn't create component: " << type_name << "\n";
        } else {
            mEntities->AddComponent(entity, component, true);
            mRefreshPending = true;
        }
    }
    ForEachListener([&](IConfigSlidersListener* listener) { listener->OnAddComponent(type_name); });
}

bool DebugLayer::OnMouseDown(const zoru::MousePos& position, uint32_t bit)
{
    // Wheel notches arrive as button bits, and other buttons are passed over. The result reports
    // only whether the panel scrolled, so a zoom alone also returns false.
    float step = 0.0f;
    if (bit == kLayerWheelUp) {
        step = 1.0f;
    } else if (bit == kLayerWheelDown) {
        step = -1.0f;
    } else {
        return false;
    }
    const bool scrolled = ScrollPanel(position, step);
    // The timeline zooms whether or not the panel took the step.
    if (mFrameViewer) {
        mFrameViewer->mZoomStep = step;
    }
    return scrolled;
}

bool DebugLayer::ScrollPanel(const zoru::MousePos& position, float step)
{
    if (!mPanel || !mScrollBar) {
        return false;
    }
    const SimpleVec2 at = mPanel->GetPosition();
    const bool inside = position.x >= at.x && position.x < at.x + mPanel->mWidth && position.y >= at.y &&
                        position.y < at.y + mPanel->mHeight + kLayerWheelArea;
    const float travel = LayerInternalHeight() - mContentHeight;
    if (!inside || travel == 0.0f) {
        return false;
    }
    // One notch moves the panel 100 pixels whatever the content height. With a travel of -562, a
    // step of -1 adds 100 / 562, about 0.178, which lowers y by 100; the clamp stops it at either
    // end. Zero travel was turned away above because of this division.
    const float value = std::clamp(mScrollBar->GetValue() + step * kLayerWheelPixels / travel, 0.0f, 1.0f);
    OnSliderValueChanged(mScrollBar, value);
    return true;
}

void DebugLayer::OnKeyDown(int key, int /*keycode*/)
{
    if (key == kLayerEscapeKey && ESC_QUITS_GAME) {
        // Without a platform the key does nothing.
        if (zoru::IPlatform* platform = zoru::IPlatform::Instance()) {
            platform->Exit();
        }
    }
}
