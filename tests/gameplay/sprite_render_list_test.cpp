/*
 * Checks in which order a sprite render list draws its entries and which shader program each one
 * gets. A test adds sprites and sets shader slots, then Draw sends the list to a recording device,
 * while the list asks ListHost for the frame number, the programs and the default filter. The
 * assertions read the device's quads and log, which are cleared before each draw. The fixture
 * keeps the sprites, textures and host alive for as long as the list refers to them.
 */
#include "as/as_test_support.h"
#include "gameplay/sprite_list_device.h"
#include "gameplay_utils/sprites/sprite_render_list.h"

#include <array>
#include <gtest/gtest.h>
#include <memory>

namespace {

using sprite_list_test::FakeProgram;
using sprite_list_test::ListDevice;

// Gives each valid slot index its own FakeProgram carrying that index, so a recorded quad tells
// which program the list chose.
class ListHost final : public ISpriteRenderListHost
{
public:
    ListHost()
    {
        for (int i = 0; i < kSpriteShaderSlotEmpty; ++i) {
            programs[static_cast<std::size_t>(i)] = std::make_unique<FakeProgram>(i);
        }
    }
    int GetFrameNumber() override { return frame; }
    zoru::IShader* GetProgram(int index) override
    {
        // Setting missing to an index makes that one program unavailable; its default of -1
        // matches no valid index.
        if (index < 0 || index >= kSpriteShaderSlotEmpty || missing == index) {
            return nullptr;
        }
        return programs[static_cast<std::size_t>(index)].get();
    }
    int GetDefaultFilterMode() override { return 2; }

    std::array<std::unique_ptr<FakeProgram>, kSpriteShaderSlotEmpty> programs;
    int frame = 0;
    int missing = -1;
};

SpriteShaderSlot SlotOf(int program, int until_frame = kSpriteShaderSlotForever)
{
    SpriteShaderSlot slot;
    slot.program = program;
    slot.until_frame = until_frame;
    return slot;
}

class RenderList : public ::testing::Test
{
protected:
    RenderList() { list.SetHost(&host); }

    // A textured sprite at x (so that its quad is told apart by position).
    as::Sprite& MakeSprite(float x)
    {
        // Held by pointer, so references returned earlier stay valid when the vector grows.
        sprites.push_back(std::make_unique<as::Sprite>());
        as::Sprite& sprite = *sprites.back();
        textures.push_back(as_test::GiveTexture(sprite, 8, 4));
        sprite.SetPosition(x, 0.0f);
        return sprite;
    }
    void Draw()
    {
        device.Clear();
        list.Draw(&device, kuvo::math::CXForm<float>(), RenderState());
    }
    // Answers -1 both for no quad and for a quad without a program. EXPECT_EQ does not stop the
    // function, so the empty case is tested again before quads[0] is read.
    int ProgramOfOnlyQuad() const
    {
        EXPECT_EQ(device.quads.size(), 1u);
        return device.quads.empty() || device.quads[0].program == nullptr ? -1
                                                                          : device.quads[0].program->index;
    }

    as_test::TestPlatform platform;
    ListDevice device;
    ListHost host;
    SpriteRenderList list;
    std::vector<std::unique_ptr<as::Sprite>> sprites;
    std::vector<std::unique_ptr<as_test::FakeTexture>> textures;
};

TEST_F(RenderList, IdsCountFromZeroAndNeverComeBack)
{
    as::Sprite& sprite = MakeSprite(0.0f);
    EXPECT_FALSE(list.NeedsSort());
    EXPECT_EQ(list.Add(&sprite, 0.0f), 0);
    EXPECT_TRUE(list.NeedsSort());
    EXPECT_EQ(list.Add(&sprite, 1.0f), 1); // the same sprite again: a second entry
    EXPECT_EQ(list.Add(nullptr, 2.0f), 2);
    // Removal swaps in the last entry: ids 0, 1, 2 become 0, 2, and the next add appends 3 rather
    // than reusing 1.
    list.Remove(1);
    EXPECT_EQ(list.Add(&sprite, 3.0f), 3);
    ASSERT_EQ(list.GetEntries().size(), 3u);
    // The last entry took the removed one's place.
    EXPECT_EQ(list.GetEntries()[1].id, 2);
    EXPECT_EQ(list.GetEntries()[2].id, 3);
    for (const SpriteShaderSlot& slot : list.GetEntries()[0].slots) {
        EXPECT_EQ(slot.program, kSpriteShaderSlotEmpty);
        EXPECT_EQ(slot.until_frame, -1);
    }
}

TEST_F(RenderList, UnknownIdsChangeNothingAndSlotsNeedNoSort)
{
    as::Sprite& sprite = MakeSprite(0.0f);
    const int id = list.Add(&sprite, 0.0f);
    // Drawing sorts the list and so clears the flag that Add raised; the checks below start from a
    // sorted list.
    Draw();
    EXPECT_FALSE(list.NeedsSort());
    list.Remove(99);
    list.SetDepth(99, 4.0f);
    list.SetShaderSlot(99, SlotOf(3), 0);
    EXPECT_FALSE(list.NeedsSort());
    list.SetShaderSlot(id, SlotOf(3), 1);
    EXPECT_FALSE(list.NeedsSort());
    EXPECT_EQ(list.GetEntries()[0].slots[1].program, 3);
    list.SetDepth(id, 2.0f);
    EXPECT_TRUE(list.NeedsSort());
    list.RemoveSprite(&sprite);
    EXPECT_TRUE(list.GetEntries().empty());
}

TEST_F(RenderList, DeeperEntriesDrawFirst)
{
    list.Add(&MakeSprite(1.0f), -0.1f);
    list.Add(&MakeSprite(2.0f), 0.0f);
    list.Add(&MakeSprite(3.0f), -0.5f);
    list.Add(&MakeSprite(4.0f), 0.5f);
    // Depths 0.5, 0, -0.1, -0.5 in falling order give the sprites at x 4, 2, 1, 3.
    Draw();
    ASSERT_EQ(device.quads.size(), 4u);
    EXPECT_FLOAT_EQ(device.quads[0].x, 4.0f);
    EXPECT_FLOAT_EQ(device.quads[1].x, 2.0f);
    EXPECT_FLOAT_EQ(device.quads[2].x, 1.0f);
    EXPECT_FLOAT_EQ(device.quads[3].x, 3.0f);
}

TEST_F(RenderList, SlotsExpireAtTheirUntilFrame)
{
    const int id = list.Add(&MakeSprite(0.0f), 0.0f);
    struct Case
    {
        int until;
        int frame;
        int program;
    };
    // The until frame itself is already too late: with 100 the slot holds at frame 99 and falls
    // back to program 0 at 100. An until of -1 does not expire.
    const Case cases[] = {{100, 0, 5}, {100, 99, 5}, {100, 100, 0}, {100, 500, 0}, {-1, 100000, 5}};
    for (const Case& c : cases) {
        list.SetShaderSlot(id, SlotOf(5, c.until), 0);
        host.frame = c.frame;
        Draw();
        EXPECT_EQ(ProgramOfOnlyQuad(), c.program) << "until " << c.until << " frame " << c.frame;
    }
}

TEST_F(RenderList, HighestActiveSlotWinsAndEmptyProgramIsIgnored)
{
    const int id = list.Add(&MakeSprite(0.0f), 0.0f);
    // A slot with the empty program counts as unset, so the default program 0 draws although slot
    // 2 was written.
    list.SetShaderSlot(id, SlotOf(kSpriteShaderSlotEmpty), 2);
    Draw();
    EXPECT_EQ(ProgramOfOnlyQuad(), 0);
    list.SetShaderSlot(id, SlotOf(3), 0);
    Draw();
    EXPECT_EQ(ProgramOfOnlyQuad(), 3);
    list.SetShaderSlot(id, SlotOf(7), 2);
    Draw();
    EXPECT_EQ(ProgramOfOnlyQuad(), 7);
    // An expired slot 2 hands back to slot 0.
    list.SetShaderSlot(id, SlotOf(7, 10), 2);
    host.frame = 10;
    Draw();
    EXPECT_EQ(ProgramOfOnlyQuad(), 3);
}

TEST_F(RenderList, SlotBindsItsTexturesDataAndFilters)
{
    as::Sprite& sprite = MakeSprite(0.0f);
    const int id = list.Add(&sprite, 0.0f);
    as_test::FakeTexture page(16, 16);
    SpriteShaderSlot slot = SlotOf(8);
    slot.tex3 = &page;
    slot.data = {0.25f, 0.5f, 0.75f, 1.0f};
    slot.has_data = true;
    list.SetShaderSlot(id, slot, 0);
    Draw();
    // The unset tex2 leaves no entry, the filter of 2 comes from the host's default, and tex_size
    // is that of the sprite's own 8 x 4 texture, not of the 16 x 16 page.
    const std::vector<std::string> expected = {
        "enable 8", "tex filter 2", "tex3 filter 2", "data 0.250000", "tex_size 8x4", "draw", "disable"};
    EXPECT_EQ(device.log, expected);
    EXPECT_EQ(device.textures.count("tex2"), 0u);
    EXPECT_EQ(device.textures["tex"], sprite.texture);
    EXPECT_EQ(device.textures["tex3"], &page);

    slot.filter = 1;
    slot.has_data = false;
    list.SetShaderSlot(id, slot, 0);
    Draw();
    EXPECT_EQ(device.log[1], "tex filter 1");
    // With has_data off the data entry disappears, so tex_size moves up from index 4 to 3.
    EXPECT_EQ(device.log[3], "tex_size 8x4");
}

TEST_F(RenderList, MissingProgramsAndTexturesFallBack)
{
    as::Sprite& bare = MakeSprite(1.0f);
    bare.texture = nullptr;
    as::Sprite& child = MakeSprite(2.0f);
    // Ownership passes to the parent, so the fixture's pointer must let go first, or the child
    // would be deleted twice.
    sprites.back().release();
    bare.AddChild(&child); // the parent deletes it
    const int bare_id = list.Add(&bare, 1.0f);
    const int plain_id = list.Add(&MakeSprite(30.0f), 0.0f);
    list.Add(nullptr, 0.5f);
    // Without a slot a bare sprite draws its children; with a slot it is skipped whole.
    Draw();
    ASSERT_EQ(device.quads.size(), 2u);
    EXPECT_FLOAT_EQ(device.quads[0].x, 3.0f); // the child, inside its parent at x 1
    EXPECT_FLOAT_EQ(device.quads[1].x, 30.0f);
    list.SetShaderSlot(bare_id, SlotOf(4), 0);
    // A slot whose program cannot be found still draws its sprite, but with no program enabled.
    host.missing = 6;
    list.SetShaderSlot(plain_id, SlotOf(6), 0);
    Draw();
    ASSERT_EQ(device.quads.size(), 1u);
    EXPECT_EQ(device.quads[0].program, nullptr);
    EXPECT_FLOAT_EQ(device.quads[0].x, 30.0f);
}

TEST_F(RenderList, DrawingClearsTheSpritesOwnProgramAndUsesTheWorldTransform)
{
    as::Sprite& sprite = MakeSprite(5.0f);
    FakeProgram own(12);
    sprite.shader = &own;
    list.Add(&sprite, 0.0f);
    kuvo::math::CXForm<float> world;
    world.position = kuvo::math::CVector2<float>(100.0f, 50.0f);
    device.Clear();
    // Called directly because the fixture's Draw passes a default transform. The world offset is
    // added to the sprite's position: 100 + 5 = 105.
    list.Draw(&device, world, RenderState());
    EXPECT_EQ(sprite.shader, nullptr);
    ASSERT_EQ(device.quads.size(), 1u);
    EXPECT_FLOAT_EQ(device.quads[0].x, 105.0f);
    EXPECT_FLOAT_EQ(device.quads[0].y, 50.0f);
    // The list's default program was used, not the 12 that the sprite carried.
    EXPECT_EQ(device.quads[0].program->index, 0);
}

} // namespace
