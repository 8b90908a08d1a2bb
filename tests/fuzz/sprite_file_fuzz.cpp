// libFuzzer entry for sprite files (the XML that describes a sprite sheet: its rect animations, child
// sprites and hotspots; mods ship their own): the bytes are parsed as the file's text and read into a
// sprite record. Every rect animation kept must be playable, and every frame of it (the first 64) has a
// rectangle of the frame's size, child sprites included. Built and run by scripts/fuzz-sprites.sh, not by the
// normal build; `make test` replays its corpus.

#include "game_utils/actionscript/record_xml.h"
#include "game_utils/actionscript/sprite_data.h"
#include "utils/xml/xml_node.h"
#include "utils/xml/xml_parser.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <string>

namespace {

void Check(bool condition)
{
    if (!condition) {
        std::abort();
    }
}

void CheckSprite(const as::SpriteData& sprite)
{
    for (const as::RectAnimation& animation : sprite.rect_animations) {
        Check(animation.FindFault().empty());
        for (int n = 0; n < std::min(animation.frame_count, 64); ++n) {
            const RectI rect = animation.GetFrameRectInt(n);
            Check(rect.w <= animation.frame_width && rect.h <= animation.frame_height);
        }
    }
    for (const as::SpriteData* child : sprite.children) {
        Check(child != nullptr);
        CheckSprite(*child);
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string text(reinterpret_cast<const char*>(data), size);
    kuvo::CXmlParser parser;
    parser.ParseText(text, "sprite.xml");
    if (parser.root == nullptr) {
        return 0;
    }
    as::SpriteData sprite;
    as::ReadXmlNodeInto(parser.root, sprite);
    kuvo::CXmlNode::FreeNode(parser.root);
    CheckSprite(sprite);
    return 0;
}
