#include "as_test_support.h"
#include "game_utils/actionscript/sprite_loader.h"
#include "game_utils/font/font.h"
#include "game_utils/font/font_align.h"
#include "game_utils/font/text_sprite.h"
#include "game_utils/font/utf8.h"
#include "utils/xml/xml_writer.h"

#include <gtest/gtest.h>
#include <memory>

namespace {

using as_test::TestPlatform;

// The one width argument sets both the rectangle on the texture and the pen advance, so tests that
// need the two to differ read their glyphs from XML instead. The tests pass the result straight to
// SetChar and do not delete it afterwards.
CharQuad* Quad(float rect_x, float width, float offset_y = 0.0f)
{
    auto* quad = new CharQuad();
    quad->rect_x = rect_x;
    quad->rect_w = width;
    quad->rect_h = 12.0f;
    quad->width = width;
    quad->offset_y = offset_y;
    return quad;
}

// Every glyph (the space included) 10 wide, CharSpace 0.
void FillMonospace(CFont& font)
{
    // Codes 32 to 126 give 95 glyphs, and each stores its own code as rect_x. A test can therefore
    // tell which glyph it got: 'A' comes back with rect_x 65.
    for (int code = 32; code < 127; ++code) {
        font.SetChar(code, Quad(static_cast<float>(code), 10.0f));
    }
    font.LineHeight = 14.0f;
}

// Reads into the font passed in, so a test can check what reading replaces and what it leaves, or
// into a new one when none is given. The node tree is freed before the return, so the font must
// not keep pointers into it.
std::unique_ptr<CFont> ReadFont(const std::string& text, std::unique_ptr<CFont> font = nullptr)
{
    if (!font) {
        font = std::make_unique<CFont>();
    }
    kuvo::CXmlParser parser;
    parser.ParseText(text, "test");
    as::ReadXmlNodeInto(parser.root, *font);
    kuvo::CXmlNode::FreeNode(parser.root);
    return font;
}

TEST(FontGlyphs, MissingGlyphsFallBackToQuestionMarkExceptLineBreaks)
{
    CFont font;
    font.CharSpace = 1.0f;
    font.SetChar('a', Quad(0.0f, 5.0f));
    // With no '?' in the font yet there is nothing to fall back on, so the lookup gives null and
    // callers have to be ready for it.
    EXPECT_EQ(font.GetCharQuad('b'), nullptr);
    font.SetChar('?', Quad(20.0f, 7.0f));
    EXPECT_EQ(font.GetCharQuad('b')->rect_x, 20.0f);
    EXPECT_EQ(font.GetCharQuad('\n'), nullptr);
    EXPECT_EQ(font.GetCharQuad('\r'), nullptr);
    // 'a' takes 5 and 'b' borrows the 7 of '?', each with 1 of CharSpace behind it, which makes 6
    // + 8. The line break adds neither a width nor a space.
    EXPECT_FLOAT_EQ(font.GetWidth("ab\n"), 6.0f + 8.0f);
    EXPECT_EQ(font.GetCharRect('\n').w, 0.0f);
    // Bytes above 127 are negative codes.
    font.SetChar(-61, Quad(40.0f, 3.0f));
    // The byte 0xC3 is 195, and as a signed char 195 - 256 = -61, the code the glyph was stored
    // under.
    EXPECT_EQ(font.GetCharRects("\xC3")[0].x, 40.0f);
}

TEST(FontGlyphs, TopOffsetRisesWithGlyphsAboveTheLine)
{
    CFont font;
    font.SetChar('a', Quad(0.0f, 5.0f, -12.0f));
    EXPECT_EQ(font.GetTopOffset(), 12.0f);
    // An offset_y of 3 puts this glyph below the top of the line, so the 12 that the first glyph's
    // -12 gave must not shrink.
    font.SetChar('b', Quad(0.0f, 5.0f, 3.0f));
    EXPECT_EQ(font.GetTopOffset(), 12.0f);
    font.Clear();
    EXPECT_EQ(font.GetTopOffset(), 12.0f); // stays, as the colour does
}

// Reading into a used font drops its old glyphs but leaves the colour alone where the XML has no
// colour attributes. Within one file, a repeated id does not start a new glyph: a Char changes
// just the rectangle of the one already there.
TEST(FontFile, XmlReadingReplacesCharactersAndMergesLegacyOnes)
{
    auto font = std::make_unique<CFont>();
    font->SetChar('z', Quad(0.0f, 5.0f));
    font->color_r = 0.25f;
    font =
        ReadFont("<FontData><Texture>data/font.png</Texture><LineHeight>14</LineHeight>"
                 "<CharSpace>1.5</CharSpace>"
                 "<Char id=\"65\" rect_x=\"1\" rect_w=\"7\"/>"
                 "<Char id=\"65\" rect_x=\"2\" rect_w=\"6\"/>"
                 "<QuadChar id=\"66\" rect_x=\"3\" rect_w=\"5\" offset_x=\"1\" offset_y=\"-2\" width=\"9\"/>"
                 "<Char id=\"66\" rect_x=\"4\" rect_w=\"4\"/>"
                 "</FontData>",
                 std::move(font));
    EXPECT_EQ(font->texture, "data/font.png");
    EXPECT_EQ(font->LineHeight, 14.0f);
    EXPECT_EQ(font->CharSpace, 1.5f);
    EXPECT_EQ(font->color_r, 0.25f);
    EXPECT_EQ(font->GetChars().count('z'), 0u);
    const CharQuad* a = font->GetCharQuad('A');
    EXPECT_EQ(a->rect_x, 2.0f);
    EXPECT_EQ(a->rect_w, 6.0f);
    EXPECT_EQ(a->width, 7.0f); // the first Char made it; the second changed only the rectangle
    EXPECT_EQ(a->offset_x, 0.0f);
    // The QuadChar came first here, so the later Char moves the rectangle to 4 while the width of
    // 9 and the offset of -2 survive, though Char on its own would have taken the width from
    // rect_w.
    const CharQuad* b = font->GetCharQuad('B');
    EXPECT_EQ(b->rect_x, 4.0f);
    EXPECT_EQ(b->width, 9.0f);
    EXPECT_EQ(b->offset_y, -2.0f);
}

TEST(FontFile, WritingGivesQuadCharsInCodeOrderAndReadsBack)
{
    const auto font = ReadFont("<FontData color_r=\"1\" color_a=\"0.5\"><Texture>t.png</Texture>"
                               "<Char id=\"66\" rect_x=\"4\" rect_w=\"4\"/><Char id=\"65\" rect_x=\"2\"/>"
                               "</FontData>");
    kuvo::CXmlNode* node = as::XmlCreateNode(*font, "FontData");
    // Four elements stand ahead of the glyphs, Texture first, so the two glyphs are children 4 and
    // 5. The input listed 66 before 65; the output is sorted by code.
    ASSERT_EQ(node->GetChildCount(), 6);
    EXPECT_EQ(node->GetChild(0)->GetName(), "Texture");
    EXPECT_EQ(node->GetChild(0)->GetContent(), "t.png");
    EXPECT_EQ(node->GetChild(4)->GetName(), "QuadChar");
    EXPECT_EQ(kuvo::AnyCast<int>(node->GetChild(4)->GetAttribute("id")), 65);
    EXPECT_EQ(kuvo::AnyCast<int>(node->GetChild(5)->GetAttribute("id")), 66);
    std::string text;
    // The text is a full copy of the tree, so the node can be freed before it is read back.
    kuvo::CXmlWriter().WriteNode(node, text);
    kuvo::CXmlNode::FreeNode(node);
    const auto copy = ReadFont(text);
    EXPECT_EQ(copy->texture, "t.png");
    EXPECT_EQ(copy->color_a, 0.5f);
    EXPECT_EQ(copy->GetCharQuad('B')->rect_w, 4.0f);
    EXPECT_EQ(copy->GetChars().size(), 2u);
}

// SerializeBinary works in both directions: a stream made without bytes collects what is written,
// and one made from bytes fills the font. Colour is not part of this form, so the writer's color_g
// of 1 does not arrive and the reader's color_r of 0.75 stays.
TEST(FontFile, BinaryFormRoundTripsAndKeepsTheReadersColour)
{
    CFont font;
    FillMonospace(font);
    font.texture = "data/fonts/x.png";
    font.CharSpace = 2.0f;
    font.color_g = 1.0f;
    as::BinaryStream saver;
    font.SerializeBinary(saver);
    // The stream opens with the number 1, high byte first. The length 4 has to be given, because a
    // string built from the bare literal would end at its first zero byte.
    EXPECT_EQ(saver.GetBytes().substr(0, 4), std::string("\0\0\0\1", 4));

    CFont copy;
    copy.color_r = 0.75f;
    copy.SetChar('~', Quad(0.0f, 1.0f));
    as::BinaryStream loader(saver.GetBytes());
    copy.SerializeBinary(loader);
    EXPECT_FALSE(loader.HasFailed());
    EXPECT_EQ(copy.texture, "data/fonts/x.png");
    EXPECT_EQ(copy.LineHeight, 14.0f);
    EXPECT_EQ(copy.CharSpace, 2.0f);
    EXPECT_EQ(copy.GetChars().size(), font.GetChars().size());
    EXPECT_EQ(copy.GetCharQuad('A')->rect_x, 65.0f);
    EXPECT_EQ(copy.color_r, 0.75f);
    EXPECT_EQ(copy.color_g, 0.0f);
}

// Damages a good stream in three ways, and each time the failure has to show on the stream, since
// SerializeBinary is called here without using any result. The edits overwrite bytes in place, so
// they depend on the field order of the format and must move with it.
TEST(FontFile, ShortOrAbsurdBinaryDataIsRefused)
{
    CFont font;
    FillMonospace(font);
    as::BinaryStream saver;
    font.SerializeBinary(saver);
    std::string bytes = saver.GetBytes();

    CFont cut;
    as::BinaryStream short_loader(bytes.substr(0, bytes.size() - 3));
    cut.SerializeBinary(short_loader);
    EXPECT_TRUE(short_loader.HasFailed());

    // The count field follows the version, the texture (empty: length only) and three floats.
    std::string absurd = bytes;
    // The offset is 4 + 4 + 12 = 20, and the bytes written there read as 2147483647 glyphs, far
    // more than the data behind them could hold. The font must end up without glyphs.
    absurd.replace(4 + 4 + 12, 4, std::string("\x7F\xFF\xFF\xFF", 4));
    CFont big;
    as::BinaryStream absurd_loader(absurd);
    big.SerializeBinary(absurd_loader);
    EXPECT_TRUE(absurd_loader.HasFailed());
    EXPECT_TRUE(big.GetChars().empty());

    std::string long_name = bytes;
    // The texture length sits right behind the four version bytes, and 0xFFFFFFF0 read as a signed
    // number is -16.
    long_name.replace(4, 4, std::string("\xFF\xFF\xFF\xF0", 4)); // a negative string length
    CFont named;
    as::BinaryStream name_loader(long_name);
    named.SerializeBinary(name_loader);
    EXPECT_TRUE(name_loader.HasFailed());
}

TEST(FontUtf8, DecodesSequencesAndNeverReadsPastTheText)
{
    struct Case
    {
        std::string text;
        // Still filled in when error is set: the surrogate case reports 0xD800 and the cut one
        // 0x2080, so a caller has to look at error before trusting the value.
        int code_point;
        // Can lie past the end of the text: two bytes of a three-byte sequence give 3. A loop over
        // a text must therefore compare it with < and not with !=.
        std::size_t next;
        bool error;
    };
    // The euro case shows the arithmetic: 0xE2 gives 0x2000, 0x82 gives 0x80 and 0xAC gives 0x2C,
    // together 0x20AC. Without the last byte the sum stops at 0x2080.
    const Case cases[] = {
        {"A", 'A', 1, false},
        {"\xC3\xA9", 0xE9, 2, false},
        {"\xE2\x82\xAC", 0x20AC, 3, false},
        {"\xF0\x9F\x98\x80", 0x1F600, 4, false},
        {"\x80", 0, 1, true},          // a continuation byte starts nothing
        {"\xE2\x82", 0x2080, 3, true}, // cut short: the missing byte reads as 0
        {"\xED\xA0\x80", 0xD800, 3, true},
    };
    for (const Case& c : cases) {
        // A view without a terminator: reading one byte past it would be caught by the sanitizer.
        const auto buffer = std::make_unique<char[]>(c.text.size());
        std::copy(c.text.begin(), c.text.end(), buffer.get());
        const Utf8Decoded decoded = DecodeUTF8(std::string_view(buffer.get(), c.text.size()), 0);
        EXPECT_EQ(decoded.code_point, c.code_point) << c.text;
        EXPECT_EQ(decoded.next, c.next) << c.text;
        EXPECT_EQ(decoded.error, c.error) << c.text;
    }
}

class TextSpriteLayout : public ::testing::Test
{
protected:
    void SetUp() override
    {
        FillMonospace(font);
        sprite.SetFont(&font);
    }
    // Declared before the sprite because the sprite holds its address: members are destroyed in
    // reverse order, so the font outlives its user.
    CFont font;
    as::TextSprite sprite;
};

TEST_F(TextSpriteLayout, BoxBreaksLinesBeforeTheWordThatReachesTheEdge)
{
    sprite.SetAlign(0);
    sprite.SetTextBox(0.0f, 0.0f, 100.0f, 100.0f);
    sprite.SetText("abcd efgh ijkl");
    const auto& dest = sprite.GetDestRects();
    // Spaces get a rectangle too, so an index into the rectangles is an index into the text.
    ASSERT_EQ(dest.size(), 14u);
    // The first word fills 0 to 40 and its space 40 to 50, so the second word starts at 50. The
    // third would start at 100, right on the edge, and goes to the next line at y 14.
    EXPECT_EQ(dest[5].x, 50.0f);
    EXPECT_EQ(dest[5].y, 0.0f);
    EXPECT_EQ(dest[9].x, 90.0f); // the space after the second word stays on the first line
    EXPECT_EQ(dest[10].x, 0.0f);
    EXPECT_EQ(dest[10].y, 14.0f);
    EXPECT_EQ(sprite.GetTextureSize().x, 100.0f);
}

TEST_F(TextSpriteLayout, CentreTakesOffOneSpaceAndWideWordsAreCut)
{
    sprite.SetAlign(2);
    sprite.SetTextBox(0.0f, 0.0f, 100.0f, 100.0f);
    sprite.SetText("abcd");
    // The line counts as 40 minus one space of 10, so it starts at (100 - 30) / 2 = 35 and not at
    // 30.
    EXPECT_EQ(sprite.GetDestRects()[0].x, 35.0f);

    sprite.SetAlign(0);
    sprite.SetTextBox(0.0f, 0.0f, 25.0f, 100.0f);
    sprite.SetText("abcdef");
    const auto& dest = sprite.GetDestRects();
    EXPECT_EQ(dest[2].w, 5.0f); // crosses the edge: cut
    // The third glyph runs from 20 to 30 in a box of 25. Its source is shortened by the same 5 as
    // its destination, so the glyph is clipped instead of squeezed.
    EXPECT_EQ(sprite.GetSourceRects()[2].w, 5.0f);
    EXPECT_EQ(dest[3].w, -1.0f); // the pen lies outside the box
}

TEST_F(TextSpriteLayout, NewlineAndAlignmentRemoval)
{
    sprite.SetAlign(0);
    sprite.SetTextBox(0.0f, 0.0f, 100.0f, 100.0f);
    sprite.SetText("ab\ncd");
    const auto& dest = sprite.GetDestRects();
    // In a box the line break keeps a slot, marked by the width -1 and already standing at the
    // start of the new line, so the rectangles still match the text one to one.
    EXPECT_EQ(dest[2].w, -1.0f);
    EXPECT_EQ(dest[2].x, 0.0f);
    EXPECT_EQ(dest[3].y, 14.0f);

    sprite.SetAlign(7); // no alignment: one line, '\n' takes no room
    // Five characters now give four rectangles, because the line break has none. From there on the
    // indices are one behind the text: slot 2 is 'c', at 20. SetAlign did this layout by itself,
    // with no new SetText.
    ASSERT_EQ(sprite.GetDestRects().size(), 4u);
    EXPECT_EQ(sprite.GetDestRects()[2].x, 20.0f);
    EXPECT_EQ(sprite.GetTextureSize().x, 40.0f);
}

// Text given before a font is dropped and not kept for later, so SetFont has to come first.
TEST_F(TextSpriteLayout, SetTextIsIgnoredWithoutFontOrChange)
{
    as::TextSprite bare;
    bare.SetText("hello");
    EXPECT_EQ(bare.GetText(), "");
    sprite.SetText("hi");
    // Emptied by hand to make a second layout visible: if the same text were laid out again, two
    // rectangles would be back.
    sprite.source_rects.clear();
    sprite.SetText("hi");
    EXPECT_TRUE(sprite.GetSourceRects().empty()); // not laid out again
}

TEST_F(TextSpriteLayout, Utf8TextGivesOneGlyphPerCodePoint)
{
    font.SetChar(0xE9, Quad(200.0f, 10.0f));
    // Four bytes make three code points, the last from a lead byte with nothing after it. The 't'
    // is no hex digit, so it ends the escape before it; a letter from a to f there would be read
    // as part of the escape.
    sprite.SetTextUTF8("\xC3\xA9t\xC3");
    ASSERT_EQ(sprite.code_points.size(), 3u);
    EXPECT_EQ(sprite.code_points[0], 0xE9);
    EXPECT_EQ(sprite.GetSourceRects()[0].x, 200.0f);

    sprite.SetAlign(0);
    // Setting the box lays the text out again, and this must work on the code points too: going by
    // bytes would give four rectangles.
    sprite.SetTextBox(0.0f, 0.0f, 100.0f, 50.0f);
    EXPECT_EQ(sprite.GetDestRects().size(), 3u);
    EXPECT_EQ(sprite.GetDestRects()[1].x, 10.0f);
}

TEST_F(TextSpriteLayout, BoundsAndDrawing)
{
    TestPlatform platform;
    const auto texture = as_test::GiveTexture(sprite, 256, 16);
    sprite.SetText("ab");
    sprite.SetScale(2.0f, 1.0f);
    const RectF bounds = sprite.GetTextBounds();
    EXPECT_EQ(bounds.w, 40.0f); // max x, scaled
    EXPECT_EQ(bounds.h, 12.0f);
    sprite.SetPosition(5.0f, 0.0f);
    as::DrawSprite(&sprite, &platform.graphics, 0);
    ASSERT_EQ(platform.graphics.quads.size(), 2u);
    // The second glyph starts at 5 + 10 * 2 = 25, so the scale applies to the offset in the text
    // and not to the position. Drawing must leave the sprite's own position as it was.
    EXPECT_FLOAT_EQ(platform.graphics.quads[1].vertices[0].x, 25.0f);
    EXPECT_EQ(sprite.GetX(), 5.0f);

    platform.graphics.quads.clear();
    // A negative horizontal scale draws nothing at all, where one might expect mirrored text.
    sprite.SetScale(-1.0f, 1.0f);
    as::DrawSprite(&sprite, &platform.graphics, 0);
    EXPECT_TRUE(platform.graphics.quads.empty());
}

// The tests on this fixture use file names of their own, so a font cached by one cannot answer for
// another.
class FontLoading : public ::testing::Test
{
protected:
    TestPlatform platform;
};

TEST_F(FontLoading, TextSpriteTakesTheCachedFontAndItsClampedColour)
{
    platform.WriteFile("data/fonts/load_a.xml", "<FontData color_r=\"0.5\" color_a=\"1.5\">"
                                                "<QuadChar id=\"65\" rect_w=\"4\" width=\"5\"/></FontData>");
    std::unique_ptr<as::TextSprite> first(as::LoadTextSprite("data/fonts/load_a.xml"));
    std::unique_ptr<as::TextSprite> second(as::LoadTextSprite("data/fonts/load_a.xml"));
    // Both sprites point at the one cached font, so a sprite must not delete the font it uses.
    EXPECT_EQ(first->GetFont(), second->GetFont());
    EXPECT_EQ(first->color, (std::vector<float>{0.5f, 0.0f, 0.0f, 1.0f}));
    EXPECT_EQ(first->GetFilename(), "data/fonts/load_a.xml");
    first->SetText("A");
    // The size comes from the rectangle, 4 wide, and not from the advance of 5.
    EXPECT_EQ(first->GetTextureSize().x, 4.0f);
}

TEST_F(FontLoading, BinaryFontsByExtensionInAnyCase)
{
    CFont font;
    font.SetChar('A', Quad(1.0f, 6.0f));
    font.LineHeight = 9.0f;
    as::BinaryStream saver;
    font.SerializeBinary(saver);
    platform.WriteFile("data/fonts/load_b.BIN", saver.GetBytes());
    platform.WriteFile("data/fonts/load_c.fnt", saver.GetBytes());
    const CFont* binary = as::GetFont("data/fonts/load_b.BIN");
    EXPECT_EQ(binary->LineHeight, 9.0f);
    EXPECT_EQ(binary->GetChars().size(), 1u);
    // The same bytes under another extension are not taken as binary, and the result is a font
    // without glyphs, not a null pointer.
    EXPECT_TRUE(as::GetFont("data/fonts/load_c.fnt")->GetChars().empty());
}

TEST_F(FontLoading, AReleasedFontIsReadAfreshAndUnknownNamesAreIgnored)
{
    platform.WriteFile("data/fonts/load_d.xml", "<FontData><LineHeight>7</LineHeight></FontData>");
    EXPECT_EQ(as::GetFont("data/fonts/load_d.xml")->LineHeight, 7.0f);
    platform.WriteFile("data/fonts/load_d.xml", "<FontData><LineHeight>9</LineHeight></FontData>");
    EXPECT_EQ(as::GetFont("data/fonts/load_d.xml")->LineHeight, 7.0f) << "cached";
    as::ReleaseFont("data/fonts/load_d.xml");
    // Releasing a name that was never loaded must pass without effect.
    as::ReleaseFont("data/fonts/never_loaded.bin");
    EXPECT_EQ(as::GetFont("data/fonts/load_d.xml")->LineHeight, 9.0f);
}

// The two file forms of one font name the same image: releasing one form must leave the image to the
// other, whose text still draws from it; the last one to go takes it.
TEST_F(FontLoading, ATextureSharedByTwoCachedFontsGoesOnlyWithTheLast)
{
    const std::string image = "data/fonts/shared_e.png";
    platform.graphics.texture_sizes[image] = {16, 16};
    platform.WriteFile(image, "image");
    CFont font;
    font.texture = image;
    as::BinaryStream saver;
    // One saved stream goes out under two names, which gives two cache entries naming the same
    // image.
    font.SerializeBinary(saver);
    platform.WriteFile("data/fonts/shared_e.bin", saver.GetBytes());
    platform.WriteFile("data/fonts/shared_f.bin", saver.GetBytes());
    ASSERT_EQ(as::GetFont("data/fonts/shared_e.bin")->texture, image);
    ASSERT_EQ(as::GetFont("data/fonts/shared_f.bin")->texture, image);
    ASSERT_NE(zoru::FindImageTexture(image), nullptr);
    ASSERT_EQ(platform.graphics.loads, 1);

    as::ReleaseFont("data/fonts/shared_e.bin");
    ASSERT_NE(zoru::FindImageTexture(image), nullptr);
    EXPECT_EQ(platform.graphics.loads, 1) << "the other font keeps the image it draws from";

    as::ReleaseFont("data/fonts/shared_f.bin");
    // The lookup itself loads an image that is absent, so it succeeds either way. Only the load
    // count, up from 1 to 2, shows that the image had gone.
    ASSERT_NE(zoru::FindImageTexture(image), nullptr);
    EXPECT_EQ(platform.graphics.loads, 2) << "released with the last font naming it";
}

TEST_F(FontLoading, ShippedFontReadsTheSameInBothForms)
{
    // TOLVEK_TEST_DATA is <repository>/tests/as/data.
    const std::filesystem::path repository =
        std::filesystem::path(TOLVEK_TEST_DATA).parent_path().parent_path().parent_path();
    const std::filesystem::path shipped = repository / "data" / "fonts";
    for (const char* name : {"dejavu_sans_16.xml", "dejavu_sans_16.bin"}) {
        // Opened as binary so that no line-end translation changes the bytes of the .bin file.
        std::ifstream in(shipped / name, std::ios::binary);
        ASSERT_TRUE(in) << name;
        platform.WriteFile(std::string("data/fonts/") + name,
                           std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()));
    }
    const CFont* xml = as::GetFont("data/fonts/dejavu_sans_16.xml");
    const CFont* bin = as::GetFont("data/fonts/dejavu_sans_16.bin");
    EXPECT_EQ(xml->texture, "data/fonts/dejavu_sans_16.png");
    EXPECT_EQ(bin->texture, xml->texture);
    EXPECT_GT(xml->LineHeight, 0.0f);
    EXPECT_EQ(bin->LineHeight, xml->LineHeight);
    EXPECT_EQ(xml->color_a, 1.0f);
    ASSERT_EQ(xml->GetChars().size(), 191u);
    // Equal sizes, together with at() in the loop, which throws on a missing code, prove that both
    // fonts hold exactly the same codes.
    ASSERT_EQ(bin->GetChars().size(), xml->GetChars().size());
    for (const auto& [code, quad] : xml->GetChars()) {
        const CharQuad* other = bin->GetChars().at(code);
        EXPECT_EQ(other->rect_x, quad->rect_x) << code;
        EXPECT_EQ(other->width, quad->width) << code;
        EXPECT_EQ(other->offset_y, quad->offset_y) << code;
    }
    EXPECT_GT(xml->GetChars().at('W')->width, xml->GetChars().at('i')->width);
    // The accented letter is stored under its code point, as the UTF-8 path looks it up, and not
    // under a negative byte code.
    EXPECT_EQ(xml->GetChars().count(0xE9), 1u);
}

} // namespace
