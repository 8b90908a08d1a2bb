#pragma once
// DebugUI: the developer front end of the running game. It owns the debug layer and hosts the tools that
// work while debug mode (mDebugEnabled) is on: I + click inspects the entity closest to the mouse (with
// Alt the entity itself, else its root), Ctrl + left paints the chosen material with the brush, Ctrl +
// right erases cells, Ctrl + Alt + left / right raises / lowers the fog-of-war byte under the mouse, the
// material panel chooses brush and material; and it keeps the queue of debug
// texts and markers that any code may add. The game calls Update every frame (paused or not) and Draw
// after the interface. Main thread only.
//
// With mBox2DMousePick on (debug mode not needed), the left button drags the rigid body under the mouse
// and Alt + left switches it between active and inactive.
//
// Painting is collected in an overlay of virtual-resolution pixels while the button is held and placed
// into the cell world on release: loose materials become cells, each solid material one rigid body. A
// placement the rigid-body world refuses (it is stepping) stays in the overlay and is tried again next
// frame, never dropped.

#include "debug/debug_lines.h"
#include "debug/layer/body_picker.h"
#include "debug/layer/debug_layer.h"
#include "debug/layer/debug_test_drivers.h"
#include "debug/layer/debug_text_entry.h"
#include "debug/layer/simple_widgets.h"
#include "debug/wang_map_view.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

class CellFactory;
namespace grid {
class GridWorld;
} // namespace grid
class CellRaytracer;
class ProceduralTerrain;

namespace zoru {
class IGraphics;
class ITexture;
} // namespace zoru

// What the debug UI needs of the running game; the game fills it.
struct DebugUIHost
{
    ZEF::EventManager* events = nullptr;
    ZEF::EntityManager* entities = nullptr;
    // Internal-resolution pixels to world pixels.
    std::function<DebugVec2(const DebugVec2&)> screen_to_world;
    // World pixels to internal-resolution pixels.
    std::function<DebugCamera()> camera;
    // Internal pixels per overlay (virtual-resolution) pixel.
    std::function<float()> display_scale;
    std::function<int32_t()> frame_number;
    std::function<bool()> is_cursor_visible;
    std::function<void(bool)> set_cursor_visible;
    // The running world's generator, or null.
    std::function<const ProceduralTerrain*()> terrain;
    // The world generator's wang-map offset, in world pixels (the origin when unset).
    std::function<DebugVec2()> wang_offset;
    // The cell raytracer whose debug lines the overlay draws (and empties), or null.
    std::function<CellRaytracer*()> raytracer;
    // The world's fog-of-war byte at a world position, or null where there is none (or no world).
    std::function<uint8_t*(const DebugVec2& world_position)> world_sim_byte;
    int32_t overlay_width = 427; // VIRTUAL_RESOLUTION_X × VIRTUAL_RESOLUTION_Y
    int32_t overlay_height = 242;
    // The unattended test drivers' needs; the debug UI adds the mouse, the screen's centre, the frame
    // number, the fog byte and the virtual width from the members above where they are unset.
    DebugDriverHost drivers;
};

// The paint overlay: one material id per virtual-resolution pixel of the screen, −1 where nothing is
// painted; element (x, y) at x + y × width.
struct DebugPaintOverlay
{
    int32_t width = 0;
    int32_t height = 0;
    std::vector<int32_t> cells;

    void Resize(int32_t w, int32_t h);
    void Clear();
    int32_t& At(int32_t x, int32_t y) { return cells[static_cast<size_t>(x + y * width)]; }
};

// Stamps the brush (w × h overlay pixels, truncated toward zero) at n points from last towards p (n =
// max(1, int(|p − last|)), one pixel apart); returns the number of writes inside the overlay.
int32_t PaintStroke(DebugPaintOverlay& overlay, const DebugVec2& last, const DebugVec2& p, float w, float h,
                    int32_t material);

class DebugUI : public SimpleUIListener, public GameMouseListener, public IConfigSlidersListener
{
public:
    explicit DebugUI(DebugUIHost host);
    ~DebugUI() override;
    DebugUI(const DebugUI&) = delete;
    DebugUI& operator=(const DebugUI&) = delete;

    void Update(float dt);
    void Draw(zoru::IGraphics* graphics);

    DebugLayer* GetDebugLayer() { return mLayer.get(); }
    DebugUIHost& GetHost() { return mHost; }
    DebugTestDrivers& GetTestDrivers() { return *mDrivers; }

    // [SECTION] Debug texts
    // Frames to live below 0: until the end of the run; 0: drawn once.
    void AddDebugText(const DebugVec2& position, const std::string& text, const kuvo::CColorFloat& color,
                      int32_t shape, int32_t frames_to_live, float size);
    // A box from `min` to `max` with the text at `min`.
    void AddDebugBox(const DebugVec2& min, const DebugVec2& max, const std::string& text,
                     const kuvo::CColorFloat& color, int32_t frames_to_live);
    void AddDebugEntry(const DebugTextEntry& entry);
    const std::vector<DebugTextEntry>& GetDebugTexts() const { return mDebugTexts; }
    // Draws the queue with the transform and removes the entries that expire at this frame.
    void DrawDebugTexts(zoru::IGraphics* graphics, const DebugCamera& transform, int32_t frame, float width,
                        float height);

    // [SECTION] Material panel and painting
    void ToggleMaterialPanel();
    bool IsMaterialPanelOpen() const;
    const std::string& GetPaintMaterial() const { return mPaintMaterial; }
    float GetBrushWidth() const { return mBrushWidth; }
    DebugPaintOverlay& GetPaintOverlay() { return mOverlay; }
    int32_t GetPaintedCount() const { return mPaintedCount; }
    bool IsMouseHeld() const { return mMouseHeld; }

    // [SECTION] Listener operations
    void OnButtonClicked(as::Sprite* widget, const std::string& name) override;
    void OnSliderValueChanged(SimpleSlider* slider, float value) override;
    bool OnMouseMove(const zoru::MousePos& position) override;
    bool OnMouseDown(const zoru::MousePos& position, uint32_t bit) override;
    bool OnMouseUp(const zoru::MousePos& position, uint32_t bit) override;

private:
    void SyncPauseSimulation();
    void PressPicker(const zoru::MousePos& position, uint32_t bit);
    void StepPainting();
    void PaintStep(const DebugVec2& window_position);
    void EraseStep(const DebugVec2& world_position);
    // Clears the pixels of the pixel sprites under the brush at p and brings the sprites up to date.
    void ErasePixelSprites(const DebugVec2& p);
    // Adds 30 (raise) or takes 30 from the fog-of-war byte under the mouse, within 0 to 255.
    void EditWorldSim(const DebugVec2& world_position, bool raise);
    void ApplyOverlay();
    // The edge pass over the painted cells that hold the paint material (the world's own edge rules).
    void DecoratePaintedEdges(grid::GridWorld& world, const CellFactory& cells,
                              const std::vector<std::pair<int32_t, int32_t>>& painted);
    void RefreshMaterialFilters();
    void DrawPaintOverlay(zoru::IGraphics* graphics);
    void DrawMaterialPanel(zoru::IGraphics* graphics);
    void DrawInspectedMarker(zoru::IGraphics* graphics);
    void DrawRaytracerLines(zoru::IGraphics* graphics);
    void DrawInspectedNames(zoru::IGraphics* graphics);
    void DrawWangMap(zoru::IGraphics* graphics, const DebugCamera& camera);
    DebugVec2 ToWorld(const DebugVec2& screen) const;
    // The drivers' host: the host's own, completed from the debug UI.
    DebugDriverHost DriverHost();
    DebugCamera Camera() const;
    int32_t Frame() const;
    // The debug texts' clock: the platform's frame number, which runs on while the game is paused.
    static int32_t TextFrame();

    DebugUIHost mHost;
    std::vector<DebugTextEntry> mDebugTexts;
    bool mMouseHeld = false;
    DebugVec2 mMousePosition;
    std::string mPaintMaterial = "sand_static";
    float mBrushWidth = 5.0f;
    float mBrushHeight = 5.0f;
    DebugVec2 mLastPaint;
    bool mPaintStarted = false;
    DebugVec2 mLastErase;
    bool mEraseStarted = false;
    DebugPaintOverlay mOverlay;
    int32_t mPaintedCount = 0;
    bool mApplyPending = false;
    zoru::ITexture* mOverlayTexture = nullptr;
    std::vector<uint8_t> mOverlayPixels;
    DebugBodyPicker mPicker;
    WangMapView mWangMap;
    std::unique_ptr<DebugLayer> mLayer;
    std::unique_ptr<DebugTestDrivers> mDrivers;
};
