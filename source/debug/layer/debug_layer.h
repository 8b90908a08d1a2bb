#pragma once
// DebugLayer: the developer overlay object that owns the entity inspector (a DebugConfigSliders panel
// with its scroll bar), the capture tool (F2 screenshots, F3 crop box, F4 captures; made at its start
// by the installed maker, debug/layer/debug_capture_tool.h) and the profiler's viewers (the timeline,
// the load bars, the scope table), and
// carries the panel's edits back to the inspected entity: component removal and creation, the
// transform's rotation. It listens to the game mouse (priority 0, for the wheel over the panel), to the
// platform keyboard (Escape quits while ESC_QUITS_GAME is set) and to the notifications of its panels,
// which it forwards to its listeners. Other tools draw through it as IDebugOverlays. Main thread only.
//
// While its viewer keys are live (by default in debug mode) F12 opens the timeline, which then hides
// and shows itself on F12, and F9 and F10 open and close the load bars and the scope table.
//
// The inspected entity is kept by id, so an entity destroyed while inspected just closes the view. A
// rebuild asked from a panel's own handler (a component removed with its close button) runs at the next
// update, never while the panel's widgets are still dispatching the click.

#include "debug/layer/debug_overlay.h"
#include "debug/layer/simple_widgets.h"
#include "debug/profiler/profiler_overlay.h"
#include "reflection/config_sliders.h"
#include "zoru/keyboard.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

class DebugConfigSliders;
class IDebugCaptureTool;
class FrameProfilerViewer;
class ProfilerBars;
class SimpleProfilerViewer;

namespace ZEF {
class Entity;
class EntityManager;
class EventManager;
} // namespace ZEF

class DebugLayer : public SimpleUIListener,
                   public IConfigSlidersListener,
                   public GameMouseListener,
                   public zoru::IKeyboardListener
{
public:
    DebugLayer();
    DebugLayer(ZEF::EventManager* events, ZEF::EntityManager* entities);
    ~DebugLayer() override;
    DebugLayer(const DebugLayer&) = delete;
    DebugLayer& operator=(const DebugLayer&) = delete;

    void SetManagers(ZEF::EventManager* events, ZEF::EntityManager* entities);
    void AddConfigSlidersListener(IConfigSlidersListener* listener);
    void AddOverlay(IDebugOverlay* overlay);
    void RemoveOverlay(IDebugOverlay* overlay);

    void Update(float dt);
    // The panel, the root sprite (the scroll bar), the profiler bars, the overlays (the capture tool's),
    // then the profiler's scope table and timeline.
    void Draw(zoru::IGraphics* graphics);
    // Leaves the keyboard and deletes the capture tool, the viewers, the panel, the scroll bar and the
    // root sprite; the destructor runs it first. The game runs it at its exit, while the graphics device
    // is still there: the capture tool's closing autoshot reads the screen.
    void Shutdown();
    // Null while no maker was installed at the layer's start, and after its shutdown.
    IDebugCaptureTool* GetCaptureTool() const { return mCaptureTool.get(); }
    // The capture tool's step, at most once a platform frame: the layer's update runs it, and the game
    // runs it too on the frames a start-up, menu or loading screen ends before the debug interface's step.
    void StepCaptureTool(float dt);

    // [SECTION] Profiler viewers
    // Each replaces the viewer of its kind. The scope table's first update reads the input of the
    // layer's last viewer step (the current frame's when its key opens it).
    void CreateFrameProfilerViewer();
    void CreateProfilerBars();
    void CreateSimpleProfilerViewer();
    // The viewers' step of the update: updates the open ones with the frame's input, then opens or
    // closes what the keys pressed this frame ask for while the viewer keys are live.
    void UpdateViewers(const OverlayInput& input, const ViewerKeys& keys, float dt = 0.0f);
    FrameProfilerViewer* GetFrameViewer() const { return mFrameViewer.get(); }
    ProfilerBars* GetBars() const { return mBars.get(); }
    SimpleProfilerViewer* GetSimpleViewer() const { return mSimpleViewer.get(); }
    OverlaySelection& GetSelection() { return mSelection; }
    // Whether F12, F9 and F10 open the viewers; debug mode when not set.
    std::function<bool()> mViewerKeysLive;

    // [SECTION] Inspector
    // Logs "Entity: <file>\n", keeps the entity (null closes the view) and builds the panel.
    void Inspect(ZEF::Entity* entity);
    void RefreshInspector();
    // Installs another panel (deleting the current one); null closes it.
    void SetPanel(DebugConfigSliders* panel);
    // A panel filled by the record alone.
    void OpenConfigPanel(kuvo::IConfigBase* record);
    DebugConfigSliders* GetPanel() const { return mPanel; }
    SimpleSlider* GetScrollBar() const { return mScrollBar; }
    // Null when nothing is inspected or the entity is gone.
    ZEF::Entity* GetInspectedEntity() const;
    bool WasChanged() const { return mChanged; }

    // The mouse position in the world, written by the debug UI before each update.
    SimpleVec2 mMouseWorld;
    // Cursor visibility while the inspector forces the cursor on; the game sets both.
    std::function<bool()> mIsCursorVisible;
    std::function<void(bool)> mSetCursorVisible;

    // [SECTION] Listener operations
    void OnSliderValueChanged(SimpleSlider* slider, float value) override;
    void OnSliderReleased(SimpleSlider* slider, float value) override;
    void OnConfigChanged() override;
    void OnConfigValueChanged(const std::string& name) override;
    void OnRemoveComponent(kuvo::IConfigBase* component) override;
    void OnAddComponent(const std::string& type_name) override;
    bool OnMouseDown(const zoru::MousePos& position, uint32_t bit) override;
    void OnKeyDown(int key, int keycode) override;
    void OnKeyUp(int /*key*/, int /*keycode*/) override {}

private:
    void Init();
    void ClosePanel();
    // Back to the visibility saved when the panel opened, or shown while the game's GUI is disabled.
    void RestoreCursor();
    void BuildInspector(ZEF::Entity* entity, float scroll);
    void AddScrollBar(float scroll);
    void ApplyRotation();
    // A slider of the inspector moved: the transform field it edits goes through the entity's setters,
    // and a component member it edits is told to the area readers.
    void ApplyEdit(const std::string& name);
    void ForEachListener(const std::function<void(IConfigSlidersListener*)>& call);
    // The wheel over the panel (or 50 pixels below it) moves its scroll bar; whether it did.
    bool ScrollPanel(const zoru::MousePos& position, float step);
    // Reads the platform's input and keys for UpdateViewers; the platform is not asked while nothing
    // is open and the keys are not live.
    void StepViewers(float dt);

    bool mChanged = false;
    ZEF::EventManager* mEvents = nullptr;
    ZEF::EntityManager* mEntities = nullptr;
    std::unique_ptr<as::Sprite> mRoot;
    DebugConfigSliders* mPanel = nullptr; // owned
    float mContentHeight = 0.0f;
    SimpleSlider* mScrollBar = nullptr; // owned by mRoot
    std::vector<IConfigSlidersListener*> mListeners;
    std::vector<IDebugOverlay*> mOverlays;
    uint32_t mInspectedId = 0;
    float mRotation = 0.0f;
    float mAppliedRotation = 0.0f;
    kuvo::math::CVector2<float> mEditedPosition; // the position and scale sliders' values
    kuvo::math::CVector2<float> mEditedScale;
    bool mCursorWasVisible = true;
    bool mRefreshPending = false;
    zoru::Keyboard* mKeyboard = nullptr; // the keyboard listened to
    std::unique_ptr<IDebugCaptureTool> mCaptureTool;
    int32_t mCaptureToolFrame = -1; // the platform frame of the tool's last step
    std::unique_ptr<SimpleProfilerViewer> mSimpleViewer;
    std::unique_ptr<ProfilerBars> mBars;
    std::unique_ptr<FrameProfilerViewer> mFrameViewer;
    OverlaySelection mSelection;
    OverlayInput mInput; // the last viewer step's, for the draw and a new scope table
};

// The lines of "profiler_addresses.txt" for the entity: "Transform 0x<address>", then one line per
// component, "<type> 0x<address>".
std::vector<std::string> InspectorAddressLines(ZEF::Entity* entity, ZEF::EntityManager* entities);
// Every registered component type name, from Z to A.
std::vector<std::string> InspectorComponentChoices();
