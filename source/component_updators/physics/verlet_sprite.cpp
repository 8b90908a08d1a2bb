/*
 * Turns the simulated points of a cloth into a small image shown as a sprite. DrawCloth clears the
 * pixel array, plots one opaque pixel per visible point, runs the neighbourhood passes over the
 * plotted box and sets alpha and position; Upload hands the array to the texture. Up to the
 * outline pass a value of 0 means an empty pixel, so the passes depend on their order. DrawCloth
 * and Upload share the array without a lock and must not overlap for one sprite.
 */
#include "component_updators/physics/verlet_sprite.h"

#include "component_updators/physics/verlet_step.h"
#include "components/physics/verlet_physics_component.h"
#include "gameplay_utils/sprites/sprite_layers.h"
#include "gameplay_utils/sprites/sprite_render_list.h"
#include "zoru/igraphics.h"
#include "zoru/iplatform.h"

#include <algorithm>

namespace {

constexpr int32_t W = kClothImageSize;
constexpr int32_t H = kClothImageSize;
constexpr int32_t kPixelCount = W * H;
constexpr uint32_t kOpaque = 0xFF000000u;

// Multiplies each byte by its tint factor and truncates: 255 with a factor of 0.5 gives 127.
// Factors must stay in 0..1, as a larger product is cut to its low eight bits instead of
// saturating.
uint32_t Tinted(uint32_t color, const kuvo::CColorFloat& tint)
{
    const float factors[4] = {tint.r, tint.g, tint.b, tint.a};
    uint32_t out = 0;
    for (int32_t channel = 0; channel < 4; ++channel) {
        const float value = static_cast<float>((color >> (8 * channel)) & 0xffu) / 255.0f;
        out |= (static_cast<uint32_t>(value * factors[channel] * 255.0f) & 0xffu) << (8 * channel);
    }
    return out;
}

zoru::IGraphics* Graphics()
{
    zoru::IPlatform* platform = zoru::IPlatform::Instance();
    return platform ? platform->GetGraphics() : nullptr;
}

} // namespace

VerletSprite::VerletSprite(float depth)
{
    if (zoru::IGraphics* graphics = Graphics()) {
        texture = graphics->CreateTexture(W, H, zoru::TEXTURE_FORMAT::RGBA);
    }
    texture_size = as::Vec2(static_cast<float>(W), static_cast<float>(H));
    mRenderList = GetSpriteLayers().render_list;
    if (mRenderList) {
        // The list is given a raw pointer to this sprite; the id is kept so that the destructor
        // can take the entry out.
        mRenderListId = mRenderList->Add(this, depth);
    }
}

VerletSprite::~VerletSprite()
{
    if (mRenderList) {
        mRenderList->Remove(mRenderListId);
    }
    zoru::ReleaseTextureOn(Graphics(), texture);
    texture = nullptr;
}

// Outline looks past the first and last rows, so an index outside the array reads as empty.
uint32_t VerletSprite::At(int32_t index) const
{
    return index >= 0 && index < static_cast<int32_t>(mPixels.size()) ? mPixels[index] : 0u;
}

void VerletSprite::DrawCloth(const VerletPhysicsComponent& cloth, float entity_x, float entity_y,
                             const kuvo::CColorFloat& tint)
{
    std::fill(mPixels.begin(), mPixels.begin() + kPixelCount, 0u);
    const uint32_t main = Tinted(cloth.cloth_color, tint);
    const uint32_t edge = Tinted(cloth.cloth_color_edge, tint);
    int32_t min_x = W;
    int32_t min_y = H;
    int32_t max_x = 0;
    int32_t max_y = 0;
    const int32_t n = std::clamp(cloth.num_points, 0, kVerletMaxPoints);
    for (int32_t i = 0; i < n; ++i) {
        // The cast truncates towards zero, so offsets of -0.5 and 0.5 both land in column 16. An
        // offset of 16 gives 32, and the point is dropped without widening the box.
        const int32_t px = static_cast<int32_t>(cloth.positions[i].x - entity_x) + W / 2;
        const int32_t py = static_cast<int32_t>(cloth.positions[i].y - entity_y) + H / 2;
        if (px < 0 || px >= W || py < 0 || py >= H) {
            continue;
        }
        // Stripes along the point order: six points of the main colour, four of the edge colour.
        uint32_t base = i % 10 >= 6 ? edge : main;
        if (cloth.colors[i] != 0) {
            const uint32_t stain = Tinted(cloth.colors[i], tint);
            // The stain's tinted alpha, doubled and capped at 1, is its weight over the cloth
            // colour: alpha 51 gives 102 / 255 = 0.4, and 128 or more covers it fully.
            const float f = std::min(2.0f * static_cast<float>(stain >> 24) / 255.0f, 1.0f);
            base = VerletBlendColors(stain, base, f, false);
        }
        min_x = std::min(min_x, px);
        min_y = std::min(min_y, py);
        max_x = std::max(max_x, px);
        max_y = std::max(max_y, py);
        mPixels[px + py * W] = base | kOpaque;
    }
    // FillGaps and CloseEdges read all four neighbours unchecked, so the box is kept off the image
    // border. With no point plotted it runs from 32 down to 0 and no pass loop starts.
    min_x = std::max(min_x, 1);
    min_y = std::max(min_y, 1);
    max_x = std::min(max_x, W - 1);
    max_y = std::min(max_y, H - 1);
    FillGaps(min_x, min_y, max_x, max_y);
    // The scan goes right and down, so a gap may need a pixel that was filled only after the gap
    // was visited; the second pass catches those.
    FillGaps(min_x, min_y, max_x, max_y);
    CloseEdges(min_x, min_y, max_x, max_y, main, edge);
    CloseEdges(min_x, min_y, max_x, max_y, main, edge);
    // Has to come last: its colours are non-zero, and FillGaps would take them for cloth.
    Outline(min_x, min_y, max_x, max_y);
    SetAlpha(std::clamp(tint.a, 0.0f, 1.0f));
    SetPosition(entity_x - static_cast<float>(W / 2), entity_y - static_cast<float>(H / 2));
}

void VerletSprite::FillGaps(int32_t min_x, int32_t min_y, int32_t max_x, int32_t max_y)
{
    for (int32_t y = min_y; y < max_y; ++y) {
        for (int32_t x = min_x; x < max_x; ++x) {
            const int32_t i = x + y * W;
            if (mPixels[i] != 0) {
                continue;
            }
            const uint32_t left = mPixels[i - 1];
            const uint32_t right = mPixels[i + 1];
            const uint32_t up = mPixels[i - W];
            const uint32_t down = mPixels[i + W];
            if (left != 0 && right != 0) {
                // Filled pixels all have alpha 255 here, so the larger value is decided by blue,
                // then green, then red.
                mPixels[i] = std::max(left, right);
            } else if (up != 0 && down != 0) {
                mPixels[i] = std::max(up, down);
            }
        }
    }
}

void VerletSprite::CloseEdges(int32_t min_x, int32_t min_y, int32_t max_x, int32_t max_y, uint32_t main,
                              uint32_t edge)
{
    for (int32_t y = min_y; y < max_y; ++y) {
        for (int32_t x = min_x; x < max_x; ++x) {
            const int32_t i = x + y * W;
            if (mPixels[i] != main) {
                continue;
            }
            const bool across = mPixels[i - 1] == edge && mPixels[i + 1] == edge;
            const bool along = mPixels[i - W] == edge && mPixels[i + W] == edge;
            if (across || along) {
                mPixels[i] = edge;
            }
        }
    }
}

// Empty pixels around the cloth take a neighbour's colour with alpha 0, so the texture filter blends
// the border towards the cloth's own colour instead of black.
void VerletSprite::Outline(int32_t min_x, int32_t min_y, int32_t max_x, int32_t max_y)
{
    const int32_t x0 = std::max(min_x - 1, 0);
    const int32_t x1 = std::min(max_x + 1, W - 1);
    const int32_t y0 = std::max(min_y - 1, 0);
    const int32_t y1 = std::min(max_y + 1, H - 1);
    for (int32_t y = y0; y <= y1; ++y) {
        for (int32_t x = x0; x <= x1; ++x) {
            const int32_t i = x + y * W;
            if (mPixels[i] != 0) {
                continue;
            }
            for (const int32_t neighbour : {i - 1, i + 1, i - W, i + W}) {
                const uint32_t color = At(neighbour);
                if (color != 0) {
                    mPixels[i] = color & 0x00FFFFFFu;
                    break;
                }
            }
        }
    }
}

void VerletSprite::Upload()
{
    zoru::IGraphics* graphics = Graphics();
    if (!graphics || !texture) {
        return;
    }
    // The call takes no size: 1024 pixels of four bytes have to match the texture made in the
    // constructor.
    graphics->SetTextureData(texture, reinterpret_cast<const std::uint8_t*>(mPixels.data()));
}
