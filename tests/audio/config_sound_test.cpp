/*
 * Checks a sound record's XML form in both directions, with the layer stored as a name. One
 * XmlSerialize call serves both: the mode given to the archive decides whether the node is filled
 * from the record or the record from the node.
 */
#include "audio/config_sound.h"
#include "reflection/xml_archive.h"

#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <vector>

namespace {

// Nodes are made by CreateNewNode and returned through FreeNode; without this deleter unique_ptr
// would use plain delete.
struct NodeFree
{
    void operator()(kuvo::CXmlNode* node) const { kuvo::CXmlNode::FreeNode(node); }
};
using NodePtr = std::unique_ptr<kuvo::CXmlNode, NodeFree>;

TEST(ConfigSound, DefaultRecordWritesElevenAttributesInOrderWithTheLayerByName)
{
    ConfigSound sound;
    NodePtr node(kuvo::CXmlNode::CreateNewNode());
    kuvo::CXmlArchive writer(node.get(), kuvo::CXmlArchive::kWrite);
    sound.XmlSerialize(&writer);
    const std::vector<std::string> expected = {"file",
                                               "layer",
                                               "stream",
                                               "is_3d",
                                               "loop",
                                               "random_volume_min",
                                               "random_volume_max",
                                               "random_pitch_min",
                                               "random_pitch_max",
                                               "min_distance",
                                               "max_distance"};
    // The vectors are compared element by element, so a changed order fails as well as a changed
    // name.
    EXPECT_EQ(sound.GetSerializedMemberNames(), expected);
    ASSERT_TRUE(node->HasAttribute("layer"));
    EXPECT_EQ(node->GetAttribute("layer").ToString(), "EFFECT_GAME");
    EXPECT_EQ(node->GetAttribute("max_distance").ToString(), "100");
}

TEST(ConfigSound, ReadsTheLayerByExactName)
{
    const std::pair<const char*, AUDIO_LAYER::Enum> cases[] = {
        {"MUSIC", AUDIO_LAYER::MUSIC},
        {"AMBIENCE", AUDIO_LAYER::AMBIENCE},
        {"music", AUDIO_LAYER::EFFECT_GAME},
    };
    for (const auto& [text, layer] : cases) {
        NodePtr node(kuvo::CXmlNode::CreateNewNode());
        node->AddAttribute("layer", std::string(text));
        ConfigSound sound;
        // Starts from a layer that no case expects. The lower-case "music" must therefore reset
        // the field to EFFECT_GAME, not merely leave it untouched.
        sound.layer = AUDIO_LAYER::EFFECT_UI;
        kuvo::CXmlArchive reader(node.get(), kuvo::CXmlArchive::kRead);
        sound.XmlSerialize(&reader);
        EXPECT_EQ(sound.layer, layer) << text;
    }
}

} // namespace
