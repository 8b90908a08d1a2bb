// libFuzzer entry for bitmap font files, which the game reads in two forms: the first byte picks the
// XML form ("FontData", even) or the big-endian binary form (odd), the rest is the file. The font read
// must answer every text: a width and one rectangle per byte, for the bytes of the file itself. Built
// and run by scripts/fuzz-fonts.sh, not by the normal build; `make test` replays its corpus.

#include "game_utils/actionscript/binary_stream.h"
#include "game_utils/actionscript/record_xml.h"
#include "game_utils/font/font.h"
#include "utils/xml/xml_node.h"
#include "utils/xml/xml_parser.h"

#include <cmath>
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

void ReadXml(CFont& font, const std::string& text)
{
    kuvo::CXmlParser parser;
    parser.ParseText(text, "font.xml");
    if (parser.root != nullptr) {
        as::ReadXmlNodeInto(parser.root, font);
        kuvo::CXmlNode::FreeNode(parser.root);
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size == 0) {
        return 0;
    }
    const std::string file(reinterpret_cast<const char*>(data) + 1, size - 1);
    CFont font;
    if (data[0] % 2 == 0) {
        ReadXml(font, file);
    } else {
        as::BinaryStream stream(file);
        font.SerializeBinary(stream);
    }
    const std::string text = file.substr(0, 256);
    Check(font.GetCharRects(text).size() == text.size());
    font.GetWidth(text);
    for (const auto& [code, quad] : font.GetChars()) {
        Check(quad != nullptr);
        Check(font.GetCharQuad(code) == quad);
    }
    return 0;
}
