// Renders a TrueType font at one pixel height into the game's bitmap-font files:
//   <out>.png  the glyphs, white with the coverage in alpha, so sprites can tint them
//   <out>.xml  the font description (root "FontData")
//   <out>.bin  the same in the binary form
// The characters are printable ASCII and the Latin-1 letters and signs (U+00A0 to U+00FF), stored
// under their code points (text sprites reach the latter through SetTextUTF8).
//
//   make_font <font.ttf> <pixel height> <output path without extension> [pixel]
//   make_font drawn <output path without extension>
//   make_font small <output path without extension>
//
// With "pixel" every glyph pixel is either fully covered or empty (coverage of half or more). "drawn"
// writes the game's own hand-drawn pixel glyph set (drawn_glyphs.cpp) instead of rendering a font: at the
// pixel font's small size a rendered outline loses strokes, and the pixel font is drawn unscaled or at
// whole multiples without smoothing. "small" writes the compact hand-drawn set of the game log
// (small_glyphs.cpp), whose line is 7 pixels high.

// The tool keeps its own (static) copies of the stb parts, so it needs nothing of the platform.
#define STB_TRUETYPE_IMPLEMENTATION
#define STB_RECT_PACK_IMPLEMENTATION
#define STB_IMAGE_WRITE_IMPLEMENTATION
#define STB_IMAGE_WRITE_STATIC
#define STBTT_STATIC
#define STBRP_STATIC
#include "drawn_glyphs.h"
#include "game_utils/actionscript/binary_stream.h"
#include "game_utils/actionscript/record_xml.h"
#include "game_utils/font/font.h"
#include "utils/string/path_string.h"
#include "utils/xml/xml_writer.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <stb/stb_image_write.h>
#include <stb/stb_rect_pack.h>
#include <stb/stb_truetype.h>
#include <string>
#include <vector>

namespace {

struct CharRange
{
    int first;
    int count;
};

constexpr CharRange kRanges[] = {{32, 95}, {160, 96}};
constexpr int kPadding = 1;

std::vector<unsigned char> ReadFile(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::vector<unsigned char>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

bool WriteFile(const std::string& path, const std::string& bytes)
{
    std::ofstream out(path, std::ios::binary);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    return static_cast<bool>(out.flush());
}

// Packs every range into the smallest square atlas (a power of two) that holds it.
bool Pack(const std::vector<unsigned char>& ttf, float pixel_height, int& size,
          std::vector<unsigned char>& alpha, std::vector<std::vector<stbtt_packedchar>>& packed)
{
    for (size = 64; size <= 4096; size *= 2) {
        alpha.assign(static_cast<std::size_t>(size) * static_cast<std::size_t>(size), 0);
        stbtt_pack_context context;
        if (stbtt_PackBegin(&context, alpha.data(), size, size, 0, kPadding, nullptr) == 0) {
            return false;
        }
        bool fits = true;
        packed.clear();
        for (const CharRange& range : kRanges) {
            packed.emplace_back(static_cast<std::size_t>(range.count));
            fits = fits && stbtt_PackFontRange(&context, ttf.data(), 0, pixel_height, range.first,
                                               range.count, packed.back().data()) != 0;
        }
        stbtt_PackEnd(&context);
        if (fits) {
            return true;
        }
    }
    return false;
}

// Writes the atlas (white, the coverage in alpha) and the font description in XML and binary form.
bool WriteFontFiles(CFont& font, const std::vector<unsigned char>& alpha, int size, const std::string& out)
{
    std::vector<unsigned char> rgba;
    rgba.reserve(alpha.size() * 4);
    for (unsigned char coverage : alpha) {
        rgba.insert(rgba.end(), {255, 255, 255, coverage});
    }
    int png_length = 0;
    unsigned char* png_bytes = stbi_write_png_to_mem(rgba.data(), size * 4, size, size, 4, &png_length);
    const std::string png = png_bytes != nullptr ? std::string(reinterpret_cast<char*>(png_bytes),
                                                               static_cast<std::size_t>(png_length))
                                                 : std::string();
    STBIW_FREE(png_bytes);

    kuvo::CXmlNode* root = as::XmlCreateNode(font, "FontData");
    std::string xml;
    kuvo::CXmlWriter().WriteNode(root, xml);
    kuvo::CXmlNode::FreeNode(root);

    as::BinaryStream binary;
    font.SerializeBinary(binary);

    if (png.empty() || !WriteFile(out + ".png", png) || !WriteFile(out + ".xml", xml) ||
        !WriteFile(out + ".bin", binary.GetBytes())) {
        std::fprintf(stderr, "make_font: could not write %s.png/.xml/.bin\n", out.c_str());
        return false;
    }
    std::printf("make_font: %zu glyphs, %d x %d image, line height %g\n", font.GetChars().size(), size, size,
                static_cast<double>(font.LineHeight));
    return true;
}

// Hand-drawn glyphs in cells of their width and the cell height, one pixel apart, row by row.
int WriteDrawnFont(const std::vector<DrawnGlyph>& glyphs, int cell_height, const std::string& out)
{
    constexpr int kSize = 128;
    std::vector<unsigned char> alpha(static_cast<std::size_t>(kSize * kSize), 0);
    CFont font;
    font.texture = out + ".png";
    font.LineHeight = static_cast<float>(cell_height);
    font.CharSpace = 0.0f;
    font.color_r = font.color_g = font.color_b = font.color_a = 1.0f;
    int x = 0;
    int y = 0;
    for (const DrawnGlyph& glyph : glyphs) {
        if (x + glyph.width > kSize) {
            x = 0;
            y += cell_height + 1;
        }
        if (y + cell_height > kSize) {
            std::fprintf(stderr, "make_font: the drawn glyphs do not fit a %d x %d image\n", kSize, kSize);
            return 1;
        }
        for (int r = 0; r < cell_height; ++r) {
            for (int c = 0; c < glyph.width; ++c) {
                if (glyph.rows[static_cast<std::size_t>(r)][static_cast<std::size_t>(c)] == '#') {
                    alpha[static_cast<std::size_t>((y + r) * kSize + x + c)] = 255;
                }
            }
        }
        auto* quad = new CharQuad();
        quad->id = glyph.code;
        quad->rect_x = static_cast<float>(x);
        quad->rect_y = static_cast<float>(y);
        quad->rect_w = static_cast<float>(glyph.width);
        quad->rect_h = static_cast<float>(cell_height);
        quad->width = static_cast<float>(glyph.width + 1);
        font.SetChar(quad->id, quad);
        x += glyph.width + 1;
    }
    font.WordSpace = font.GetCharQuad(' ')->width;
    return WriteFontFiles(font, alpha, kSize, out) ? 0 : 1;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc == 3 && std::string(argv[1]) == "drawn") {
        return WriteDrawnFont(DrawnGlyphs(), kDrawnCellHeight, argv[2]);
    }
    if (argc == 3 && std::string(argv[1]) == "small") {
        return WriteDrawnFont(SmallGlyphs(), kSmallCellHeight, argv[2]);
    }
    if (argc != 4 && !(argc == 5 && std::string(argv[4]) == "pixel")) {
        std::fprintf(stderr,
                     "usage: make_font <font.ttf> <pixel height> <output path without extension> [pixel]\n"
                     "       make_font drawn <output path without extension>\n"
                     "       make_font small <output path without extension>\n");
        return 2;
    }
    const bool pixel = argc == 5;
    const std::vector<unsigned char> ttf = ReadFile(argv[1]);
    const float pixel_height = std::strtof(argv[2], nullptr);
    const std::string out = argv[3];
    stbtt_fontinfo info;
    if (ttf.empty() || pixel_height <= 0.0f || stbtt_InitFont(&info, ttf.data(), 0) == 0) {
        std::fprintf(stderr, "make_font: cannot read a font from %s at height %s\n", argv[1], argv[2]);
        return 1;
    }
    int size = 0;
    std::vector<unsigned char> alpha;
    std::vector<std::vector<stbtt_packedchar>> packed;
    if (!Pack(ttf, pixel_height, size, alpha, packed)) {
        std::fprintf(stderr, "make_font: the glyphs do not fit a 4096 x 4096 image\n");
        return 1;
    }

    const float scale = stbtt_ScaleForPixelHeight(&info, pixel_height);
    int ascent = 0;
    int descent = 0;
    int line_gap = 0;
    stbtt_GetFontVMetrics(&info, &ascent, &descent, &line_gap);
    const float baseline = std::round(static_cast<float>(ascent) * scale);

    CFont font;
    font.texture = out + ".png";
    font.LineHeight = std::round(static_cast<float>(ascent - descent + line_gap) * scale);
    font.CharSpace = 0.0f;
    font.color_r = font.color_g = font.color_b = font.color_a = 1.0f;
    for (std::size_t r = 0; r < std::size(kRanges); ++r) {
        for (int i = 0; i < kRanges[r].count; ++i) {
            const stbtt_packedchar& glyph = packed[r][static_cast<std::size_t>(i)];
            auto* quad = new CharQuad();
            quad->id = kRanges[r].first + i;
            quad->rect_x = glyph.x0;
            quad->rect_y = glyph.y0;
            quad->rect_w = static_cast<float>(glyph.x1 - glyph.x0);
            quad->rect_h = static_cast<float>(glyph.y1 - glyph.y0);
            quad->offset_x = std::round(glyph.xoff);
            quad->offset_y = std::round(baseline + glyph.yoff);
            quad->width = std::round(glyph.xadvance);
            font.SetChar(quad->id, quad);
        }
    }
    font.WordSpace = font.GetCharQuad(' ')->width;

    if (pixel) {
        for (unsigned char& coverage : alpha) {
            coverage = coverage >= 128 ? 255 : 0;
        }
    }
    return WriteFontFiles(font, alpha, size, out) ? 0 : 1;
}
