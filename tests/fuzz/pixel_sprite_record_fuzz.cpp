// libFuzzer target for a saved pixel sprite's record, read as a pixel-sprite component reads it from a
// binary entity (scripts/fuzz-pixel-sprite.sh builds and runs it; the normal build replays its corpus).
// Besides the sanitizers' checks, a sprite that comes back holds exactly the pixels its size names.

#include "physics/cell_bodies/pixel_sprite.h"
#include "reflection/serializer.h"

#include <cstdint>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    network_utils::CSerialLoader loader(std::string(reinterpret_cast<const char*>(data), size));
    ComponentSerializer serializer(&loader);
    PixelSprite* sprite = nullptr;
    SerializeMember(serializer, sprite);
    if (sprite && sprite->image_data) {
        const as::SpriteImage& image = *sprite->image_data;
        if (image.GetWidth() < 0 || image.GetHeight() < 0 ||
            4 * static_cast<int64_t>(image.GetWidth()) * image.GetHeight() > static_cast<int64_t>(size)) {
            __builtin_trap();
        }
    }
    delete sprite;
    return 0;
}
