// The random polymorph's candidates and the text form of a serialised former entity.

#include "component_updators/explosions/game_effect_polymorph.h"
#include "component_updators/explosions/polymorph_candidates.h"
#include "utils/random/random.h"

#include <algorithm>
#include <gtest/gtest.h>

namespace {

TEST(PolymorphCandidates, ExcludedWordsLeaveTheMainListAndRareWordsFillTheRareList)
{
    // The .png ends up in neither list. wand_ghost_physics.xml comes back twice, so it weighs
    // double among the rare forms.
    const PolymorphCandidates c =
        BuildPolymorphCandidates({"animals/grazer.xml", "animals/grazer.png", "animals/boss_dragon.xml",
                                  "animals/pebble_physics.xml", "animals/wand_ghost_physics.xml"},
                                 4242u);
    EXPECT_EQ(c.main, std::vector<std::string>{"animals/grazer.xml"});
    std::vector<std::string> rare = c.rare;
    // A sorted copy leaves the check free of the order the seed gives, yet still counts the
    // duplicate.
    std::sort(rare.begin(), rare.end());
    // The file with two rare words is listed twice.
    EXPECT_EQ(rare,
              (std::vector<std::string>{"animals/boss_dragon.xml", "animals/pebble_physics.xml",
                                        "animals/wand_ghost_physics.xml", "animals/wand_ghost_physics.xml"}));
}

TEST(PolymorphCandidates, TheSeedFixesTheOrderAndTheCurrentFormIsNeverChosen)
{
    const std::vector<std::string> files = {"a.xml", "b.xml", "c.xml", "d.xml", "e.xml"};
    EXPECT_EQ(BuildPolymorphCandidates(files, 7u).main, BuildPolymorphCandidates(files, 7u).main);
    // Seeds 7 and 8 happen to give different orders. Five files have 120 orders, so two seeds may
    // also agree, and a change to the shuffle can call for another pair here.
    EXPECT_NE(BuildPolymorphCandidates(files, 7u).main, BuildPolymorphCandidates(files, 8u).main);
    EXPECT_EQ(BuildPolymorphCandidates(files, 0u).main.size(), 5u); // seed 0 is taken as 1, not a crash

    SetGlobalRandomSeed(12345.0);
    const PolymorphCandidates c = BuildPolymorphCandidates({"a.xml", "b.xml"}, 3u);
    // With two candidates, a choice that ignored the current form would give a.xml about half the
    // time, so fifty draws would show it.
    for (int i = 0; i < 50; ++i) {
        EXPECT_EQ(ChoosePolymorphAnimal(c, "a.xml"), "b.xml");
    }
    // With no other form left the answer is an empty string, which callers have to expect.
    EXPECT_EQ(ChoosePolymorphAnimal(BuildPolymorphCandidates({"a.xml"}, 3u), "a.xml"), "");
}

TEST(Base64, PadsTheLastGroupAndReadsBack)
{
    const struct
    {
        // A std::string, since the last case has a zero byte in its middle and needs its length
        // given.
        std::string bytes;
        const char* text;
    } cases[] = {{"", ""},        {"f", "Zg=="},          {"fo", "Zm8="},
                 {"foo", "Zm9v"}, {"foobar", "Zm9vYmFy"}, {std::string("\xff\x00\x10", 3), "/wAQ"}};
    for (const auto& c : cases) {
        EXPECT_EQ(EncodeBase64(c.bytes), c.text) << c.text;
        // Text already in the output has to be replaced, not added to, even when the input is
        // empty.
        std::string back = "untouched";
        EXPECT_EQ(DecodeBase64(c.text, back), "") << c.text;
        EXPECT_EQ(back, c.bytes) << c.text;
    }
    std::string kept = "kept";
    // The result is an error text, empty on success. On failure the output keeps what it held.
    EXPECT_EQ(DecodeBase64("Zm9", kept), "Input data size is not a multiple of 4");
    EXPECT_EQ(kept, "kept");
}

TEST(PolymorphCandidates, SpriteSheetsBesideTheCreaturesAreNoForms)
{
    const PolymorphCandidates c = BuildPolymorphCandidates(
        {"animals/grazer.xml", "animals/grazer_sprite.xml", "animals/wand_ghost_sprite.xml"}, 1u);
    // The second sheet shares wand_ghost with a file listed as rare above, so being a sheet
    // outweighs rare words as well.
    EXPECT_EQ(c.main, std::vector<std::string>{"animals/grazer.xml"});
    EXPECT_TRUE(c.rare.empty());
}

} // namespace
