#pragma once
// SpriteStains: the stains on one sprite's reference frame (colour and material per pixel), the
// colours last written to its texture page, and the sprite's UV map. Entity files keep the stains as
// letter text: every byte of a value, lowest first, as 'A' + high nibble then 'A' + low nibble.

#include "components/sprites/sprite_value_types.h"
#include "reflection/serializer.h"
#include "reflection/xml_member.h"
#include "utils/logger/logger.h"
#include "utils/safearray/array2d.h"
#include "utils/xml/xml_node.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

namespace zoru {
class ITexture;
}

struct SpriteStains
{
    kuvo::CArray2D<std::uint32_t> stain_colors;
    kuvo::CArray2D<std::uint32_t> page_colors;
    kuvo::CArray2D<std::uint16_t> stain_materials;
    zoru::ITexture* uv_map_texture = nullptr; // the texture cache's
    // Shared with the image cache, so that a reloaded file cannot take it away while it is read.
    std::shared_ptr<const kuvo::CArray2D<std::uint32_t>> uv_map_image;
};

namespace sprite_stains_impl {

// Larger reference frames are refused when read, so that a damaged file cannot ask for a huge buffer.
inline constexpr int kMaxFrameSide = 4096;

template <typename T> std::string ToLetters(const kuvo::CArray2D<T>& grid)
{
    std::string text;
    text.reserve(static_cast<std::size_t>(grid.GetWidth()) * grid.GetHeight() * sizeof(T) * 2);
    for (int y = 0; y < grid.GetHeight(); ++y) {
        for (int x = 0; x < grid.GetWidth(); ++x) {
            const T value = grid.Get(x, y);
            for (std::size_t byte = 0; byte < sizeof(T); ++byte) {
                const unsigned bits = (static_cast<unsigned>(value) >> (8 * byte)) & 0xffu;
                text += static_cast<char>('A' + (bits >> 4));
                text += static_cast<char>('A' + (bits & 0xfu));
            }
        }
    }
    return text;
}

// Fills the grid (already sized) from the letters; false, leaving the grid as it is, when the text
// does not hold exactly one value per cell or holds a letter outside 'A' to 'P'.
template <typename T> bool FromLetters(const std::string& text, kuvo::CArray2D<T>& grid)
{
    const std::size_t per_value = sizeof(T) * 2;
    const std::size_t cells = static_cast<std::size_t>(grid.GetWidth()) * grid.GetHeight();
    if (text.size() != cells * per_value) {
        return false;
    }
    for (char letter : text) {
        if (letter < 'A' || letter > 'P') {
            return false;
        }
    }
    for (std::size_t i = 0; i < cells; ++i) {
        std::uint32_t value = 0;
        for (std::size_t byte = 0; byte < sizeof(T); ++byte) {
            const std::size_t at = i * per_value + byte * 2;
            const auto bits = static_cast<std::uint32_t>((text[at] - 'A') << 4 | (text[at + 1] - 'A'));
            value |= bits << (8 * byte);
        }
        const int x = static_cast<int>(i % static_cast<std::size_t>(grid.GetWidth()));
        const int y = static_cast<int>(i / static_cast<std::size_t>(grid.GetWidth()));
        grid[x][y] = static_cast<T>(value);
    }
    return true;
}

inline std::string AttributeText(const kuvo::CXmlNode& node, const std::string& name)
{
    return node.HasAttribute(name) ? node.GetAttribute(name).ToString() : std::string();
}

inline void WriteStains(kuvo::CXmlArchive* archive, const SpriteStains* stains, const std::string& name)
{
    kuvo::CXmlNode* element = kuvo::CXmlNode::CreateNewNode();
    if (element == nullptr) {
        return;
    }
    element->SetName(name);
    const int w = stains ? stains->stain_colors.GetWidth() : 0;
    const int h = stains ? stains->stain_colors.GetHeight() : 0;
    element->AddAttribute("reference_frame_w", kuvo::CAnyValue(w));
    element->AddAttribute("reference_frame_h", kuvo::CAnyValue(h));
    element->AddAttribute("reference_frame_stains",
                          kuvo::CAnyValue(stains ? ToLetters(stains->stain_colors) : std::string()));
    element->AddAttribute("reference_frame_materials",
                          kuvo::CAnyValue(stains ? ToLetters(stains->stain_materials) : std::string()));
    archive->GetNode()->AddChild(element);
}

inline void ReadStains(const kuvo::CXmlNode& element, SpriteStains*& stains)
{
    int w = 0;
    int h = 0;
    kuvo::impl::ReadNumberText(AttributeText(element, "reference_frame_w"), w);
    kuvo::impl::ReadNumberText(AttributeText(element, "reference_frame_h"), h);
    if (w <= 0 || h <= 0) {
        return;
    }
    if (w > kMaxFrameSide || h > kMaxFrameSide) {
        logger_error << "Error! SpriteStains - reference frame " << w << "x" << h << " is too large\n";
        return;
    }
    kuvo::CArray2D<std::uint32_t> colors(w, h);
    kuvo::CArray2D<std::uint16_t> materials(w, h);
    if (!FromLetters(AttributeText(element, "reference_frame_stains"), colors) ||
        !FromLetters(AttributeText(element, "reference_frame_materials"), materials)) {
        logger_error << "Error! SpriteStains - stain letters don't match the reference frame " << w << "x"
                     << h << "\n";
        return;
    }
    if (stains == nullptr) {
        stains = new SpriteStains();
    }
    stains->stain_colors = std::move(colors);
    stains->stain_materials = std::move(materials);
    // No page colours yet: the stains system's next update sets the record up for its sprite (the UV
    // map, the page), keeping these stains when the sprite's frame has as many pixels.
    stains->page_colors = kuvo::CArray2D<std::uint32_t>();
}

} // namespace sprite_stains_impl

// SpriteStains*: a child m, always written, holding the sizes and the letter text of the stain colours
// and materials. Reading a child with both sizes above 0 creates the record when there is none (its
// owner deletes it) and fills it; anything else leaves the record as it is.
inline void XmlCustomSpriteStains(kuvo::CXmlArchive* archive, const VoidPtr& member, const std::string& name)
{
    auto* stains = kuvo::impl::MemberOf<SpriteStains*>(member);
    if (stains == nullptr) {
        return;
    }
    if (archive->IsWriting()) {
        sprite_stains_impl::WriteStains(archive, *stains, name);
        return;
    }
    if (archive->IsReading() && archive->HasChild(name)) {
        sprite_stains_impl::ReadStains(*archive->GetChild(name), *stains);
    }
}

// SpriteStains* in the binary stream: nothing is written, and loading gives the component a new, empty
// record in place of the one it held: the stains do not travel in the binary form. The stains system
// sets the new record up for its sprite at its next update.
inline void SerializeMember(ComponentSerializer& serializer, SpriteStains*& member)
{
    if (serializer.IsSaving()) {
        return;
    }
    delete member;
    member = new SpriteStains();
}
