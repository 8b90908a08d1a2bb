// Entity files as modders break them: bases that loop, nesting without end, attribute typos and
// missing base files. Each is logged and the rest of the file loads.

#include "component_framework/entityserializer/entity_template.h"
#include "entity_file_fixture.h"
#include "entity_probe_components.h"

#include <gmock/gmock.h>
#include <string>
#include <vector>

using ::testing::HasSubstr;
using ::testing::Not;

namespace {

// Counts overlapping matches too, because each search resumes one character after the last hit:
// "aa" is found twice in "aaa". The tests use it to show that a message is logged an exact number
// of times.
int CountOf(const std::string& text, const std::string& piece)
{
    int count = 0;
    for (std::size_t at = text.find(piece); at != std::string::npos; at = text.find(piece, at + 1)) {
        ++count;
    }
    return count;
}

// Lists the components of this template in their stored order. Those of child templates are not
// included.
std::vector<std::string> TypeNames(const EntityTemplate& loaded)
{
    std::vector<std::string> names;
    for (const ZEF::Component* component : loaded.mComponents) {
        names.emplace_back(component->GetTypeName());
    }
    return names;
}

} // namespace

class EntityFileDamageTest : public EntityFileFixture
{
};

TEST_F(EntityFileDamageTest, BaseChainsThatLoopAreLoggedAndLeftOut)
{
    const struct
    {
        std::vector<std::string> chain; // each file bases the next, the last the first
        std::string logged;
    } cases[] = {
        {{"data/loop/self.xml"}, "data/loop/self.xml -> data/loop/self.xml"},
        {{"data/loop/a.xml", "data/loop/b.xml"}, "data/loop/a.xml -> data/loop/b.xml -> data/loop/a.xml"},
        {{"data/loop/1.xml", "data/loop/2.xml", "data/loop/3.xml", "data/loop/4.xml"},
         "data/loop/1.xml -> data/loop/2.xml -> data/loop/3.xml -> data/loop/4.xml -> data/loop/1.xml"},
    };
    for (const auto& c : cases) {
        for (std::size_t i = 0; i < c.chain.size(); ++i) {
            // The modulo closes the loop: the last file names the first, and in a chain of one
            // file, (0 + 1) % 1 is 0, so the file names itself.
            const std::string& next = c.chain[(i + 1) % c.chain.size()];
            // Each file gives its own component its index as value and overrides its base's
            // component with 99, so the loaded values show which file set them last.
            WriteFile(c.chain[i], "<Entity name=\"" + c.chain[i] + "\"><ProbeBetaComponent value=\"" +
                                      std::to_string(i) + "\"/><Base file=\"" + next +
                                      "\"><ProbeBetaComponent value=\"99\"/></Base></Entity>");
        }
        EntityTemplate* loaded = LoadEntityTemplate(c.chain[0]);
        ASSERT_NE(loaded, nullptr);
        // Every file of the chain once, in chain order.
        ASSERT_EQ(loaded->mComponents.size(), c.chain.size()) << c.logged;
        EXPECT_EQ(loaded->mSourceFiles, c.chain);
        for (std::size_t i = 0; i < c.chain.size(); ++i) {
            // For the chain of a and b this gives 0 and 99: a keeps its own 0, and b's 1 is
            // overridden by a. The 99 that b holds for a has no effect, as that looping base is
            // left out.
            const int expected = i == 0 ? 0 : 99; // each base's value overridden by the file naming it
            EXPECT_EQ(static_cast<ProbeBetaComponent*>(loaded->mComponents[i])->value, expected) << c.logged;
        }
        const std::string log = TakeLog();
        EXPECT_EQ(CountOf(log, "Error! Entity file base chain loops: " + c.logged +
                                   " - the looping base is left out"),
                  1)
            << log;
    }
}

TEST_F(EntityFileDamageTest, NestingBeyondTheLimitIsLeftOutWithOneError)
{
    // At this depth a reader that calls itself for each level without a limit could run out of
    // stack.
    constexpr int kLevels = 50000;
    std::string text;
    for (int i = 0; i < kLevels; ++i) {
        text += "<Entity><ProbeBetaComponent value=\"" + std::to_string(i % 100) + "\"/>";
    }
    for (int i = 0; i < kLevels; ++i) {
        text += "</Entity>";
    }
    WriteFile("data/deep/entities.xml", text);
    EntityTemplate* loaded = LoadEntityTemplate("data/deep/entities.xml");
    ASSERT_NE(loaded, nullptr);
    // Counts the root as the first level and follows the first child down. Each entity in the file
    // holds one nested entity at most, so this path is the whole tree.
    int levels = 1;
    for (const EntityTemplate* at = loaded; !at->mChildTemplates.empty(); at = at->mChildTemplates[0]) {
        ASSERT_EQ(at->mComponents.size(), 1u);
        ++levels;
    }
    // The bounds are loose on purpose of the check: it holds for any limit between them, and the
    // expected message likewise ends before the number.
    EXPECT_GT(levels, 100);
    EXPECT_LT(levels, kLevels);
    const std::string log = TakeLog();
    // One message has to stand for all the levels left out; one per level would add tens of
    // thousands of lines.
    EXPECT_EQ(CountOf(log, "Error! Entity file data/deep/entities.xml - Entity and Base elements nest deeper "
                           "than "),
              1)
        << log.substr(0, 500);
}

TEST_F(EntityFileDamageTest, AttributeTextThatIsNoValueKeepsTheMemberAndIsLogged)
{
    WriteFile("data/typos/base.xml", R"(<Entity><ProbeAlphaComponent speed="4" count="5" /></Entity>)");
    // The first component mixes refused values with one valid text, the second has valid values
    // beside two unknown attributes, and the Base element carries one refused and one valid
    // override.
    WriteFile("data/typos/entity.xml", R"(<Entity name="typos">
  <ProbeAlphaComponent speed="ten" count="3.5" label="any text" _enabled="yes" />
  <ProbeAlphaComponent speed=" 2.5 " count="-4" _enabled="0" spede="2" mScratch="1" />
  <ProbeBetaComponent value="12abc" />
  <Base file="data/typos/base.xml"><ProbeAlphaComponent speed="fast" count="6" /></Base>
</Entity>)");
    EntityTemplate* loaded = LoadEntityTemplate("data/typos/entity.xml");
    ASSERT_NE(loaded, nullptr);
    EXPECT_EQ(loaded->mName, "typos");
    ASSERT_EQ(TypeNames(*loaded), (std::vector<std::string>{"ProbeAlphaComponent", "ProbeAlphaComponent",
                                                            "ProbeBetaComponent", "ProbeAlphaComponent"}));
    auto* typos = static_cast<ProbeAlphaComponent*>(loaded->mComponents[0]);
    // Refused attributes leave the values of a new component: 1.5 for speed and 3 for count. Since
    // cutting 3.5 down to an integer would also give 3, it is the log line below that shows the
    // refusal.
    EXPECT_EQ(typos->speed, 1.5f);
    EXPECT_EQ(typos->count, 3);
    EXPECT_EQ(typos->label, "any text");
    EXPECT_TRUE(typos->IsEnabled());
    auto* good = static_cast<ProbeAlphaComponent*>(loaded->mComponents[1]);
    // Blanks around a number are accepted, as " 2.5 " reads as 2.5.
    EXPECT_EQ(good->speed, 2.5f);
    EXPECT_EQ(good->count, -4);
    EXPECT_FALSE(good->IsEnabled());
    // mScratch is a member of the class but not a saved one, so the attribute is reported as
    // unknown and the value stays that of a new component.
    EXPECT_EQ(good->mScratch, 7);
    // A number followed by other characters is refused as a whole; 12 is not taken from "12abc".
    EXPECT_EQ(static_cast<ProbeBetaComponent*>(loaded->mComponents[2])->value, 0);
    // A refused override keeps the base file's value; the valid one beside it is read.
    auto* based = static_cast<ProbeAlphaComponent*>(loaded->mComponents[3]);
    EXPECT_EQ(based->speed, 4.0f);
    EXPECT_EQ(based->count, 6);

    const std::string log = TakeLog();
    // The refused override of the base's component is reported under this file too, because the
    // override is written here and not in base.xml.
    const std::string prefix = "Warning! Entity file data/typos/entity.xml - component ";
    const std::string refused = "not a value of the member's type, the member keeps its value";
    const std::string unknown = "no member of the component takes it";
    for (const std::string& line : {
             "ProbeAlphaComponent, attribute 'speed' = 'ten': " + refused,
             "ProbeAlphaComponent, attribute 'count' = '3.5': " + refused,
             "ProbeAlphaComponent, attribute '_enabled' = 'yes': " + refused,
             "ProbeAlphaComponent, attribute 'spede' = '2': " + unknown,
             "ProbeAlphaComponent, attribute 'mScratch' = '1': " + unknown,
             "ProbeBetaComponent, attribute 'value' = '12abc': " + refused,
             "ProbeAlphaComponent, attribute 'speed' = 'fast': " + refused,
         }) {
        EXPECT_EQ(CountOf(log, prefix + line), 1) << line << "\n" << log;
    }
    // The total equals the seven lines checked above, so the valid attributes, such as " 2.5 ",
    // "-4" and the base's count of 6, raised no warning.
    EXPECT_EQ(CountOf(log, prefix), 7) << log;
}

TEST_F(EntityFileDamageTest, MissingBaseIsLoggedOnceWithItsPathAndTheRestLoads)
{
    // The missing base is tried once with nothing inside its element and once with two overrides
    // inside it.
    for (const std::string children :
         {"", "<ProbeAlphaComponent speed=\"2\"/><ProbeBetaComponent value=\"3\"/>"}) {
        // The length of the inner text goes into the name, so each pass loads a path of its own
        // and not one that was loaded before.
        const std::string file = "data/missing_base/derived" + std::to_string(children.size()) + ".xml";
        WriteFile(file,
                  "<Entity name=\"derived\"><ProbeBetaComponent value=\"1\"/><Base file=\"data/gone.xml\">" +
                      children + "</Base><ProbeAlphaComponent/></Entity>");
        EntityTemplate* loaded = LoadEntityTemplate(file);
        ASSERT_NE(loaded, nullptr);
        EXPECT_EQ(loaded->mName, "derived");
        // The overrides inside the Base element have nothing to act on and must not turn into
        // components themselves. What stands before and after the element loads as usual.
        EXPECT_EQ(TypeNames(*loaded),
                  (std::vector<std::string>{"ProbeBetaComponent", "ProbeAlphaComponent"}));
        // The missing file is still listed as a source of the template.
        EXPECT_EQ(loaded->mSourceFiles, (std::vector<std::string>{file, "data/gone.xml"}));
        const std::string log = TakeLog();
        EXPECT_EQ(CountOf(log, "Error! Couldn't load base entity file: 'data/gone.xml' named in " + file +
                                   " - because the file doesn't exist"),
                  1)
            << log;
        // Overrides without a base component must not add errors of their own; the missing file is
        // the one cause to report.
        EXPECT_THAT(log, Not(HasSubstr("could not be found when deserializing base")));
    }
}

TEST_F(EntityFileDamageTest, BasesAreKnownByTheirResolvedPathWhateverTheSpelling)
{
    // Ten bases naming the file itself, each spelled another way: read by spelling they would be read
    // over and over (each spelling once per chain) and fill the log.
    const std::string file = "data/spelling/self.xml";
    const std::vector<std::string> spellings = {"./data/spelling/self.xml",
                                                "data//spelling/self.xml",
                                                "data/./spelling/self.xml",
                                                "data/spelling/./self.xml",
                                                "data/spelling/../spelling/self.xml",
                                                "././data/spelling/self.xml",
                                                "data\\spelling\\self.xml",
                                                "data/../data/spelling/self.xml",
                                                "data/spelling//self.xml",
                                                "./data//spelling/./self.xml"};
    std::string text = "<Entity name=\"self\"><ProbeBetaComponent value=\"5\"/>";
    for (const std::string& spelling : spellings) {
        text += "<Base file=\"" + spelling + "\"/>";
    }
    WriteFile(file, text + "</Entity>");
    EntityTemplate* loaded = LoadEntityTemplate(file);
    ASSERT_NE(loaded, nullptr);
    // One component means that none of the ten bases was merged: each spelling was recognised as
    // the file already being read.
    EXPECT_EQ(TypeNames(*loaded), (std::vector<std::string>{"ProbeBetaComponent"}));
    const std::string log = TakeLog();
    for (const std::string& spelling : spellings) {
        // The message repeats the base as it is spelled in the file, so the faulty element can be
        // found. The closing " - " makes the match cover the whole spelling.
        EXPECT_EQ(CountOf(log, "base chain loops: " + file + " -> " + spelling + " - "), 1) << spelling;
    }
    // One line for each spelling and nothing else in the log.
    EXPECT_EQ(CountOf(log, "\n"), static_cast<int>(spellings.size())) << log;
}

TEST_F(EntityFileDamageTest, EveryBaseElementMergesItsFileAgain)
{
    // top bases left and right, which both base shared; top names left again under another spelling.
    // Each "Base" element brings its file's components, however often the file was merged before.
    WriteFile("data/again/shared.xml", "<Entity><ProbeBetaComponent value=\"1\"/></Entity>");
    WriteFile("data/again/left.xml",
              "<Entity><ProbeBetaComponent value=\"2\"/><Base file=\"data/again/shared.xml\"/></Entity>");
    WriteFile("data/again/right.xml",
              "<Entity><ProbeBetaComponent value=\"3\"/><Base file=\"./data/again/shared.xml\"/></Entity>");
    // The third Base names left.xml again and overrides one beta. The nested entity bases the
    // shared file twice to show that repeats add up there as well.
    WriteFile("data/again/top.xml", R"(<Entity>
  <Base file="data/again/left.xml"/>
  <Base file="data/again/right.xml"/>
  <Base file="data/again/../again/left.xml"><ProbeBetaComponent value="4"/></Base>
  <Entity><Base file="data/again/shared.xml"/><Base file="data/again/shared.xml"/></Entity>
</Entity>)");
    EntityTemplate* loaded = LoadEntityTemplate("data/again/top.xml");
    ASSERT_NE(loaded, nullptr);
    std::vector<int> values;
    for (const ZEF::Component* component : loaded->mComponents) {
        values.push_back(static_cast<const ProbeBetaComponent*>(component)->value);
    }
    // A file's own component comes before its base's: left gives 2, 1 and right gives 3, 1. The
    // second left gives 4, 1, as the single override replaces the first beta and leaves the shared
    // one alone.
    EXPECT_EQ(values, (std::vector<int>{2, 1, 3, 1, 4, 1}));
    ASSERT_EQ(loaded->mChildTemplates.size(), 1u);
    EXPECT_EQ(loaded->mChildTemplates[0]->mComponents.size(), 2u);
    // A file merged again is not a loop as long as it is not its own base further up the chain, so
    // nothing may be logged.
    EXPECT_EQ(TakeLog(), "");
}

TEST_F(EntityFileDamageTest, EntitiesThatEachMergeTheNextFileStopAtTheMergeCap)
{
    // Five levels of ten children, each child basing the next level: 10^5 merges when nothing stops it.
    constexpr int kLevels = 5;
    for (int level = 0; level < kLevels; ++level) {
        std::string text = "<Entity>";
        for (int child = 0; child < 10; ++child) {
            // Each file names just the next level, so the chain never loops and stays short.
            // Neither the loop check nor the nesting limit can end this; the number of merges has
            // to be capped.
            text += "<Entity><Base file=\"data/fan/" + std::to_string(level + 1) + ".xml\"/></Entity>";
        }
        WriteFile("data/fan/" + std::to_string(level) + ".xml", text + "</Entity>");
    }
    // The last level has no Base element, which ends the chain. Without a cap the merges would
    // come to 10 + 100 + 1000 + 10000 + 100000 = 111110.
    WriteFile("data/fan/" + std::to_string(kLevels) + ".xml", "<Entity><ProbeBetaComponent/></Entity>");
    // Reaching the cap does not fail the load: a template is still returned with what was merged
    // so far.
    ASSERT_NE(LoadEntityTemplate("data/fan/0.xml"), nullptr);
    const std::string log = TakeLog();
    EXPECT_EQ(CountOf(log, "merges more than 4096 bases; the rest are left out"), 1) << log.substr(0, 500);
    // The single line shows that the cap is reported once, and not again for each base left out
    // after it.
    EXPECT_EQ(CountOf(log, "\n"), 1) << log.substr(0, 500);
}
