/*
 * Follows sprite files from XML text to SpriteData records and on to live sprites. The format
 * tests read records with ReadSprite, write one back and compare, and look in the log for refused
 * input. The hotspot tests write a small PNG first, because reading a record with a hotspot image
 * also scans that image for each animation frame. The loading tests put files and texture sizes
 * into the test platform and then build sprites through LoadSprite and LoadSpriteTo. The log is
 * read from the working folder, so a test that checks it needs a live TestPlatform.
 */
#include "as_test_support.h"
#include "game_utils/actionscript/record_xml.h"
#include "game_utils/actionscript/sprite_data.h"
#include "game_utils/actionscript/sprite_loader.h"
#include "utils/xml/xml_writer.h"

#include <cmath>
#include <gtest/gtest.h>
#include <memory>

namespace {

using as::SpriteData;
using as_test::TestPlatform;

// Reads the text into a new record, whose initial values stand wherever an attribute is absent.
// The nodes are freed before the return, so nothing in the record may point into them.
std::unique_ptr<SpriteData> ReadSprite(const std::string& text)
{
    kuvo::CXmlParser parser;
    parser.ParseText(text, "test");
    auto data = std::make_unique<SpriteData>();
    as::ReadXmlNodeInto(parser.root, *data);
    kuvo::CXmlNode::FreeNode(parser.root);
    return data;
}

// Turns a vector into a pair, so that one EXPECT_EQ compares both coordinates and can print them.
std::pair<int, int> Point(const kuvo::math::CVector2<int>& p)
{
    return {p.x, p.y};
}

// Gives the expected coordinates the same type as the overload above.
std::pair<int, int> Point(int x, int y)
{
    return {x, y};
}

// Returns the whole of logger.txt, not just its last lines. A file that can't be opened gives an
// empty string, so a search for a message then fails.
std::string LastLogLines()
{
    std::ifstream in("logger.txt");
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

TEST(SpriteFileFormat, EmptyElementsGiveTheDefaults)
{
    // The frame count is given because an animation without one is refused. Everything else is
    // left out to show its default.
    const auto data = ReadSprite(
        "<Sprite><RectAnimation frame_count=\"1\"><ChildAnimations/><Event/></RectAnimation></Sprite>");
    EXPECT_EQ(data->name, "");
    EXPECT_EQ(data->color_a, 1.0f);
    EXPECT_EQ(data->scale_y, 1.0f);
    ASSERT_EQ(data->rect_animations.size(), 1u);
    const as::RectAnimation& animation = data->rect_animations[0];
    EXPECT_EQ(animation.name, "unknown");
    // With so many frames per row, a strip of ordinary length stays in a single row.
    EXPECT_EQ(animation.frames_per_row, 9999);
    EXPECT_EQ(animation.frame_wait, 0.0f);
    EXPECT_TRUE(animation.loop);
    ASSERT_EQ(animation.child_animations.size(), 1u);
    EXPECT_EQ(animation.child_animations[0].sprite_name, "unknown");
    EXPECT_EQ(animation.child_animations[0].alpha, 1.0f);
    ASSERT_EQ(animation.events.size(), 1u);
    EXPECT_EQ(animation.events[0].probability, 1.0f);
    EXPECT_EQ(animation.events[0].max_distance, 500.0f);
}

TEST(SpriteFileFormat, UnplayableAnimationsAreRefusedWithALoggedError)
{
    TestPlatform platform; // logger.txt in a fresh folder
    // Only "ok" has both a frame count and a row length of at least 1. The last animation has no
    // frame_count attribute, which counts as 0.
    const auto data =
        ReadSprite("<Sprite name=\"hero\">"
                   "<RectAnimation name=\"ok\" frame_count=\"2\"/>"
                   "<RectAnimation name=\"zero_row\" frame_count=\"2\" frames_per_row=\"0\"/>"
                   "<RectAnimation name=\"negative_row\" frame_count=\"2\" frames_per_row=\"-3\"/>"
                   "<RectAnimation name=\"no_frames\"/>"
                   "</Sprite>");
    ASSERT_EQ(data->rect_animations.size(), 1u);
    EXPECT_EQ(data->rect_animations[0].name, "ok");
    // The errors are written while the record is read, so the log is fetched only after
    // ReadSprite.
    const std::string log = LastLogLines();
    EXPECT_NE(log.find("rect animation zero_row refused: frames_per_row 0 is below 1"), std::string::npos);
    EXPECT_NE(log.find("rect animation negative_row refused"), std::string::npos);
    EXPECT_NE(log.find("rect animation no_frames refused: frame_count 0 is below 1"), std::string::npos);
}

// A second read into a filled record changes just the attributes it finds, but rebuilds the lists
// from the elements present, so a list without elements ends up empty.
TEST(SpriteFileFormat, ReadingAgainKeepsAbsentAttributesButReplacesLists)
{
    auto data = ReadSprite("<Sprite name=\"first\" scale_x=\"2\"><RectAnimation frame_count=\"1\"/>"
                           "<Sprite name=\"child\"/><Hotspot color=\"ff\" name=\"h\"/></Sprite>");
    ASSERT_EQ(data->children.size(), 1u);
    kuvo::CXmlParser parser;
    parser.ParseText("<Sprite scale_x=\"3\"/>", "test");
    // This reads into the same record again. The new text has no name, so "first" must stay, while
    // scale_x goes from 2 to 3.
    as::ReadXmlNodeInto(parser.root, *data);
    kuvo::CXmlNode::FreeNode(parser.root);
    EXPECT_EQ(data->name, "first");
    EXPECT_EQ(data->scale_x, 3.0f);
    EXPECT_TRUE(data->rect_animations.empty());
    EXPECT_TRUE(data->children.empty());
    EXPECT_TRUE(data->hotspots.empty());
}

TEST(SpriteFileFormat, WrittenRecordReadsBackEqual)
{
    SpriteData data;
    data.name = "hero";
    data.filename = "data/hero.png";
    // This has more digits than the file keeps. It is written as 0.123457, and the copy is
    // compared with that rounded value.
    data.angle = 0.123456789f;
    data.color_g = 0.5f;
    as::RectAnimation walk;
    walk.name = "walk";
    walk.frame_count = 8;
    walk.loop = false;
    walk.frame_wait = 1.0f / 3.0f;
    // The fields left out of the braces take their defaults.
    walk.child_animations.push_back(as::ChildAnimation{3, "gun", 1.0f, 2.0f});
    walk.events.push_back(as::RectAnimationEvent{2, "step", 0.5f, 100.0f, true, false});
    data.rect_animations.push_back(walk);
    data.children.push_back(new SpriteData());
    data.children.back()->name = "gun";
    data.children.push_back(nullptr); // empty slots are skipped
    // In the record red sits in bits 16 to 23, while the text has it in the lowest byte, so this
    // colour is written as "ff".
    data.hotspots.push_back(as::Hotspot{0x00FF0000u, "muzzle"});

    kuvo::CXmlNode* node = as::XmlCreateNode(data, "Sprite");
    // The node holds its attributes as strings, so the cast has to name std::string even for a
    // number.
    EXPECT_EQ(kuvo::AnyCast<std::string>(node->GetAttribute("angle")), "0.123457");
    EXPECT_EQ(kuvo::AnyCast<std::string>(node->GetAttribute("scale_x")), "1");
    std::string text;
    kuvo::CXmlWriter().WriteNode(node, text);
    // The text is complete by now, so the nodes can go before the copy is read from it.
    kuvo::CXmlNode::FreeNode(node);
    EXPECT_NE(text.find("color=\"ff\""), std::string::npos);

    const auto copy = ReadSprite(text);
    EXPECT_EQ(copy->name, "hero");
    EXPECT_EQ(copy->filename, "data/hero.png");
    EXPECT_NEAR(copy->angle, 0.123457f, 1e-7f);
    EXPECT_EQ(copy->color_g, 0.5f);
    ASSERT_EQ(copy->rect_animations.size(), 1u);
    EXPECT_EQ(copy->rect_animations[0].frame_count, 8);
    EXPECT_FALSE(copy->rect_animations[0].loop);
    // One third is written with six digits as 0.333333. That is off by about 3.3e-7, so the
    // tolerance has to be wider than the one used for the angle.
    EXPECT_NEAR(copy->rect_animations[0].frame_wait, 1.0f / 3.0f, 1e-6f);
    ASSERT_EQ(copy->rect_animations[0].child_animations.size(), 1u);
    EXPECT_EQ(copy->rect_animations[0].child_animations[0].sprite_name, "gun");
    ASSERT_EQ(copy->rect_animations[0].events.size(), 1u);
    EXPECT_TRUE(copy->rect_animations[0].events[0].on_finished);
    // Two slots were written and one comes back, as the null one left no element behind.
    ASSERT_EQ(copy->children.size(), 1u);
    EXPECT_EQ(copy->children[0]->name, "gun");
    ASSERT_EQ(copy->hotspots.size(), 1u);
    EXPECT_EQ(copy->hotspots[0].color, 0x00FF0000u);
}

TEST(SpriteFileFormat, ListHelpersMatchNamesExactly)
{
    kuvo::CXmlParser parser;
    // The first element differs from the wanted name only in case and must be skipped like Other.
    // The frame counts 1, 2 and 3 show which elements were taken and in what order.
    parser.ParseText("<Sprite><rectanimation frame_count=\"1\"/><Other/><RectAnimation frame_count=\"2\"/>"
                     "<RectAnimation frame_count=\"3\"/></Sprite>",
                     "test");
    SpriteData data;
    as::ReadXmlNodeInto(parser.root, data);
    kuvo::CXmlNode::FreeNode(parser.root);
    ASSERT_EQ(data.rect_animations.size(), 2u);
    EXPECT_EQ(data.rect_animations[0].frame_count, 2);
    EXPECT_EQ(data.rect_animations[1].frame_count, 3);

    SpriteData empty;
    kuvo::CXmlNode* node = as::XmlCreateNode(empty, "Sprite");
    // Empty lists add no elements of their own, so the node has no children at all.
    EXPECT_EQ(node->GetChildCount(), 0);
    kuvo::CXmlNode::FreeNode(node);
}

TEST(SpriteFileFormat, ValueElementsAndColourTexts)
{
    kuvo::CXmlParser parser;
    parser.ParseText("<R><F>12.5</F><S>two words</S><B>1</B></R>", "test");
    float f = 0.0f;
    std::string s;
    bool b = false;
    // These overloads take the value from the element's text, not from an attribute, so the tree
    // must live until the last of them is done.
    as::ReadXmlNodeInto(as::FindChildElement(parser.root, "F"), f);
    as::ReadXmlNodeInto(as::FindChildElement(parser.root, "S"), s);
    as::ReadXmlNodeInto(as::FindChildElement(parser.root, "B"), b);
    // There is no such element, so f must keep the 12.5 it got from the first read.
    as::ReadXmlNodeInto(as::FindChildElement(parser.root, "Missing"), f);
    kuvo::CXmlNode::FreeNode(parser.root);
    EXPECT_EQ(f, 12.5f);
    EXPECT_EQ(s, "two words");
    EXPECT_TRUE(b);

    kuvo::CXmlNode* value = as::XmlCreateNode(1.0f, "One");
    // A whole number is written without a decimal point or trailing zeros.
    EXPECT_EQ(value->GetContent(), "1");
    kuvo::CXmlNode::FreeNode(value);

    const auto red = ReadSprite("<Sprite><Hotspot color=\"ff\"/><Hotspot color=\"zz\"/></Sprite>");
    ASSERT_EQ(red->hotspots.size(), 2u);
    EXPECT_EQ(red->hotspots[0].color, 0x00FF0000u);
    // "zz" has no hex digits and gives colour 0, yet the hotspot itself stays in the list.
    EXPECT_EQ(red->hotspots[1].color, 0u);
}

// A hotspot image of two 4 x 4 frames side by side, written as a PNG.
class SpriteFileHotspots : public ::testing::Test
{
protected:
    // Splits each ARGB number into the R, G, B, A byte order that the encoder is given. For
    // example 0xFFFF0000 becomes the bytes 255, 0, 0, 255. The row length passed on is w * 4
    // bytes, with no padding between rows.
    void WriteImage(const std::string& name, int w, int h, const std::vector<std::uint32_t>& argb)
    {
        std::vector<std::uint8_t> rgba;
        for (std::uint32_t pixel : argb) {
            rgba.push_back(static_cast<std::uint8_t>(pixel >> 16));
            rgba.push_back(static_cast<std::uint8_t>(pixel >> 8));
            rgba.push_back(static_cast<std::uint8_t>(pixel));
            rgba.push_back(static_cast<std::uint8_t>(pixel >> 24));
        }
        const std::vector<std::uint8_t> png = zoru::EncodePng(w, h, 4, rgba.data(), w * 4);
        ASSERT_FALSE(png.empty());
        platform.WriteFile(name, std::string(png.begin(), png.end()));
    }
    TestPlatform platform;
};

// Positions count from the corner of their own frame, not of the image.
TEST_F(SpriteFileHotspots, ScanFindsEachHotspotPerFrame)
{
    // The index is y * 8 + x. Frame 1 starts at x 4, so the white pixel at image x 5 has x 1
    // inside its frame.
    std::vector<std::uint32_t> pixels(8 * 4, 0);
    pixels[1 * 8 + 2] = 0xFFFF0000u; // frame 0: red at (2, 1)
    pixels[3 * 8 + 0] = 0xFF0000FFu; // frame 0: blue at (0, 3)
    pixels[0 * 8 + 5] = 0xFFFFFFFFu; // frame 1: white at (1, 0): both match
    WriteImage("hotspots_a.png", 8, 4, pixels);
    const auto data =
        ReadSprite("<Sprite hotspots_filename=\"hotspots_a.png\">"
                   "<RectAnimation frame_count=\"3\" frame_width=\"4\" frame_height=\"4\"/>"
                   "<Hotspot color=\"ff\" name=\"red\"/><Hotspot color=\"ff0000\" name=\"blue\"/>"
                   "</Sprite>");
    ASSERT_EQ(data->rect_animations.size(), 1u);
    const auto& tracks = data->rect_animations[0].hotspot_tracks;
    // There is one track for each hotspot, in the order of the Hotspot elements.
    ASSERT_EQ(tracks.size(), 2u);
    EXPECT_EQ(tracks[0].name, "red");
    // Frame 2 lies beyond the image: nothing found there.
    ASSERT_EQ(tracks[0].positions.size(), 2u);
    EXPECT_EQ(Point(tracks[0].positions[0]), Point(2, 1));
    // White is full in the red and the blue channel, so the same pixel serves both hotspots.
    EXPECT_EQ(Point(tracks[0].positions[1]), Point(1, 0));
    ASSERT_EQ(tracks[1].positions.size(), 2u);
    EXPECT_EQ(Point(tracks[1].positions[0]), Point(0, 3));
    EXPECT_EQ(Point(tracks[1].positions[1]), Point(1, 0));
}

// The record is still read when its hotspot image can't be loaded. The track exists by name but
// has no positions, so code that uses it must check the size before indexing.
TEST_F(SpriteFileHotspots, MissingHotspotImageGivesEmptyTracksAndMessages)
{
    const auto data =
        ReadSprite("<Sprite hotspots_filename=\"absent.png\">"
                   "<RectAnimation frame_count=\"2\"/><Hotspot color=\"ff\" name=\"h\"/></Sprite>");
    ASSERT_EQ(data->rect_animations[0].hotspot_tracks.size(), 1u);
    EXPECT_TRUE(data->rect_animations[0].hotspot_tracks[0].positions.empty());
    const std::string log = LastLogLines();
    EXPECT_NE(log.find("GetTexture - Couldn't load file: absent.png"), std::string::npos);
    EXPECT_NE(log.find("LoadImage() - Failed to load image: absent.png"), std::string::npos);
}

class SpriteLoading : public ::testing::Test
{
protected:
    TestPlatform platform;
};

// Builds two sprites from one file to show what they share: the record, the animation list and the
// textures. The sprites themselves are separate and each belongs to its caller.
TEST_F(SpriteLoading, SpriteFileBuildsTheTreeAndIsReadOnce)
{
    platform.graphics.texture_sizes["data/body.png"] = {32, 16};
    platform.graphics.texture_sizes["data/arm.png"] = {8, 8};
    platform.WriteFile(
        "data/loading_hero.xml",
        "<Sprite filename=\"data/body.png\" name=\"hero\" position_x=\"5\" angle=\"0\""
        " color_r=\"0.5\" offset_x=\"16\" default_animation=\"idle\">"
        "<RectAnimation name=\"idle\" frame_count=\"2\" frame_width=\"16\" frame_height=\"16\"/>"
        "<Sprite filename=\"data/arm.png\" name=\"arm\" position_y=\"3\"/>"
        "</Sprite>");
    std::unique_ptr<as::Sprite> first(as::LoadSprite("data/loading_hero.xml"));
    std::unique_ptr<as::Sprite> second(as::LoadSprite("data/loading_hero.xml"));
    EXPECT_EQ(first->name, "hero");
    // The top sprite reports the XML file it was loaded from, while the child further down reports
    // its own image.
    EXPECT_EQ(first->GetFilename(), "data/loading_hero.xml");
    EXPECT_EQ(first->texture_size.x, 32.0f);
    EXPECT_EQ(first->GetX(), 5.0f);
    EXPECT_EQ(first->color[0], 0.5f);
    // The offset_x attribute ends up as the centre offset.
    EXPECT_EQ(first->centre_offset.x, 16.0f);
    EXPECT_EQ(first->GetRectAnimationName(), "idle");
    // The default animation is started during loading, so a source rectangle of one 16 pixel frame
    // is already set.
    ASSERT_TRUE(first->source_rect);
    EXPECT_EQ(first->source_rect->w, 16.0f);
    ASSERT_NE(first->GetChildByName("arm", false), nullptr);
    EXPECT_EQ(first->GetChildByName("arm", false)->GetY(), 3.0f);
    EXPECT_EQ(first->GetChildByName("arm", false)->GetFilename(), "data/arm.png");
    EXPECT_EQ(first->rect_animations, second->rect_animations); // one shared list
    EXPECT_EQ(as::GetSpriteData("data/loading_hero.xml"), as::GetSpriteData("data/loading_hero.xml"));
    // The two sprites need body and arm twice each, four textures in all, but only the first
    // request for each one loads it.
    EXPECT_EQ(platform.graphics.loads, 2); // each texture once
}

// Shows the order of the loading steps. Name and scale are set before the image is asked for,
// while position and children come after it and are left out when the image fails.
TEST_F(SpriteLoading, MissingImageKeepsOnlyTheFirstSteps)
{
    platform.WriteFile("data/loading_noimage.xml",
                       "<Sprite filename=\"data/none.png\" name=\"ghost\" position_x=\"5\" scale_x=\"2\">"
                       "<Sprite name=\"child\"/></Sprite>");
    std::unique_ptr<as::Sprite> sprite(as::LoadSprite("data/loading_noimage.xml"));
    EXPECT_EQ(sprite->name, "ghost");
    EXPECT_EQ(sprite->GetScaleX(), 2.0f);
    // The file says 5, but the position step was not reached.
    EXPECT_EQ(sprite->GetX(), 0.0f);
    EXPECT_TRUE(sprite->GetChildren().empty());
    EXPECT_NE(LastLogLines().find("ERROR - couldn't load file: data/none.png"), std::string::npos);
}

TEST_F(SpriteLoading, ImagesAndMissingFiles)
{
    platform.graphics.texture_sizes["data/pic.png"] = {12, 6};
    // The fake takes the size from texture_sizes. The file is there because a missing one is
    // reported before any image is loaded.
    platform.WriteFile("data/pic.png", "not decoded by the fake");
    platform.WriteFile("data/pic.XML", "");
    platform.graphics.texture_sizes["data/pic.XML"] = {3, 3};
    as::Sprite image;
    as::LoadSpriteTo("data/pic.png", &image);
    EXPECT_EQ(image.texture_size.x, 12.0f);
    EXPECT_EQ(image.GetFilename(), "data/pic.png");

    as::Sprite upper;
    as::LoadSpriteTo("data/pic.XML", &upper); // "XML" is an image name
    EXPECT_EQ(upper.texture_size.x, 3.0f);

    as::Sprite missing;
    // A file that doesn't exist must leave the given sprite as it was, so a name is set first to
    // show that it survives.
    missing.name = "kept";
    as::LoadSpriteTo("data/absent.xml", &missing);
    EXPECT_EQ(missing.name, "kept");
    EXPECT_NE(LastLogLines().find("ERROR - LoadSpriteTo()... file doesn't exist: data/absent.xml"),
              std::string::npos);
}

} // namespace
