#pragma once
// VerletSprite: the picture of a cloth. Each frame the cloth's points are drawn one pixel each into a
// 32 x 32 image centred on the entity, the gaps between them are closed by a few neighbourhood passes,
// and the main thread copies the image into the sprite's texture. DrawCloth runs on a worker and
// touches only this sprite's image, alpha and position; Upload runs on the main thread.
//
// The sprite adds itself to the game world's sprite render list when made and leaves it when deleted.
// Without a graphics device it has no texture and Upload does nothing.

#include "game_utils/actionscript/sprite.h"
#include "utils/math/color.h"

#include <array>
#include <cstdint>

class SpriteRenderList;
class VerletPhysicsComponent;

inline constexpr int32_t kClothImageSize = 32; // pixels per side

class VerletSprite : public as::Sprite
{
public:
    explicit VerletSprite(float depth);
    ~VerletSprite() override;
    VerletSprite(const VerletSprite&) = delete;
    VerletSprite& operator=(const VerletSprite&) = delete;

    // Rasterises the cloth's points around the entity position with the tint (r, g, b, a in 0..1).
    void DrawCloth(const VerletPhysicsComponent& cloth, float entity_x, float entity_y,
                   const kuvo::CColorFloat& tint);
    // Copies the image into the texture (main thread).
    void Upload();

    uint32_t Pixel(int32_t x, int32_t y) const { return mPixels[x + y * kClothImageSize]; }

private:
    void FillGaps(int32_t min_x, int32_t min_y, int32_t max_x, int32_t max_y);
    void CloseEdges(int32_t min_x, int32_t min_y, int32_t max_x, int32_t max_y, uint32_t main, uint32_t edge);
    void Outline(int32_t min_x, int32_t min_y, int32_t max_x, int32_t max_y);
    uint32_t At(int32_t index) const;

    // Row-major, red in the lowest byte; one spare entry past the image.
    std::array<uint32_t, kClothImageSize * kClothImageSize + 1> mPixels{};
    SpriteRenderList* mRenderList = nullptr; // not owned
    int mRenderListId = -1;
};
