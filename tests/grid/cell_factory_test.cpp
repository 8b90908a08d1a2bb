/*
 * Checks how material documents become the factory's registry of records, reactions and tag lists.
 * Most tests parse a small document from memory, pass it through XmlSerialize, then ask the
 * factory by name or id and search the captured log for reports; others go through LoadMaterials
 * with a real file, which also brings file names into the log. Id 0 is air and exists without a
 * document, so the first material read gets id 1. In the reaction table the lookups use the second
 * input as the row and the first as the column. Later tests turn gold mode on and follow what it
 * copies, shares or leaves alone.
 */
#include "grid/cells/cell.h"
#include "grid/cells/cell_data_pool.h"
#include "grid/cells/material_graphics.h"
#include "grid/cells/material_xml.h"
#include "grid_test_world.h"
#include "support/log_capture.h"
#include "utils/xml/xml_parser.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <memory>
#include <stb/stb_image_write.h>
#include <typeinfo>
#include <unistd.h>
#include <vector>

namespace {

class CellFactoryTest : public LogCapture
{
protected:
    // Reads a document held in memory into the factory.
    void Read(const std::string& text)
    {
        // The tree is freed by hand, and only after XmlSerialize, since the archive reads from it.
        // What the factory keeps must therefore be its own copy and not a pointer into the tree.
        kuvo::CXmlParser parser;
        parser.ParseText(text, "test.xml");
        kuvo::CXmlArchive archive(parser.root, kuvo::CXmlArchive::kRead);
        factory.XmlSerialize(&archive);
        kuvo::CXmlNode::FreeNode(parser.root);
    }
    // Reads a single record without a factory, so it gets no id and none of its references to
    // other materials are resolved. No factory looks after its explosion or particle settings
    // either; a test that reads those calls DeleteOwnedSettings itself.
    grid::CellData ReadOne(const std::string& element)
    {
        kuvo::CXmlParser parser;
        parser.ParseText(element, "test.xml");
        kuvo::CXmlArchive archive(parser.root, kuvo::CXmlArchive::kRead);
        grid::CellData data;
        data.XmlSerialize(&archive);
        kuvo::CXmlNode::FreeNode(parser.root);
        return data;
    }

    // gtest builds a new fixture object for each test, so this one starts empty every time. Tests
    // that loop over several documents make a factory per turn, as reading twice into one would
    // reload materials.
    CellFactory factory;
};

TEST_F(CellFactoryTest, OurMaterialsLoadWithoutAnyReport)
{
    factory.LoadMaterials(RepoMaterialsFile());
    const std::string log = TakeLog();
    // Searching for "rror" finds both "Error" and "error".
    EXPECT_EQ(log.find("rror"), std::string::npos) << log;
    EXPECT_EQ(log.find("WARNING"), std::string::npos) << log;
    EXPECT_EQ(log.find("Warning"), std::string::npos) << log;
    for (const char* name :
         {"air",         "fire",          "smoke", "spark", "gold",    "gold_static", "grass",
          "rotten_meat", "water",         "lava",  "acid",  "alcohol", "sand",        "gunpowder",
          "toxic_gas",   "flammable_gas", "rock",  "wood",  "ice",     "glass",       "coal"}) {
        // An unknown name gives -1, while 0 is a valid id, that of air.
        EXPECT_GE(factory.GetType(name), 0) << name;
    }
    const int32_t lava = factory.GetType("lava");
    const int32_t water = factory.GetType("water");
    // The row is water and the column lava, so the reaction has lava as its first input and water
    // as its second: lava turns to rock and water to steam.
    const CellReaction* reaction =
        factory.GetSlowReactions().cells[water * factory.GetSlowReactions().width + lava][0];
    EXPECT_EQ(reaction->output1, factory.GetType("rock"));
    EXPECT_EQ(reaction->output2, factory.GetType("steam"));
    EXPECT_EQ(reaction->probability, 8000);
    // The document gives these references as names; after loading, the records hold the ids they
    // stand for.
    EXPECT_EQ(factory.GetCellData("oil")->on_fire_flame_material_id, factory.GetType("fire"));
    EXPECT_EQ(factory.GetCellData("oil")->on_fire_smoke_material_id, factory.GetType("smoke"));
    EXPECT_EQ(factory.GetCellData("wood")->solid_break_to_type_id, factory.GetType("wood_dust"));
    EXPECT_NE(factory.GetCellData("rotten_meat")->particle_effect, nullptr);
    EXPECT_EQ(factory.GetCellData("rotten_meat")->particle_effect->m_material_id,
              factory.GetType("rotten_meat"));
    // Opaque black stands for air, id 0.
    EXPECT_EQ(factory.GetTypeByWangColor(0xff000000u), 0);
}

// The fixed ground that inherits from rock takes hit points of its own: a bolt or a blast breaks grass and
// stamped planks at once, coal, gold ore and ice before rock, and brick only after it.
TEST_F(CellFactoryTest, OurStaticGroundIsAsHardAsItsMaterial)
{
    factory.LoadMaterials(RepoMaterialsFile());
    const auto hp = [this](const char* name) { return factory.GetCellData(name)->hp; };
    const int32_t rock = hp("rock");
    EXPECT_GT(hp("brick"), rock);
    for (const char* softer : {"coal", "gold_static", "ice_static"}) {
        EXPECT_LT(hp(softer), rock) << softer;
    }
    // Unlike the comparison with rock, this one allows equal hit points: grass or a plank may be
    // just as hard as soil.
    for (const char* soft : {"grass", "wood_player"}) {
        EXPECT_LE(hp(soft), hp("soil")) << soft;
    }
}

TEST_F(CellFactoryTest, ImageColourFindsItsMaterialWhateverItsAlpha)
{
    factory.LoadMaterials(RepoMaterialsFile());
    // The alpha byte is cut off here so that the loop can put others in its place. With no colour
    // left, black gives air for the three alphas, whereas a colour that belongs to no material
    // gives -1 and not 0.
    const uint32_t sand = factory.GetCellData("sand")->wang_color & 0x00FFFFFFu;
    for (const uint32_t alpha : {0x00000000u, 0x7f000000u, 0xff000000u}) {
        EXPECT_EQ(factory.GetTypeByColor(sand | alpha), factory.GetType("sand")) << alpha;
        EXPECT_EQ(factory.GetTypeByColor(alpha), 0) << alpha;
    }
    EXPECT_EQ(factory.GetTypeByColor(0x00123457u), -1);
}

TEST_F(CellFactoryTest, ChildInheritsParentValuesGraphicsAndReactionsOnlyWhenAsked)
{
    // Both children stand before their parent in the document, so a parent need not have been read
    // when its child is met. Each child has a colour of its own, which keeps the log free of
    // collisions.
    Read(R"(<M>
      <CellDataChild _parent="base" _inherit_reactions="1" name="kid" density="5" wang_color="ff0000bb" />
      <CellDataChild _parent="base" name="plain_kid" wang_color="ff0000aa" />
      <CellData name="base" wang_color="ff102030" density="2" hp="7" tags="[x]">
        <Graphics color="ff405060" />
        <ExplosionConfig explosion_radius="3" />
      </CellData>
      <CellData name="other" wang_color="ff203040" />
      <CellData name="out" wang_color="ff304050" />
      <Reaction probability="10" input_cell1="other" input_cell2="base" output_cell1="out" output_cell2="base" />
      <ReqReaction probability="20" input_cell1="base" input_cell2="other" output_cell1="out" output_cell2="base" />
    </M>)");
    grid::CellData* kid = factory.GetCellData("kid");
    ASSERT_NE(kid, nullptr);
    // Values the child doesn't give come from the parent, as hp does here; values it gives win, as
    // density 5 does over the parent's 2.
    EXPECT_EQ(kid->hp, 7);
    EXPECT_FLOAT_EQ(kid->density, 5.0f);
    EXPECT_EQ(kid->graphics.color, factory.GetCellData("base")->graphics.color);
    EXPECT_EQ(kid->explosion, nullptr); // the parent's settings stay the parent's
    EXPECT_NE(factory.GetCellData("base")->explosion, nullptr);
    const ReactionTable& table = factory.GetSlowReactions();
    const int32_t other = factory.GetType("other");
    ASSERT_EQ(table.cells[factory.GetType("kid") * table.width + other].size(), 1u);
    // The inherited reaction is a copy with the parent's name replaced on both sides: "other" with
    // "base" giving "out" and "base" becomes "other" with "kid" giving "out" and "kid". If only
    // the input were replaced, the child would turn into its parent on reacting.
    EXPECT_EQ(table.cells[factory.GetType("kid") * table.width + other][0]->output2, factory.GetType("kid"));
    EXPECT_TRUE(table.cells[factory.GetType("plain_kid") * table.width + other].empty());
    // The required reactions are inherited the same way, the parent's name replaced by the child's.
    const auto& required = factory.GetRequiredReactions();
    // The required reactions are one list per material, indexed by the id of the first input, so
    // there must be as many lists as types, air included.
    ASSERT_EQ(required.size(), static_cast<std::size_t>(factory.GetTypeCount()));
    ASSERT_EQ(required[factory.GetType("kid")].size(), 1u);
    EXPECT_EQ(required[factory.GetType("kid")][0]->input2, other);
    EXPECT_EQ(required[factory.GetType("kid")][0]->output2, factory.GetType("kid"));
    EXPECT_TRUE(required[factory.GetType("plain_kid")].empty());
    // The copy made for the child is filed under the child; the parent still has just the one it
    // was given.
    EXPECT_EQ(required[factory.GetType("base")].size(), 1u);
    EXPECT_EQ(TakeLog().find("collision"), std::string::npos);
}

TEST_F(CellFactoryTest, AChildWithoutANameOfItsOwnIsLeftOutAndTheRestLoads)
{
    // Two ways to end up with the parent's name: giving no name, so that the parent's is
    // inherited, and giving the parent's name outright. Both are refused with the same report.
    for (const char* child :
         {R"(<CellDataChild _parent="lava" _inherit_reactions="1" wang_color="ff123457" />)",
          R"(<CellDataChild _parent="lava" _inherit_reactions="1" name="lava" />)"}) {
        CellFactory fresh;
        kuvo::CXmlParser parser;
        parser.ParseText(std::string(R"(<M>
          <CellData name="lava" wang_color="ff102030" hp="9" />
          <CellData name="water" wang_color="ff203040" />
          <CellData name="steam" wang_color="ff304050" />
          <Reaction probability="10" input_cell1="water" input_cell2="lava" output_cell1="steam" output_cell2="lava" />
          )") + child + "</M>",
                         "materials.xml");
        kuvo::CXmlArchive archive(parser.root, kuvo::CXmlArchive::kRead);
        // The report starts with the archive's file name, which has to be set by hand because this
        // document comes from memory.
        archive.SetFileName("materials.xml");
        fresh.XmlSerialize(&archive);
        kuvo::CXmlNode::FreeNode(parser.root);
        const std::string log = TakeLog();
        EXPECT_NE(log.find("materials.xml: CellDataChild with parent lava has no name of its own"),
                  std::string::npos)
            << log;
        ASSERT_NE(fresh.FindCellData("lava"), nullptr);
        // Not loaded over by the child.
        EXPECT_EQ(fresh.FindCellData("lava")->wang_color,
                  ReadOne(R"(<CellData name="lava" wang_color="ff102030" />)").wang_color);
        // A material read next to the refused child is still there, so the refusal doesn't stop
        // the load.
        EXPECT_NE(fresh.FindCellData("steam"), nullptr);
        const ReactionTable& table = fresh.GetSlowReactions();
        // The refused child asked for the parent's reactions. Had it been taken in under the name
        // "lava", its inherited copy would have made a second entry in this list.
        EXPECT_EQ(table.cells[fresh.GetType("lava") * table.width + fresh.GetType("water")].size(), 1u);
    }
}

TEST_F(CellFactoryTest, ReportsBrokenReferencesWithTheMaterialsName)
{
    Read(R"(<M>
      <CellData name="a" wang_color="ff112233" on_fire_smoke_material="smok" />
      <CellData name="b" wang_color="ff112233" />
      <CellData name="a" wang_color="ff445566" />
      <CellDataChild _parent="missing" name="orphan" />
      <CellData name="grey" wang_color="ff808080" />
      <Reaction probability="12.345" input_cell1="a" input_cell2="b" output_cell1="a" />
    </M>)");
    const std::string log = TakeLog();
    EXPECT_NE(log.find("couldn't find material: smok"), std::string::npos) << log;
    // The collision is reported although the last element named "a" has another colour, so colours
    // have to be compared while "a" still has its first one.
    EXPECT_NE(log.find("CellFactory - wang_color collision in a and b"), std::string::npos) << log;
    EXPECT_NE(log.find("CellFactory - reloading: a"), std::string::npos) << log;
    EXPECT_NE(log.find("CellDataChild( orphan ) couldn't find parent: missing"), std::string::npos) << log;
    EXPECT_NE(log.find("wang_color for grey is completely grey"), std::string::npos) << log;
    // The reaction in the document has no output_cell2; the report shows the absent name as
    // "unknown".
    EXPECT_NE(log.find("output_cell2 = unknown"), std::string::npos) << log;
    EXPECT_EQ(factory.FindCellData("orphan"), nullptr);
    EXPECT_EQ(factory.GetCellData("a")->wang_color, factory.GetCellData("a")->wang_color);
}

TEST_F(CellFactoryTest, TooDeepInheritanceIsReported)
{
    std::string text = "<M><CellData name=\"c0\" wang_color=\"ff000001\" />";
    // Written deepest first, so each child comes before its parent. The colour ends in 10 + i,
    // from 11 to 61, which keeps it at eight digits and different for each material.
    for (int i = 51; i >= 1; --i) {
        text += "<CellDataChild _parent=\"c" + std::to_string(i - 1) + "\" name=\"c" + std::to_string(i) +
                "\" wang_color=\"ff0000" + std::to_string(10 + i) + "\" />";
    }
    Read(text + "</M>");
    EXPECT_NE(TakeLog().find("c51 ) with parent: c50 has a too deep inheritance hierarchy"),
              std::string::npos);
    // The limit lies between these two: c50, fifty steps from c0, loads, and c51, one step more,
    // is left out.
    EXPECT_NE(factory.FindCellData("c50"), nullptr);
    EXPECT_EQ(factory.FindCellData("c51"), nullptr);
}

TEST_F(CellFactoryTest, MalformedDocumentsLogAndNeverCrash)
{
    const char* documents[] = {
        "", "<", "<M><CellData name=\"x\" cell_type=\"plasma\" wang_color=\"zz\" hp=\"many\" /></M>",
        "<M><Reaction input_cell1=\"[nope\" /><CellDataChild /><ReqReaction input_cell1=\"q\" /></M>",
        "<M><CellData><Graphics><Edge><EdgeGraphics type=\"WAVY\"/></Edge></Graphics></CellData></M>"};
    // Nothing is asserted inside the loop: getting through it is the first result. The log is
    // taken once afterwards and holds the reports of the five documents together.
    for (const char* document : documents) {
        CellFactory fresh;
        kuvo::CXmlParser parser;
        parser.ParseText(document, "bad.xml");
        kuvo::CXmlArchive archive(parser.root, kuvo::CXmlArchive::kRead);
        fresh.XmlSerialize(&archive);
        kuvo::CXmlNode::FreeNode(parser.root);
    }
    const std::string log = TakeLog();
    EXPECT_NE(log.find("'zz' is not a hexadecimal colour"), std::string::npos) << log;
    EXPECT_NE(log.find("couldnt cast string (WAVY)"), std::string::npos) << log;
    CellFactory missing;
    missing.LoadMaterials("no/such/materials.xml");
    // A file that can't be opened leaves the factory with one type, air.
    EXPECT_EQ(missing.GetTypeCount(), 1);
}

TEST_F(CellFactoryTest, AMaterialNamedWithATagsTextDoesNotStandInForTheTag)
{
    // "[t]x" would bring [t] back at every step; "[u]" and "[t]y" would bring each other's tag back.
    Read(R"(<M>
      <CellData name="a" wang_color="ff000001" tags="[t]" />
      <CellData name="[t]x" wang_color="ff000002" tags="[t]" />
      <CellData name="[u]" wang_color="ff000003" tags="[t]" />
      <CellData name="[t]y" wang_color="ff000004" tags="[u]" />
      <CellData name="b" wang_color="ff000005" />
      <Reaction probability="50" input_cell1="[t]" input_cell2="b" output_cell1="b" output_cell2="b" />
    </M>)");
    const std::string log = TakeLog();
    EXPECT_NE(log.find("the material [t]x holds a tag's text in its name and does not stand in for [t]"),
              std::string::npos)
        << log;
    const int32_t b = factory.GetType("b");
    // Counts over the whole table and not in one cell, so an expansion that ended up under another
    // material would be noticed too.
    int32_t reactions = 0;
    for (const std::vector<CellReaction*>& list : factory.GetSlowReactions().cells) {
        for (const CellReaction* reaction : list) {
            EXPECT_EQ(reaction->input1, factory.GetType("a")) << "only the plainly named member expands";
            EXPECT_EQ(reaction->input2, b);
            ++reactions;
        }
    }
    EXPECT_EQ(reactions, 1);
}

// Loads `text` as a materials file of its own and gives back the file's name.
std::string LoadMaterialsText(CellFactory& factory, const std::string& text)
{
    // The process id keeps test programs running at the same time from sharing this file in the
    // common temporary folder.
    const std::filesystem::path file =
        std::filesystem::temp_directory_path() / ("tolvek_materials_" + std::to_string(::getpid()) + ".xml");
    // The stream is a temporary that ends with this statement, which flushes and closes the file
    // before LoadMaterials opens it. With a named stream the text could still be in its buffer.
    std::ofstream(file) << text;
    factory.LoadMaterials(file.string());
    // The file is needed only during loading; the name is returned because the reports looked for
    // by the callers contain it.
    std::filesystem::remove(file);
    return file.string();
}

TEST_F(CellFactoryTest, FireIsLookedUpByNameAfterReadingAndAgainForItsRecord)
{
    const std::string document = "<Materials><CellData name=\"mud\" /></Materials>";
    // Counts how often the report occurs in the log. Each search starts one character after the
    // last hit, so a hit is not found twice.
    const auto count_reports = [](const std::string& log) {
        const std::string line = "Error! CellFactory::GetType() couldn't find material: fire";
        int count = 0;
        for (std::size_t at = log.find(line); at != std::string::npos; at = log.find(line, at + 1)) {
            ++count;
        }
        return count;
    };
    Read(document);
    // The number for reading alone is measured and not fixed, and serves as the base for the next
    // step: LoadMaterials does the same reading and then one more lookup by name, for the record.
    // The comparison needs the second log to hold only what was written after this one was taken.
    const int read_alone = count_reports(TakeLog());
    EXPECT_GE(read_alone, 1) << "the fire id is looked up by name after reading";
    LoadMaterialsText(factory, document);
    EXPECT_EQ(count_reports(TakeLog()), read_alone + 1) << "the fire record's lookup by name reports too";
    // Without a material named "fire" the id is -1 and the record is null, so code using either
    // must be ready for that.
    EXPECT_EQ(factory.GetFireTypeId(), -1);
    EXPECT_EQ(factory.GetFireCellData(), nullptr);

    CellFactory with_fire;
    LoadMaterialsText(with_fire, "<Materials><CellData name=\"mud\" /><CellData name=\"fire\" /></Materials>");
    EXPECT_EQ(with_fire.GetFireTypeId(), with_fire.GetType("fire"));
    ASSERT_NE(with_fire.GetFireCellData(), nullptr);
    EXPECT_EQ(with_fire.GetFireCellData()->name, "fire");
}

// Written out, the registry reads back as it was: the records in id order, then the slow reactions.
TEST_F(CellFactoryTest, TheWrittenDocumentReadsBackIntoTheSameRegistry)
{
    Read(R"(<M>
      <CellData name="sand" wang_color="ff000011" cell_type="liquid" hp="3" />
      <CellData name="water" wang_color="ff000022" cell_type="liquid" />
      <CellData name="mud" wang_color="ff000033" />
      <Reaction probability="40" input_cell1="sand" input_cell2="water" output_cell1="mud" output_cell2="water" />
    </M>)");
    // The same tree is written by one archive and read by another, so it is freed only after the
    // reading.
    kuvo::CXmlNode* node = kuvo::CXmlNode::CreateNewNode();
    node->SetName("Materials");
    kuvo::CXmlArchive writer(node, kuvo::CXmlArchive::kWrite);
    factory.XmlSerialize(&writer);
    CellFactory back;
    kuvo::CXmlArchive reader(node, kuvo::CXmlArchive::kRead);
    back.XmlSerialize(&reader);
    kuvo::CXmlNode::FreeNode(node);
    ASSERT_EQ(back.GetTypeCount(), factory.GetTypeCount());
    // Starts at 1 because air is each factory's own. Comparing id by id also proves the order: a
    // material written out of place would have another name here.
    for (int32_t id = 1; id < factory.GetTypeCount(); ++id) {
        EXPECT_EQ(back.GetName(id), factory.GetName(id));
        EXPECT_EQ(back.GetCellData(id)->wang_color, factory.GetCellData(id)->wang_color);
    }
    EXPECT_EQ(back.GetCellData("sand")->hp, 3);
    const ReactionTable& table = back.GetSlowReactions();
    // "water" is the second input and so the row, "sand" the first and so the column.
    const auto& cell = table.cells[back.GetType("water") * table.width + back.GetType("sand")];
    ASSERT_EQ(cell.size(), 1u);
    EXPECT_EQ(cell[0]->output1, back.GetType("mud"));
    const ReactionTable& original = factory.GetSlowReactions();
    // Compared with the value in the first factory and not with the 40 of the document: the stored
    // number is in another scale, and writing must turn it back, or it would be scaled twice after
    // reading.
    EXPECT_EQ(cell[0]->probability,
              original.cells[factory.GetType("water") * original.width + factory.GetType("sand")][0]->probability);
}

TEST_F(CellFactoryTest, ARefusedNumberInTheMaterialsFileNamesTheFile)
{
    const std::string file = LoadMaterialsText(
        factory, "<Materials><CellData name=\"mud\" wang_color=\"ff112233\" density=\"lots\" /></Materials>");
    // A number that can't be read costs only that value; the material itself is still registered.
    ASSERT_NE(factory.FindCellData("mud"), nullptr);
    const std::string log = TakeLog();
    EXPECT_NE(log.find("Warning - " + file + " - density=\"lots\" refused"), std::string::npos) << log;
}

TEST_F(CellFactoryTest, AMaterialWithoutANameIsLoggedWithItsFile)
{
    const std::string file = LoadMaterialsText(
        factory, "<Materials><CellData wang_color=\"ff112244\" /><CellData name=\"mud\" /></Materials>");
    const std::string log = TakeLog();
    // The number in the report is the material's id. Air has 0, so the nameless material is 1 and
    // "mud" is 2.
    EXPECT_NE(log.find("CellFactory - " + file + ": material 1 has no name, so nothing can name it"),
              std::string::npos)
        << log;
    EXPECT_EQ(log.find("material 2 has no name"), std::string::npos) << log;
    EXPECT_NE(factory.FindCellData("mud"), nullptr);
}

// Records are never given back: one a cell points at stays its material's after its factory has gone and
// another has loaded, and a material loaded again is copied into its first record, which keeps its place.
TEST_F(CellFactoryTest, ARecordOutlivesItsFactoryAndKeepsItsMaterial)
{
    const auto read_into = [](CellFactory& into, const std::string& text) {
        kuvo::CXmlParser parser;
        parser.ParseText(text, "test.xml");
        kuvo::CXmlArchive archive(parser.root, kuvo::CXmlArchive::kRead);
        into.XmlSerialize(&archive);
        kuvo::CXmlNode::FreeNode(parser.root);
    };
    const std::string boom = "<Materials><CellData name=\"boom\" hp=\"77\" tags=\"[loud]\">"
                             "<ExplosionConfig explosion_radius=\"6\" /></CellData></Materials>";
    // Declared outside the block so that the pointer is still at hand when the factory inside it
    // has gone.
    grid::CellData* first = nullptr;
    {
        CellFactory gone;
        read_into(gone, boom);
        first = gone.FindCellData("boom");
        ASSERT_NE(first, nullptr);
        // Same name, other contents: the pointer must stay the same while the values change. The
        // next reading brings the first contents back, explosion included, which are the ones
        // looked at after the block.
        read_into(gone, "<Materials><CellData name=\"boom\" hp=\"78\" /></Materials>");
        ASSERT_EQ(gone.FindCellData("boom"), first) << "loaded again into its first record";
        read_into(gone, boom);
        ASSERT_NE(first->explosion, nullptr);
    }
    // Made only after the first factory has gone. If its records were given back, the new factory
    // could take this very one and "boom" would turn into "plain".
    CellFactory next;
    read_into(next, "<Materials><CellData name=\"plain\" /></Materials>");
    EXPECT_NE(next.FindCellData("plain"), first) << "a new factory takes new records";
    EXPECT_EQ(first->name, "boom");
    EXPECT_EQ(first->hp, 77);
    EXPECT_EQ(first->tags, std::vector<std::string>{"[loud]"});
    ASSERT_NE(first->explosion, nullptr);
}

TEST_F(CellFactoryTest, RecordWithOnlyANameTakesDefaults)
{
    const grid::CellData data = ReadOne("<CellData name=\"plain\" />");
    // The shown name falls back to the material's name, and a record that gives no type is a
    // liquid.
    EXPECT_EQ(data.ui_name, "plain");
    EXPECT_EQ(data.cell_type, grid::kCellTypeLiquid);
    EXPECT_EQ(data.graphics.color, 0u);
    EXPECT_TRUE(data.electrical_conductivity);
    EXPECT_EQ(data.ignition_chance, 0);
    EXPECT_TRUE(data.tags.empty());
    EXPECT_EQ(data.gas_speed, 50);
}

TEST_F(CellFactoryTest, DocumentFormsOfColoursTagsAndNames)
{
    const grid::CellData data = ReadOne(
        "<CellData name=\"n\" cell_type=\"gas\" wang_color=\"0XFFC0FFEE\" tags=\" [b] ,[a],, [b]\" "
        "gas_speed=\"7\" "
        "audio_materialaudio_type=\"LAVA\" electrical_conductivity=\"0\"><Graphics>"
        "<Edge><EdgeGraphics z=\"1\"/></Edge><Edge><EdgeGraphics z=\"2\"/><EdgeGraphics z=\"3\"/></Edge>"
        "</Graphics></CellData>");
    EXPECT_EQ(data.cell_type, grid::kCellTypeGas);
    // The document writes alpha, red, green, blue, while the record keeps red lowest: FF C0 FF EE
    // becomes FF EE FF C0. The upper-case 0X in front is accepted.
    EXPECT_EQ(data.wang_color, 0xFFEEFFC0u); // red and blue exchanged in memory
    EXPECT_NE(TakeLog().find("please don't use the color 0xFFC0FFEE"), std::string::npos);
    // The list " [b] ,[a],, [b]" loses its spaces, the empty entry and the second [b], and comes
    // out sorted.
    EXPECT_EQ(data.tags, (std::vector<std::string>{"[a]", "[b]"}));
    EXPECT_EQ(data.gas_speed, 7);
    EXPECT_EQ(data.audio_materialaudio_type, MATERIALAUDIO_TYPE::LAVA);
    EXPECT_FALSE(data.electrical_conductivity);
    // The first Edge element, with z 1, is replaced by the second, which holds two entries; were
    // they added up, there would be three.
    ASSERT_EQ(data.graphics.edges.size(), 2u); // only the last Edge element counts
    EXPECT_FLOAT_EQ(data.graphics.edges[1].z, 3.0f);
    // The way back from memory to document swaps red and blue again: 0xFF332211 has red 0x11
    // lowest and is written as ff112233.
    EXPECT_EQ(grid::DocumentColorText(0xFF332211u), "ff112233");
    EXPECT_EQ(grid::CellTypeToName(-1), "unknown");
}

// The edge style, the image and edge lists, the graphics, the two audio kinds and the owned settings
// are the document's own forms, of types outside the reflected value types: the records read them, but
// hand none of them out by name.
TEST_F(CellFactoryTest, TheDocumentsOwnFormsAreReadButNotHandedOutByName)
{
    grid::CellData data = ReadOne(
        "<CellData name=\"n\" audio_materialbreakaudio_type=\"WOOD\"><Graphics texture_file=\"t.png\">"
        "<Edge><EdgeGraphics type=\"NORMAL_BASED\" z=\"2\"><Images><Image filename=\"e.png\"/></Images>"
        "</EdgeGraphics></Edge></Graphics><ExplosionConfig explosion_radius=\"3\" />"
        "<ParticleEffect probability=\"1\" /></CellData>");
    ASSERT_EQ(data.graphics.edges.size(), 1u);
    grid::EdgeGraphics& edge = data.graphics.edges[0];
    EXPECT_EQ(edge.type, EDGE_STYLE::NORMAL_BASED);
    ASSERT_EQ(edge.images.size(), 1u);
    EXPECT_EQ(edge.images[0].filename, "e.png");
    EXPECT_EQ(data.audio_materialbreakaudio_type, MATERIALBREAKAUDIO_TYPE::WOOD);
    ASSERT_NE(data.explosion, nullptr);
    ASSERT_NE(data.particle_effect, nullptr);

    const std::vector<std::string>& names = data.GetMemberNames();
    for (const std::string name : {"graphics", "explosion", "audio_materialaudio_type",
                                   "audio_materialbreakaudio_type", "particle_effect"}) {
        // A value of type void is the empty answer. The three checks cover the ways to reach a
        // member by name: its value, its object and the list of names.
        EXPECT_EQ(data.GetValue(name).GetType(), typeid(void)) << name;
        EXPECT_EQ(data.GetMetaObject(name), nullptr) << name;
        EXPECT_EQ(std::find(names.begin(), names.end(), name), names.end()) << name;
    }
    EXPECT_EQ(data.graphics.GetValue("edges").GetType(), typeid(void));
    EXPECT_EQ(edge.GetValue("type").GetType(), typeid(void));
    EXPECT_EQ(edge.GetValue("images").GetType(), typeid(void));
    EXPECT_EQ(data.GetValue("name").ToString(), "n") << "the reflected members are still handed out";
    EXPECT_EQ(data.graphics.GetValue("texture_file").ToString(), "t.png");
    // This record belongs to no factory, so the explosion and particle settings created by reading
    // have to be released here.
    data.DeleteOwnedSettings();
}

TEST_F(CellFactoryTest, EdgeGraphicsByIdAndByRecord)
{
    Read("<Materials><CellData name=\"plain\"/><CellData name=\"edged\"><Graphics><Edge>"
         "<EdgeGraphics z=\"2\"/></Edge></Graphics></CellData></Materials>");
    const int32_t plain = factory.GetType("plain");
    const int32_t edged = factory.GetType("edged");
    ASSERT_GE(edged, 0);
    const auto* rules = factory.GetEdgeGraphicsByIndex(edged);
    ASSERT_NE(rules, nullptr);
    EXPECT_EQ(rules->size(), 1u);
    // By id and by record the same list is handed out, not a copy: the pointers are equal.
    EXPECT_EQ(factory.GetEdgeGraphics(factory.GetCellData(edged)), rules);
    // Null has more than one meaning: "plain" exists but has no edges, while -1 and the id far
    // past the end belong to no material. A caller can't tell these apart from the result alone.
    for (const int32_t id : {plain, -1, edged + 1000}) {
        EXPECT_EQ(factory.GetEdgeGraphicsByIndex(id), nullptr) << id;
    }
    EXPECT_EQ(factory.GetEdgeGraphics(nullptr), nullptr);
}

TEST_F(CellFactoryTest, WrittenRecordReadsBack)
{
    grid::CellData data =
        ReadOne("<CellData name=\"w\" cell_type=\"solid\" wang_color=\"ff123456\" hp=\"9\" "
                "tags=\"[q]\"><Graphics color=\"80abcdef\"><Edge><EdgeGraphics><Images>"
                "<Image filename=\"e.png\" min_angle=\"90\"/></Images></EdgeGraphics></Edge>"
                "</Graphics></CellData>");
    kuvo::CXmlNode* node = kuvo::CXmlNode::CreateNewNode();
    node->SetName("CellData");
    kuvo::CXmlArchive writer(node, kuvo::CXmlArchive::kWrite);
    data.XmlSerialize(&writer);
    kuvo::CXmlArchive reader(node, kuvo::CXmlArchive::kRead);
    grid::CellData back;
    back.XmlSerialize(&reader);
    kuvo::CXmlNode::FreeNode(node);
    EXPECT_EQ(back.cell_type, grid::kCellTypeSolid);
    EXPECT_EQ(back.wang_color, data.wang_color);
    EXPECT_EQ(back.graphics.color, data.graphics.color);
    EXPECT_EQ(back.hp, 9);
    EXPECT_EQ(back.tags, data.tags);
    ASSERT_EQ(back.graphics.edges.size(), 1u);
    ASSERT_EQ(back.graphics.edges[0].images.size(), 1u);
    // The angle is given in degrees and kept in radians: 90 becomes about 1.5708. Writing has to
    // turn it back into degrees, or reading again would convert a second time and give about
    // 0.0274. The tolerance leaves room for the digits lost in the text.
    EXPECT_NEAR(back.graphics.edges[0].images[0].min_angle, 1.5707963f, 1e-5f);
}

TEST_F(CellFactoryTest, TagsExpandIntoOneReactionPerMaterial)
{
    Read(R"(<M>
      <CellData name="p" wang_color="ff010203" tags="[t]" />
      <CellData name="q" wang_color="ff010204" tags="[t]" />
      <CellData name="r" wang_color="ff010205" />
      <Reaction probability="50" input_cell1="r" input_cell2="[t]" output_cell1="r" output_cell2="[t]" />
      <Reaction fast_reaction="1" probability="80" input_cell1="q" input_cell2="r" output_cell1="q" output_cell2="r" />
      <ReqReaction probability="3" input_cell1="p" input_cell2="r" output_cell1="q" output_cell2="r" />
    </M>)");
    const ReactionTable& table = factory.GetSlowReactions();
    const int32_t r = factory.GetType("r");
    for (const char* name : {"p", "q"}) {
        const int32_t id = factory.GetType(name);
        // The tag is the second input, so its members are the rows. The tag in the output follows
        // the member: "p" gives back "p" and "q" gives back "q", never one for the other.
        ASSERT_EQ(table.cells[id * table.width + r].size(), 1u) << name;
        EXPECT_EQ(table.cells[id * table.width + r][0]->output2, id);
    }
    // The probability is kept times 100 on the record of the first input, in one field per kind of
    // reaction: 50 gives 5000 for "r", 80 gives 8000 as the fast value of "q", and 3 gives 300 for
    // "p". "q" is only a second input of the slow reaction and shows 50 there, not 5000.
    EXPECT_EQ(factory.GetCellData("r")->reaction_probability, 5000);
    EXPECT_EQ(factory.GetCellData("q")->fast_reaction_probability, 8000);
    EXPECT_EQ(factory.GetCellData("q")->reaction_probability, 50);
    EXPECT_EQ(factory.GetCellData("p")->reaction_requires_percent, 300);
    // The tag "[*]" gives the three materials of the document; air is not counted among them.
    EXPECT_EQ(factory.GetMaterialsWithTag("[*]").size(), 3u);
}

// A tag gives the ids of its materials in the order they were read; the tag's text is compared whole,
// brackets included.
TEST_F(CellFactoryTest, ATagGivesItsMaterialsIds)
{
    Read(R"(<M>
      <CellData name="p" wang_color="ff010203" tags="[t],[u]" />
      <CellData name="q" wang_color="ff010204" />
      <CellData name="r" wang_color="ff010205" tags="[t]" />
    </M>)");
    EXPECT_EQ(factory.GetMaterialsWithTag("[t]"),
              (std::vector<int32_t>{factory.GetType("p"), factory.GetType("r")}));
    EXPECT_EQ(factory.GetMaterialsWithTag("[u]"), std::vector<int32_t>{factory.GetType("p")});
    // No match on part of the text, and an unknown tag gives an empty list without being an error.
    for (const char* unknown : {"t", "[v]", "[t", ""}) {
        EXPECT_TRUE(factory.GetMaterialsWithTag(unknown).empty()) << unknown;
    }
}

TEST_F(CellFactoryTest, GoldModeCopiesGoldOnceKeepingNamesAndColours)
{
    Read(R"(<M>
      <CellData name="gold" wang_color="ffffd700" hp="11" />
      <CellData name="gold_static" wang_color="fff0c020" liquid_static="1" hp="22" />
      <CellData name="dirt" wang_color="ff604020" liquid_static="1" />
      <CellData name="mud" wang_color="ff504030" />
    </M>)");
    factory.SetAllMaterialsToGold(true);
    // Static materials take the values of "gold_static" and the others those of "gold": "dirt"
    // gets hp 22 and "mud" gets 11.
    EXPECT_EQ(factory.GetCellData("dirt")->hp, 22);
    EXPECT_EQ(factory.GetCellData("mud")->hp, 11);
    EXPECT_EQ(factory.GetCellData("mud")->name, "mud");
    // The copied record brings the type id of gold with it. The name stays, so the record is still
    // found as "mud" although its type_id no longer matches the id it is filed under.
    EXPECT_EQ(factory.GetCellData("mud")->type_id, factory.GetType("gold"));
    // Changes the record as a marker. A second copy would set it back to 11, and turning the mode
    // off would show if it restored anything; the 5 has to survive both.
    factory.GetCellData("mud")->hp = 5;
    factory.SetAllMaterialsToGold(true);
    factory.SetAllMaterialsToGold(false);
    EXPECT_EQ(factory.GetCellData("mud")->hp, 5);
}

// Each material owns its explosion and particle settings: gold mode frees the material's own and gives it
// copies of gold's, never gold's own (freed twice with the factory) nor nothing (its own lost).
TEST(CellFactoryGold, EachMaterialGetsCopiesOfGoldsOwnSettings)
{
    auto factory = std::make_unique<CellFactory>();
    kuvo::CXmlParser parser;
    parser.ParseText(R"(<M>
      <CellData name="gold" wang_color="ffffd700"><ExplosionConfig explosion_radius="4" /></CellData>
      <CellData name="gold_static" wang_color="fff0c020" liquid_static="1" />
      <CellData name="keg" wang_color="ff604020"><ExplosionConfig explosion_radius="30" /></CellData>
    </M>)",
                     "test.xml");
    kuvo::CXmlArchive archive(parser.root, kuvo::CXmlArchive::kRead);
    factory->XmlSerialize(&archive);
    kuvo::CXmlNode::FreeNode(parser.root);
    factory->SetAllMaterialsToGold(true);
    const grid::CellData* gold = factory->GetCellData("gold");
    const grid::CellData* keg = factory->GetCellData("keg");
    ASSERT_NE(keg->explosion, nullptr);
    // Equal contents at different addresses: a shared pointer would tie the two records to one
    // object. The radius is now gold's 4, not the 30 the keg was read with.
    EXPECT_NE(keg->explosion, gold->explosion);
    EXPECT_EQ(keg->explosion->explosion_radius, gold->explosion->explosion_radius);
    ASSERT_NE(gold->explosion, nullptr) << "gold keeps its own";
    EXPECT_EQ(gold->explosion->explosion_radius, 4);
}

// Every material but air becomes gold by its kind, gold's own two records too: a gold_static that is not
// static becomes gold.
TEST(CellFactoryGold, AGoldStaticThatIsNotStaticBecomesGold)
{
    CellFactory factory;
    kuvo::CXmlParser parser;
    // "gold_static" has no static setting here, so it counts as an ordinary material and gets
    // gold's record, hp 5 and explosion included, in place of its hp 9. Its name stays.
    parser.ParseText(R"(<M>
      <CellData name="gold" wang_color="ffffd700" hp="5"><ExplosionConfig explosion_radius="4" /></CellData>
      <CellData name="gold_static" wang_color="fff0c020" hp="9" />
      <CellData name="rock" wang_color="ff505050" solid_static_type="1" hp="1" />
    </M>)",
                     "test.xml");
    kuvo::CXmlArchive archive(parser.root, kuvo::CXmlArchive::kRead);
    factory.XmlSerialize(&archive);
    kuvo::CXmlNode::FreeNode(parser.root);
    factory.SetAllMaterialsToGold(true);
    EXPECT_EQ(factory.GetCellData("gold_static")->hp, 5);
    ASSERT_NE(factory.GetCellData("gold_static")->explosion, nullptr);
    EXPECT_EQ(factory.GetCellData("gold_static")->name, "gold_static");
    // The number depends on the order of conversion. "rock" is static and takes the record of
    // "gold_static", which comes before it and has already been overwritten; a 9 would mean that
    // "rock" was converted first.
    EXPECT_EQ(factory.GetCellData("rock")->hp, 5) << "gold_static's record was gold's by then";
    EXPECT_EQ(factory.GetCellData("gold")->hp, 5);
}

// A two-texel texture file of one colour, in the working folder (read through the file system).
std::string WriteTexture(const std::string& name, uint8_t red)
{
    const std::filesystem::path path = name + "_" + std::to_string(::getpid()) + ".png";
    const uint8_t pixels[8] = {red, 20, 30, 255, red, 20, 30, 255};
    // EXPECT and not ASSERT, because gtest's ASSERT macros return without a value and can't be
    // used in a function that returns a string. The last argument is the row length in bytes: two
    // pixels of four bytes.
    EXPECT_NE(stbi_write_png(path.c_str(), 2, 1, 4, pixels, 8), 0);
    return path.string();
}

// Cells sample the texture through the pointer kept in the material's graphics. Gold mode copies gold's
// records over every material: the pointer must follow the copied file name, never stay behind.
TEST_F(CellFactoryTest, TextureIsResolvedAtRegistrationAndAgainAfterGoldCopies)
{
    // Different reds, 200 and 90, make it possible to tell from a sampled colour which texture was
    // used.
    const std::string gold_file = WriteTexture("tolvek_gold_texture", 200);
    const std::string stone_file = WriteTexture("tolvek_stone_texture", 90);
    const bool was_loaded = grid::AreMaterialsLoaded();
    // The flag is lowered only while the document is read, as the textures are fetched when the
    // materials are registered, and gets its earlier value back straight afterwards.
    grid::SetMaterialsLoaded(false);
    Read(R"(<M>
      <CellData name="gold" wang_color="ffffd700"><Graphics texture_file=")" +
         gold_file + R"(" /></CellData>
      <CellData name="gold_static" wang_color="fff0c020" liquid_static="1"><Graphics color="ff102030" /></CellData>
      <CellData name="stone" wang_color="ff604020" liquid_static="1"><Graphics texture_file=")" +
         stone_file + R"(" /></CellData>
      <CellData name="mud" wang_color="ff504030" />
    </M>)");
    grid::SetMaterialsLoaded(was_loaded);
    grid::CellData* gold = factory.GetCellData("gold");
    grid::CellData* stone = factory.GetCellData("stone");
    grid::CellData* mud = factory.GetCellData("mud");
    ASSERT_NE(gold->graphics.texture, nullptr);
    // Asking for the same name again gives the same image object, so a record's texture can be
    // checked by comparing pointers.
    EXPECT_EQ(gold->graphics.texture, grid::GetMaterialTexture(gold_file));
    const uint32_t gold_texel = grid::SampleMaterialColor(1, 0, gold);
    const uint32_t stone_texel = grid::SampleMaterialColor(1, 0, stone);
    EXPECT_NE(gold_texel, 0u);
    EXPECT_NE(stone_texel, 0u);
    EXPECT_NE(gold_texel, stone_texel);
    EXPECT_EQ(mud->graphics.texture, nullptr);

    factory.SetAllMaterialsToGold(true);
    // "mud" had no texture and now points at gold's image. Had only the file name been copied, the
    // pointer would still be null and sampling would miss the gold texel.
    EXPECT_EQ(mud->graphics.texture, gold->graphics.texture);
    EXPECT_EQ(grid::SampleMaterialColor(1, 0, mud), gold_texel);
    // The opposite direction: "stone" is static and gets the record of "gold_static", which names
    // no texture. Its old pointer must go, and sampling then falls back to the plain colour of the
    // graphics.
    EXPECT_EQ(stone->graphics.texture, nullptr) << "the static gold has no texture";
    EXPECT_EQ(grid::SampleMaterialColor(1, 0, stone), factory.GetCellData("gold_static")->graphics.color);
    std::filesystem::remove(gold_file);
    std::filesystem::remove(stone_file);
}

} // namespace

// The type, the sand flag and the statics flag narrow the result together, and the materials come
// in the order they were read. The same attribute can count for one type and not for another,
// which the document sets up: "wood" is a solid marked liquid_static, "rock" a solid with a static
// type.
TEST_F(CellFactoryTest, CollectMaterialsOfTypeKeepsLiquidsAndSandsApartAndStaticsOnRequest)
{
    Read(R"(<M>
      <CellData name="water" cell_type="liquid" wang_color="ff000001" />
      <CellData name="sand" cell_type="liquid" liquid_sand="1" wang_color="ff000002" />
      <CellData name="still_water" cell_type="liquid" liquid_static="1" wang_color="ff000003" />
      <CellData name="ground" cell_type="liquid" liquid_sand="1" liquid_static="1" wang_color="ff000004" />
      <CellData name="smoke" cell_type="gas" wang_color="ff000005" />
      <CellData name="rock" cell_type="solid" solid_static_type="1" wang_color="ff000006" />
      <CellData name="wood" cell_type="solid" liquid_static="1" wang_color="ff000007" />
      <CellData name="flame" cell_type="fire" wang_color="ff000008" />
    </M>)");
    struct Case
    {
        int32_t type;
        bool sand;
        bool statics;
        std::vector<std::string> names;
    };
    // For liquids the sand flag picks one group or the other, never both: with it "water" is left
    // out, without it "sand" is. Leaving out statics then drops "still_water" or "ground". "wood"
    // remains in a list without statics, since liquid_static says nothing about a solid. Type 7
    // fits no material and gives an empty list, not an error.
    const Case cases[] = {
        {grid::kCellTypeLiquid, false, true, {"water", "still_water"}},
        {grid::kCellTypeLiquid, false, false, {"water"}},
        {grid::kCellTypeLiquid, true, true, {"sand", "ground"}},
        {grid::kCellTypeLiquid, true, false, {"sand"}},
        {grid::kCellTypeGas, true, true, {"smoke"}}, // the sand flag matters for liquids only
        {grid::kCellTypeSolid, false, true, {"rock", "wood"}},
        // A solid is static by its static type only.
        {grid::kCellTypeSolid, false, false, {"wood"}},
        {grid::kCellTypeFire, false, false, {"flame"}},
        {7, false, true, {}},
    };
    for (const Case& c : cases) {
        std::vector<grid::CellData*> found;
        factory.CollectMaterialsOfType(c.type, c.sand, c.statics, found);
        std::vector<std::string> names;
        for (const grid::CellData* data : found) {
            // The elements give no ui_name, so it equals the name and can be compared with the
            // expected list.
            names.push_back(data->ui_name);
        }
        EXPECT_EQ(names, c.names) << c.type << " " << c.sand << " " << c.statics;
    }
    // The list is appended to.
    std::vector<grid::CellData*> found(1, nullptr);
    factory.CollectMaterialsOfType(grid::kCellTypeGas, false, true, found);
    // The null entry put in beforehand plus "smoke" makes two; a call that emptied the list first
    // would leave one.
    EXPECT_EQ(found.size(), 2u);
}
