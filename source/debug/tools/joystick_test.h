#pragma once
// TestJoystick ("-t TestJoystick"): a small application instead of the game for trying pixel sprites
// and the developer overlays. Ten crates of pixels turn slowly; the mouse pointer is an eraser: every
// frame the pixels within 5 pixels of it are removed, a crate falls apart and keeps the piece that holds
// its anchor pixel. Circles show the pointer, its 50-pixel test radius and the crates the radius
// touches (their rectangles outlined in red). A debug layer of its own is updated and drawn on top, its
// profiler viewers open on their keys (F12, F9, F10) as in the game's debug mode; nothing here starts a
// profiler frame or measures a scope, so the timeline and the scope table stay empty. Escape quits.

#include "zoru/iapplication.h"
#include "zoru/mouse.h"

#include <memory>
#include <vector>

namespace as {
class Sprite;
}
class DebugLayer;
class PixelSprite;

// The pixel of the sprite's image under a world point (its transform undone), or null when the
// point misses the image or the pixel is empty.
uint32_t* PixelSpritePixelAt(PixelSprite& sprite, float x, float y);
// Clears the pixels within 5 pixels of the point (the 81 whole offsets of that disc); whether any went.
bool ErasePixelSpriteDisc(PixelSprite& sprite, float x, float y);
// Turns the sprite by the angle (radians) about its position.
void TurnPixelSprite(PixelSprite& sprite, float angle);

class TestJoystick : public zoru::DefaultApplication
{
public:
    TestJoystick();
    ~TestJoystick() override;

    void Init() override;
    void Update(float dt) override;
    void Draw(zoru::IGraphics* graphics) override;

    void MouseMove(const zoru::MousePos& pos) override { mTestPoint = pos; }
    void MouseButtonDown(const zoru::MousePos& pos, int /*button*/) override { mTestPoint = pos; }
    void MouseButtonUp(const zoru::MousePos& pos, int /*button*/) override { mTestPoint = pos; }
    // Escape (scancode 41) ends the application; other keys do nothing.
    void OnKeyDown(int key, int keycode) override;

    DebugLayer* GetDebugLayer() const { return mDebugLayer.get(); }
    const std::vector<PixelSprite*>& GetSprites() const { return mSprites; }

private:
    void BuildScene();

    std::unique_ptr<DebugLayer> mDebugLayer;

    // The last mouse position reported; the top-left corner until the first.
    zoru::MousePos mTestPoint{0.0f, 0.0f};
    std::unique_ptr<as::Sprite> mRoot;
    std::vector<PixelSprite*> mSprites; // children of mRoot
};
