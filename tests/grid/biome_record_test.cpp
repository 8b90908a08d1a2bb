// The biome record read from and written to a biome file's "Topology" element.
#include "grid/generation/biome.h"
#include "reflection/xml_archive.h"
#include "support/log_capture.h"
#include "utils/xml/xml_parser.h"

#include <gtest/gtest.h>

namespace {

// Catches the log as well, because an unknown enumeration name shows up there and not in a return
// value.
class BiomeRecordTest : public LogCapture
{
protected:
    // Takes the biome by reference so that a test can read twice into one record and see what the
    // second reading resets.
    void Read(Biome& biome, const std::string& element)
    {
        kuvo::CXmlParser parser;
        parser.ParseText(element, "biome.xml");
        ReadXmlNodeInto(parser.root, biome);
        // The parsed tree is the caller's to free, and only after the biome has been filled from
        // it.
        kuvo::CXmlNode::FreeNode(parser.root);
    }
};

} // namespace

// These defaults are what a biome file means by leaving an attribute out, so changing one changes
// the files that rely on it.
TEST_F(BiomeRecordTest, OnlyANameGivesTheDefaults)
{
    Biome biome;
    Read(biome, "<Topology name=\"plain\"/>");
    EXPECT_EQ(biome.name, "plain");
    EXPECT_EQ(biome.type, BIOME_TYPE::BIOME_PROCEDURAL);
    EXPECT_TRUE(biome.noise_biome_edges);
    EXPECT_TRUE(biome.big_noise_biome_edges);
    EXPECT_FALSE(biome.fat_biome_edges);
    EXPECT_EQ(biome.audio_ambience, "cave");
    EXPECT_EQ(biome.audio_ambience_surface, "hills");
    EXPECT_EQ(biome.wang_map_width, 256);
    EXPECT_EQ(biome.wang_map_height, 256);
    EXPECT_EQ(biome.mInsideNoiseType, GENERAL_NOISE::SimplexNoise);
    EXPECT_TRUE(biome.mInsideNoiseFBM);
    EXPECT_FLOAT_EQ(biome.mGradientStartY, -512.0f);
    EXPECT_FLOAT_EQ(biome.mGradientEndY, 512.0f);
    EXPECT_EQ(biome.mGradientAddNoise, 1);
    EXPECT_DOUBLE_EQ(biome.mGradientNoiseScale, 0.01);
    EXPECT_FLOAT_EQ(biome.mGradientLowNoise, -100.0f);
    EXPECT_FLOAT_EQ(biome.mGradientHighNoise, 100.0f);
    EXPECT_EQ(biome.BitmapCaves, nullptr);
}

TEST_F(BiomeRecordTest, EnumerationsReadByNameAndUnknownNamesReadAsZero)
{
    Biome biome;
    Read(biome, "<Topology type=\"BIOME_WANG_TILE\" noise_type=\"SIN_CAPPED_SIMPLEX\" "
                "mInsideNoiseType=\"WhiteNoise\" fog_of_war_type=\"HEAVY_NO_CLEAR\"/>");
    EXPECT_EQ(biome.type, BIOME_TYPE::BIOME_WANG_TILE);
    // Both noise members hold plain numbers but are read by name, each from its own list:
    // SIN_CAPPED_SIMPLEX and WhiteNoise are both 3.
    EXPECT_EQ(biome.noise_type, 3);
    EXPECT_EQ(biome.mInsideNoiseType, 3);
    EXPECT_EQ(biome.fog_of_war_type, FOG_OF_WAR_TYPE::HEAVY_NO_CLEAR);
    // The record still holds BIOME_WANG_TILE and HEAVY_NO_CLEAR from the first reading, so an
    // unknown name must overwrite the member with zero, not leave it alone.
    Read(biome, "<Topology type=\"MOUNTAIN\" fog_of_war_type=\"misty\"/>");
    EXPECT_EQ(biome.type, BIOME_TYPE::BIOME_PROCEDURAL);
    EXPECT_EQ(biome.fog_of_war_type, FOG_OF_WAR_TYPE::DEFAULT);
    EXPECT_NE(TakeLog().find("Enum ( FOG_OF_WAR_TYPE)::FromString - couldnt cast string (misty) to enum"),
              std::string::npos);
}

TEST_F(BiomeRecordTest, CaveSetupChildIsMadeByReadingAndRemovedWhenMissing)
{
    Biome biome;
    Read(biome, "<Topology><BitmapCaves name=\"c\" cave_count_min=\"3\"/></Topology>");
    ASSERT_NE(biome.BitmapCaves, nullptr);
    EXPECT_EQ(biome.BitmapCaves->cave_count_min, 3);
    // An element without the child must clear the pointer; the set-up from the first reading may
    // not survive.
    Read(biome, "<Topology/>");
    EXPECT_EQ(biome.BitmapCaves, nullptr);
}

TEST_F(BiomeRecordTest, WritingGivesTheSavedMembersInOrderWithoutTheDerivedOnes)
{
    Biome biome;
    kuvo::CXmlNode* node = XmlCreateNode(biome, "Topology");
    ASSERT_NE(node, nullptr);
    // 55 saved members: 54 attributes, and the empty cave set-up writes no child.
    EXPECT_EQ(biome.GetSerializedMemberNames().size(), 55u);
    EXPECT_EQ(node->GetAttributeCount(), 54);
    EXPECT_EQ(node->GetChildCount(), 0);
    EXPECT_EQ(node->GetAttributeName(0), "type");
    EXPECT_EQ(node->GetAttribute("type").ToString(), "BIOME_PROCEDURAL");
    EXPECT_EQ(node->GetAttribute("fog_of_war_type").ToString(), "DEFAULT");
    // Numbers go out as names again, so a written file can be read back by the same lists.
    EXPECT_EQ(node->GetAttribute("noise_type").ToString(), "IQ2_SIMPLEX1234");
    EXPECT_EQ(node->GetAttribute("mInsideNoiseType").ToString(), "SimplexNoise");
    // These four are the difference between the 59 members counted below and the 55 saved ones.
    for (const char* unsaved : {"bitmap_data", "mBitmapNoise", "mBiomeMaterials", "mDebugFilename"}) {
        EXPECT_FALSE(node->HasAttribute(unsaved)) << unsaved;
    }
    EXPECT_TRUE(node->HasAttribute("mGradientHighNoise"));
    EXPECT_EQ(biome.GetMemberNames().size(), 59u);
    // The node made by XmlCreateNode belongs to the test, which frees it once the last attribute
    // has been checked.
    kuvo::CXmlNode::FreeNode(node);
}
