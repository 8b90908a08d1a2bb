/*
 * Checks how texture sheet XML becomes records, how the records are written back to XML nodes, and
 * how their entries become sprites. ReadSheets is the shared way in: it parses a text, and the
 * fixture keeps the first sheet of the result for the sprite tests. Those tests then ask the sheet
 * for a container of its entries or for one entry by name. The last test calls the strip animation
 * builder directly, without a sheet.
 */
#include "as_test_support.h"
#include "game_utils/actionscript/texture_sheet.h"

#include <gtest/gtest.h>
#include <memory>

namespace {

using as::TextureSheet;
using as::TextureSheets;
using as_test::TestPlatform;

// The record is filled before the tree is freed, because reading walks the nodes. The parser's
// root is freed here by hand, so the returned record must hold its own values.
TextureSheets ReadSheets(const std::string& text)
{
    kuvo::CXmlParser parser;
    parser.ParseText(text, "test");
    TextureSheets sheets;
    as::ReadXmlNodeInto(parser.root, sheets);
    kuvo::CXmlNode::FreeNode(parser.root);
    return sheets;
}

TEST(SheetFormat, EntriesReadFromTheirOwnElementsWithDefaults)
{
    // Other is skipped and makes no entry, so index 1 is "b" and index 2 is "bad".
    const TextureSheets sheets = ReadSheets("<Sheets><TextureSheet name=\"ui\"><Texture/><Other name=\"x\"/>"
                                            "<Texture name=\"b\" frameCount=\"4\" columns=\"2\"/>"
                                            "<Texture name=\"bad\" frameCount=\"4\" columns=\"0\"/>"
                                            "</TextureSheet></Sheets>");
    ASSERT_EQ(sheets.sheets.size(), 1u);
    const auto& entries = sheets.sheets[0].entries;
    ASSERT_EQ(entries.size(), 3u); // one entry per element, an unplayable strip included
    EXPECT_EQ(entries[2].name, "bad");
    EXPECT_EQ(entries[2].columns, 0);
    // Entry 0 comes from a bare Texture element, so the values checked on it are the defaults.
    EXPECT_EQ(entries[0].framerate, 30.0f);
    EXPECT_EQ(entries[0].right, 1.0f);
    EXPECT_EQ(entries[0].bottom, 1.0f);
    EXPECT_FALSE(entries[0].mask);
    EXPECT_EQ(entries[0].name, "");
    EXPECT_EQ(entries[1].name, "b");

    // The caller owns the created node and frees it once the copy has been read from it.
    kuvo::CXmlNode* node = as::XmlCreateNode(sheets, "Sheets");
    TextureSheets copy;
    as::ReadXmlNodeInto(node, copy);
    kuvo::CXmlNode::FreeNode(node);
    EXPECT_EQ(copy.sheets[0].entries[1].columns, 2);
    EXPECT_EQ(copy.sheets[0].name, "ui");
}

// Holds one sheet with two entries named "a" and, between them, one whose image has no registered
// size and so gives no sprite.
class SheetSprites : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The key is the "data/" folder passed to AsSprite joined with the entry's atlas name.
        platform.graphics.texture_sizes["data/atlas.png"] = {200, 100};
        sheet = ReadSheets("<Sheets><TextureSheet>"
                           "<Texture name=\"a\" atlas=\"atlas.png\" left=\"0.5\" right=\"1\" width=\"50\""
                           " height=\"100\" x=\"3\" mask=\"1\"/>"
                           "<Texture name=\"b\" atlas=\"missing.png\"/>"
                           "<Texture name=\"a\" atlas=\"atlas.png\" frameCount=\"4\" frameWidth=\"25\""
                           " frameHeight=\"50\" columns=\"2\" framerate=\"12\" registrationPointX=\"7\"/>"
                           "</TextureSheet></Sheets>")
                    .sheets[0];
    }
    TestPlatform platform;
    TextureSheet sheet;
};

TEST_F(SheetSprites, ContainerHoldsTheLoadedEntriesInReverseOrder)
{
    std::unique_ptr<as::Sprite> container(sheet.AsSprite("data/", true));
    ASSERT_EQ(container->GetChildren().size(), 2u);
    auto* last = static_cast<as::Sprite*>(container->GetChildren()[0]);
    auto* first = static_cast<as::Sprite*>(container->GetChildren()[1]);
    EXPECT_EQ(last->centre_offset.x, 7.0f);
    // 12 frames a second give a wait of 1/12, about 0.083 seconds.
    EXPECT_NEAR(last->frame_wait, 1.0f / 12.0f, 1e-7f);
    EXPECT_EQ(last->source_rect->w, 25.0f);
    EXPECT_FALSE(first->visible); // mask
    EXPECT_EQ(first->GetX(), 3.0f);
    // The size is the entry's own width of 50, not the 100 pixels that the right half of a 200
    // pixel atlas spans.
    EXPECT_EQ(first->texture_size.x, 50.0f);
    EXPECT_EQ(first->texture->uv_x0, 0.5f);
}

TEST_F(SheetSprites, SingleEntryIsTheLastOfItsName)
{
    std::unique_ptr<as::Sprite> a(sheet.AsSprite("data/", "a", true));
    ASSERT_NE(a, nullptr);
    // Only the third entry has registration point 7, so the later "a" wins over the masked first
    // one.
    EXPECT_EQ(a->centre_offset.x, 7.0f);
    EXPECT_EQ(sheet.AsSprite("data/", "absent", true), nullptr);
}

TEST_F(SheetSprites, EntryWithoutColumnsGivesItsSpriteWithoutAnimation)
{
    // The copy differs from a playable strip in its name and columns alone, so a missing animation
    // can only come from the zero columns.
    sheet.entries.push_back(sheet.entries[2]);
    sheet.entries.back().name = "strip";
    sheet.entries.back().columns = 0;
    std::unique_ptr<as::Sprite> strip(sheet.AsSprite("data/", "strip", true));
    ASSERT_NE(strip, nullptr);
    EXPECT_EQ(strip->current_rect_animation, nullptr);
    EXPECT_EQ(strip->centre_offset.x, 7.0f);
}

TEST(SheetAnimation, FrameRateGivesTheFrameWait)
{
    as::Sprite sprite;
    as::MakeRectAnimationFromAtlas(&sprite, 4, 8, 8, 0.0f, 2);
    // A rate of 0 gives a wait of 0 instead of a division by zero.
    EXPECT_EQ(sprite.frame_wait, 0.0f);
    as::MakeRectAnimationFromAtlas(&sprite, 4, 8, 8, 12.0f, 2);
    EXPECT_NEAR(sprite.frame_wait, 1.0f / 12.0f, 1e-7f);
    ASSERT_TRUE(sprite.source_rect);
    // A fresh sprite is needed here, since the first one already carries an animation.
    as::Sprite refused;
    as::MakeRectAnimationFromAtlas(&refused, 4, 8, 8, 12.0f, 0);
    EXPECT_EQ(refused.current_rect_animation, nullptr);
}

} // namespace
