/*
 * Runs a small test scene in which ten crate sprites turn on the spot while a disc around the test
 * point erases their pixels. Init sets up the services, then the scene, then the debug layer. The
 * scene advances in Draw, not in Update: each frame draws the sprites, tests them against a
 * circle, then turns and erases them, so a change is first seen one frame later.
 */
#include "debug/tools/joystick_test.h"

#include "component_framework/thread_message_mailbox.h"
#include "components/path_finding/path_finding_records.h"
#include "debug/layer/debug_layer.h"
#include "debug/profiler/overlay_drawing.h"
#include "debug/sprite_hit_test.h"
#include "game_utils/actionscript/sprite.h"
#include "physics/cell_bodies/pixel_sprite.h"
#include "utils/jobs/job_queue.h"
#include "zoru/iplatform.h"

#include <cmath>

namespace {

constexpr const char* kJoystickTestImage = "data/entities/props/crate.png";
constexpr int kJoystickTestSprites = 10;
constexpr float kJoystickTestScale = 3.0f;
constexpr float kJoystickTestRadius = 50.0f;
constexpr float kJoystickTestTurn = 0.01f; // radians per frame
constexpr int kEraserRadius = 5;
constexpr int kEscapeKey = 41;

// A point of the world in the sprite's image pixels.
kuvo::math::CVector2<float> JoystickTestLocal(PixelSprite& sprite, float x, float y)
{
    const auto& r = sprite.xform.rotation;
    const float dx = x - sprite.xform.position.x;
    const float dy = y - sprite.xform.position.y;
    const float lx = (r.ex.x * dx + r.ex.y * dy) / sprite.xform.scale.x;
    const float ly = (r.ey.x * dx + r.ey.y * dy) / sprite.xform.scale.y;
    return {lx + sprite.centre_offset.x, ly + sprite.centre_offset.y};
}

} // namespace

// Returns a pointer into the image's own row-by-row buffer, or null without an image, outside its
// bounds or where the pixel is already 0.
uint32_t* PixelSpritePixelAt(PixelSprite& sprite, float x, float y)
{
    if (!sprite.image_data) {
        return nullptr;
    }
    const kuvo::math::CVector2<float> local = JoystickTestLocal(sprite, x, y);
    // floor rather than a bare cast, which rounds towards zero: -0.4 would become column 0 and
    // count as a hit just outside the image.
    const int ix = static_cast<int>(std::floor(local.x));
    const int iy = static_cast<int>(std::floor(local.y));
    as::SpriteImage& image = *sprite.image_data;
    if (ix < 0 || iy < 0 || ix >= image.GetWidth() || iy >= image.GetHeight()) {
        return nullptr;
    }
    uint32_t* pixel = image.GetData() + iy * image.GetWidth() + ix;
    return *pixel != 0 ? pixel : nullptr;
}

bool ErasePixelSpriteDisc(PixelSprite& sprite, float x, float y)
{
    bool erased = false;
    // The disc is stepped in world units, not image pixels. At the scene's scale of 3 a step is a
    // third of a pixel, so no pixel within the disc is missed; at a scale below 1 the steps would
    // leave gaps.
    for (int dy = -kEraserRadius; dy <= kEraserRadius; ++dy) {
        for (int dx = -kEraserRadius; dx <= kEraserRadius; ++dx) {
            // Offsets at exactly the radius belong to the disc: (3, 4) is kept, while the corner
            // (5, 5), about 7.07 away, is skipped.
            if (std::sqrt(static_cast<float>(dx * dx + dy * dy)) > static_cast<float>(kEraserRadius)) {
                continue;
            }
            if (uint32_t* pixel =
                    PixelSpritePixelAt(sprite, x + static_cast<float>(dx), y + static_cast<float>(dy))) {
                sprite.SetPixel(pixel, 0);
                erased = true;
            }
        }
    }
    return erased;
}

void TurnPixelSprite(PixelSprite& sprite, float angle)
{
    auto& r = sprite.xform.rotation;
    // The angle is read back from ex and both axes are rebuilt from it, so rounding errors don't
    // add up over many frames and the axes stay fit for JoystickTestLocal.
    const float turned = std::atan2(r.ex.y, r.ex.x) + angle;
    r.ex = {std::cos(turned), std::sin(turned)};
    r.ey = {-std::sin(turned), std::cos(turned)};
}

TestJoystick::TestJoystick() = default;
// Defined here, where DebugLayer and as::Sprite are complete types, as destroying a unique_ptr to
// them requires.
TestJoystick::~TestJoystick() = default;

void TestJoystick::Init()
{
    zoru::DefaultApplication::Init();
    // The same threading services as the game's start, so whatever posts a job or a path result
    // here finds them.
    ThreadMessageMailbox<PathFindingResultMessage>::Get();
    CreateJobQueues();
    BuildScene();
    mDebugLayer = std::make_unique<DebugLayer>();
    // No debug mode here: the profiler's viewers open on their keys at any time.
    mDebugLayer->mViewerKeysLive = [] { return true; };
}

void TestJoystick::BuildScene()
{
    mRoot = std::make_unique<as::Sprite>();
    // The list holds plain pointers to the sprites under the root, so it has to be emptied
    // together with the old root.
    mSprites.clear();
    for (int i = 0; i < kJoystickTestSprites; ++i) {
        // Two staggered rows across the screen.
        const float x = 110.0f + static_cast<float>(i % 5) * 200.0f + static_cast<float>(i / 5) * 60.0f;
        // The last term scatters the heights by 0 to 59: sprite 7 lands at x = 110 + 400 + 60 =
        // 570 and y = 200 + 300 + 19 = 519.
        const float y = 200.0f + static_cast<float>(i / 5) * 300.0f + static_cast<float>((i * 37) % 60);
        PixelSprite* sprite = CreatePixelSprite(kJoystickTestImage, 10, 10, x, y);
        sprite->SetScale(kJoystickTestScale, kJoystickTestScale);
        TurnPixelSprite(*sprite, static_cast<float>(i) * 0.6f);
        mRoot->AddChild(sprite);
        mSprites.push_back(sprite);
    }
}

void TestJoystick::OnKeyDown(int key, int /*keycode*/)
{
    if (key == kEscapeKey) {
        zoru::IPlatform::Instance()->Exit();
    }
}

void TestJoystick::Update(float dt)
{
    if (mDebugLayer) {
        mDebugLayer->Update(dt);
    }
}

void TestJoystick::Draw(zoru::IGraphics* graphics)
{
    as::DrawSprite(mRoot.get(), graphics, 0);
    DrawCircleOutline(graphics, mTestPoint.x, mTestPoint.y, kJoystickTestRadius, {0, 1, 0, 1});
    // The test outlines three sides of every tested sprite in red; a touched one gets a red ring.
    for (PixelSprite* sprite : mSprites) {
        if (DebugSpriteTouchesCircle(*sprite, mTestPoint, kJoystickTestRadius, graphics)) {
            DrawCircleOutline(graphics, sprite->xform.position.x, sprite->xform.position.y, 3.0f,
                              {1, 0, 0, 1});
        }
    }
    for (PixelSprite* sprite : mSprites) {
        // A fixed angle per drawn frame, independent of dt: a full turn takes about 628 frames.
        // Turning comes first, so the disc erases at the angle the next frame shows.
        TurnPixelSprite(*sprite, kJoystickTestTurn);
        if (ErasePixelSpriteDisc(*sprite, mTestPoint.x, mTestPoint.y)) {
            // Called only for a sprite that lost a pixel in this frame.
            sprite->UpdateEdits(graphics);
        }
    }
    DrawCircleOutline(graphics, mTestPoint.x, mTestPoint.y, 8.0f, {1, 1, 1, 1});
    if (mDebugLayer) {
        mDebugLayer->Draw(graphics);
    }
}
