#pragma once
// WangMapView: the world generator's wang-tile map ("temptemp/_biomes_all_wang2.png", written when the
// tunable DEBUG_WANG is on; one map pixel covers 10 × 10 world pixels) laid over the world while
// mDrawWangMap is on. The image is loaded when the view is first shown, at the camera's scale of that
// moment, and dropped when the setting goes off, so that it is read again the next time (a missing image
// is tried once per showing). Main thread.

#include "debug/debug_lines.h"

namespace zoru {
class ITexture;
}

inline constexpr const char* kWangMapImage = "temptemp/_biomes_all_wang2.png";

class WangMapView
{
public:
    WangMapView() = default;
    ~WangMapView();
    WangMapView(const WangMapView&) = delete;
    WangMapView& operator=(const WangMapView&) = delete;

    // camera_corner: the camera rectangle's top-left world corner; wang_offset: the generator's map offset;
    // screen_scale: internal pixels per world pixel. Draws nothing while the image cannot be read.
    void Draw(zoru::IGraphics* graphics, const DebugVec2& camera_corner, const DebugVec2& wang_offset,
              float screen_scale, float alpha);
    // Releases the image (GPU); the next Draw reads it again.
    void Unload();
    bool IsLoaded() const { return mTexture != nullptr; }
    // Where the map's top-left corner stands on the screen for the camera, at the view's scale.
    DebugVec2 MapOrigin(const DebugVec2& camera_corner, const DebugVec2& wang_offset) const;

private:
    zoru::ITexture* mTexture = nullptr;
    float mScale = 0.0f; // internal pixels per map pixel
    bool mTried = false;
};
