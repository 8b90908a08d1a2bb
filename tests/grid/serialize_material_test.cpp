/*
 * Checks that a material id is written to an XML attribute as the material's name and read back as
 * an id, and what is logged when the lookup fails. One factory is loaded for the whole suite and
 * installed as the material registry around each test. Reading goes through a helper that builds a
 * node and a read archive, while the writing tests build their own. Errors are compared through
 * the captured log.
 */
#include "grid/cells/cell_factory.h"
#include "grid/cells/serialize_material.h"
#include "grid_test_world.h"
#include "support/log_capture.h"
#include "utils/xml/xml_node.h"

#include <gtest/gtest.h>
#include <memory>

namespace {

// Lets unique_ptr hand a node from CreateNewNode back to FreeNode instead of calling delete on it.
struct NodeFree
{
    void operator()(kuvo::CXmlNode* node) const { kuvo::CXmlNode::FreeNode(node); }
};

class SerializeMaterialTest : public LogCapture
{
protected:
    static void SetUpTestSuite()
    {
        sFactory = new CellFactory();
        sFactory->LoadMaterials(RepoMaterialsFile());
    }
    void SetUp() override
    {
        LogCapture::SetUp();
        grid::SetMaterialRegistry(sFactory);
    }
    void TearDown() override
    {
        // Undone in the reverse order of SetUp, so the registry does not keep pointing at this
        // suite's factory between tests.
        grid::SetMaterialRegistry(nullptr);
        LogCapture::TearDown();
    }
    // Reads the member from a node that has the attribute "material" with this text (none for null).
    int Read(int current, const char* text)
    {
        std::unique_ptr<kuvo::CXmlNode, NodeFree> node(kuvo::CXmlNode::CreateNewNode());
        if (text) {
            node->AddAttribute("material", kuvo::CAnyValue(std::string(text)));
        }
        kuvo::CXmlArchive archive(node.get(), kuvo::CXmlArchive::kRead);
        archive.SetFileName("entity.xml");
        // The parameter is a copy that plays the member: it starts at the caller's value, so the
        // result shows whether reading replaced it.
        grid::SerializeMaterial(&archive, VoidPtr(&current), "material");
        return current;
    }
    static CellFactory* sFactory;
};

CellFactory* SerializeMaterialTest::sFactory = nullptr;

TEST_F(SerializeMaterialTest, WritesTheNameAndReadsTheIdBack)
{
    int water = sFactory->GetType("water");
    std::unique_ptr<kuvo::CXmlNode, NodeFree> node(kuvo::CXmlNode::CreateNewNode());
    kuvo::CXmlArchive archive(node.get(), kuvo::CXmlArchive::kWrite);
    grid::SerializeMaterial(&archive, VoidPtr(&water), "material");
    EXPECT_EQ(node->GetAttribute("material").ToString(), "water");
    EXPECT_EQ(water, sFactory->GetType("water"));
    EXPECT_EQ(Read(0, "lava"), sFactory->GetType("lava"));
    EXPECT_EQ(Read(sFactory->GetType("sand"), nullptr), sFactory->GetType("sand")) << "no attribute keeps it";
    EXPECT_TRUE(TakeLog().empty());
}

TEST_F(SerializeMaterialTest, UnknownNameLeavesMinusOneAndIsReported)
{
    // Starting from 3 proves that the failed lookup overwrites the old id.
    EXPECT_EQ(Read(3, "no_such_stuff"), -1);
    EXPECT_NE(
        TakeLog().find("XML error in entity.xml - SerializeMaterial, couldn't find material: no_such_stuff "
                       "for material\n"),
        std::string::npos);
    EXPECT_EQ(Read(-1, nullptr), -1) << "-1 without attribute looks up \"unknown\"";
    EXPECT_NE(TakeLog().find("couldn't find material: unknown for material"), std::string::npos);
}

// Writing keeps the id whatever it holds; an id that will not read back is reported as reading reports
// it, but -1, a member's "none", is no error.
TEST_F(SerializeMaterialTest, WritingAnIdWithoutANameKeepsTheIdAndReportsItUnlessItIsNone)
{
    for (const int written : {100000, -1}) {
        int id = written;
        std::unique_ptr<kuvo::CXmlNode, NodeFree> node(kuvo::CXmlNode::CreateNewNode());
        kuvo::CXmlArchive archive(node.get(), kuvo::CXmlArchive::kWrite);
        grid::SerializeMaterial(&archive, VoidPtr(&id), "material");
        EXPECT_EQ(node->GetAttribute("material").ToString(), "unknown");
        EXPECT_EQ(id, written);
        // The -1 round runs second and expects an empty log, so it relies on this call taking away
        // the lines of the 100000 round.
        const std::string log = TakeLog();
        if (written == -1) {
            EXPECT_TRUE(log.empty()) << log;
            continue;
        }
        // The newline directly after "unknown" keeps this search from matching the other message,
        // which goes on with "for material".
        const std::size_t registry = log.find("couldn't find material: unknown\n");
        const std::size_t own = log.find("SerializeMaterial, couldn't find material: unknown for material");
        ASSERT_NE(registry, std::string::npos) << log;
        // Must stop the test: npos is the largest size_t, so the order check below would pass with
        // this line absent.
        ASSERT_NE(own, std::string::npos) << log;
        EXPECT_LT(registry, own) << "the registry's line comes first";
    }
}

} // namespace
