// What deaths leave and what hits show: the shipped creatures' ragdolls, the sprite deaths that turn
// sprites into bodies or particles, and the hurt flash on the sprites' render entries.

#include "component_updators/damage/damage_model_system.h"
#include "component_updators/damage/damage_step.h"
#include "component_updators/damage/ragdoll_loader.h"
#include "component_updators/physics/ragdoll_files.h"
#include "components/audio/audio_loop_component.h"
#include "components/damage/damage_model_component.h"
#include "components/items/material_inventory_component.h"
#include "components/physics/physics_body_component.h"
#include "components/sprites/particle_emitter_component.h"
#include "components/sprites/sprite_component.h"
#include "damage_fixture.h"
#include "game_utils/actionscript/sprite.h"
#include "gameplay_utils/contexts/damage_context.h"
#include "gameplay_utils/sprites/sprite_bodies.h"
#include "physics/bridge/physics_bridge.h"

#include <algorithm>
#include <box2d/b2_body.h>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <map>
#include <regex>
#include <sstream>

namespace {

using Vec2 = kuvo::math::CVector2<float>;

// Shared ground for the tests below: it owns the sprites that the components point at, the frame
// counter that the physics context reads, and a record of the hurt flashes asked for.
class DamageRemainsTest : public DamageFixture
{
protected:
    void SetUp() override
    {
        DamageFixture::SetUp();
        ClearRagdollCache();
        // The context keeps a pointer to the member, so a test moves time by assigning mGameFrame.
        // The pointer must be nulled in TearDown, because the counter dies with the fixture.
        GetPhysicsContext().game_frame = &mGameFrame;
        // Keeps the last program sent to a sprite component, so a later flash or its end
        // overwrites the earlier entry.
        GetDamageContext().set_hurt_flash = [this](SpriteComponent& sprite, int32_t program) {
            mFlashes[&sprite] = program;
        };
    }
    void TearDown() override
    {
        // The sprites belong to mSprites, while the components hold bare pointers to them. The
        // pointers are dropped before the base fixture tears down, so no component can reach or
        // free a sprite through them. The loop writes through the stored component pointers, so
        // those components must still exist here.
        for (SpriteComponent* sprite : mSpriteComponents) {
            sprite->mSprite = nullptr;
        }
        GetPhysicsContext().game_frame = nullptr;
        ClearRagdollCache();
        DamageFixture::TearDown();
    }
    // A sprite component showing a w x h block of one colour centred on the entity.
    SpriteComponent* AddSprite(ZEF::Entity* entity, int w, int h)
    {
        auto sprite = std::make_unique<as::Sprite>();
        sprite->image_data = std::make_shared<as::SpriteImage>(w, h);
        for (int i = 0; i < w * h; ++i) {
            sprite->image_data->GetData()[i] = 0xFF2040C0u;
        }
        // Half the size puts the middle of the block on the entity: a 4 x 6 block gets the offset
        // (2, 3). The position is taken once, so this helper does not make the sprite follow an
        // entity that moves later.
        sprite->centre_offset = {static_cast<float>(w) / 2.0f, static_cast<float>(h) / 2.0f};
        sprite->SetPosition(entity->GetPosition().x, entity->GetPosition().y);
        auto* component = new SpriteComponent();
        component->mSprite = sprite.get();
        mEntities->AddComponent(entity, component, true);
        mSprites.push_back(std::move(sprite));
        mSpriteComponents.push_back(component);
        return component;
    }
    // Kills the entity with a forced effect and returns how many bodies the world gained. The
    // ragdoll file name is emptied first, so what appears comes from the sprites and not from
    // loaded parts. The count is an unsigned difference, so it holds only while the death removes
    // no more bodies than it adds.
    size_t BodiesMade(ZEF::Entity* entity, RAGDOLL_FX::Enum effect, int32_t convert_to = 0)
    {
        Model(entity)->ragdoll_filenames_file = "";
        Model(entity)->ragdoll_fx_forced = effect;
        Damage damage;
        damage.ragdoll_material = convert_to;
        const size_t before = mBodies->GetBodies().size();
        DamageModelSystem::KillMe(entity, Model(entity), "$damage_melee", damage_bits::kMelee, damage);
        EXPECT_TRUE(entity->IsKilled());
        return mBodies->GetBodies().size() - before;
    }

    int32_t mGameFrame = 100;
    // Reading with [] adds a 0 entry for a component that was not flashed, so a test for no flash
    // at all has to ask whether the map is empty.
    std::map<SpriteComponent*, int32_t> mFlashes;
    std::vector<std::unique_ptr<as::Sprite>> mSprites;
    std::vector<SpriteComponent*> mSpriteComponents;
};

// A file that cannot be opened gives an empty string and no error, so a caller sees it as a text
// without matches.
std::string ReadFile(const std::string& path)
{
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// [SECTION] Shipped ragdolls

// Every creature file that names a ragdoll names one that loads, and its parts hang together.
TEST_F(DamageRemainsTest, EveryShippedCreatureRagdollLoadsAsOneJoinedFigure)
{
    // The group takes the path between the quotes. It needs at least one character, so a creature
    // with an empty ragdoll name is passed over.
    const std::regex named("ragdoll_filenames_file=\"([^\"]+)\"");
    int creatures = 0;
    // The path is relative, so the tests must run from the directory that holds data; the iterator
    // throws if the folder is not there.
    for (const auto& entry : std::filesystem::recursive_directory_iterator("data/entities")) {
        // The text needs a name of its own: match holds iterators into it, and match[1] is still
        // read further down.
        const std::string text = ReadFile(entry.path().string());
        std::smatch match;
        if (entry.path().extension() != ".xml" || !std::regex_search(text, match, named) ||
            entry.path().string().find("player.xml") != std::string::npos) {
            continue;
        }
        ++creatures;
        // Drops what was logged before, so the image check below sees the messages of this one
        // ragdoll.
        TakeLog();
        const RagdollData* data = GetRagdollData(match[1], 1.0f);
        EXPECT_FALSE(data->parts.empty()) << entry.path();
        // Joining n parts into one figure takes at least n - 1 joints, so five parts need four.
        // With no parts the sum would pass as 1 >= 0, which is why emptiness is checked
        // separately.
        EXPECT_GE(data->joints.size() + 1, data->parts.size()) << entry.path() << ": a part hangs loose";
        EXPECT_EQ(TakeLog().find("couldn't load image"), std::string::npos) << entry.path();
    }
    // Without this floor, a walk that matched no file would pass with nothing checked.
    EXPECT_GE(creatures, 15);
}

TEST_F(DamageRemainsTest, AKilledGrazerFallsApartIntoItsFiveMeatParts)
{
    ZEF::Entity* grazer = Mortal(0.5f, "", Vec2(200.0f, 200.0f));
    Model(grazer)->ragdoll_filenames_file = "data/ragdolls/grazer/filenames.txt";
    // The world may hold bodies and joints already, so both are counted before the hit and the
    // checks look at the growth.
    const size_t before = mBodies->GetBodies().size();
    const size_t joints_before = mBodies->GetJoints().size();
    InflictDamage(grazer, Model(grazer), 1.0f, damage_bits::kMelee, "$damage_melee", RAGDOLL_FX::NORMAL,
                  Vec2(10.0f, 0.0f), nullptr, grazer->GetPosition(), 0.0f);
    EXPECT_TRUE(grazer->IsKilled());
    EXPECT_EQ(mBodies->GetBodies().size(), before + 5);
    EXPECT_GE(mBodies->GetJoints().size(), joints_before + 4) << "each part hangs by a pixel of another";
}

TEST_F(DamageRemainsTest, AMissingRagdollFileIsSaidOnceAndTheDeathCompletes)
{
    // Two creatures of the same name die with the same missing file. The first death has to log
    // the message and the second has to stay silent, while both must end in a killed entity.
    for (int i = 0; i < 2; ++i) {
        ZEF::Entity* creature = Mortal(0.5f);
        creature->mName = "lost_creature";
        Model(creature)->ragdoll_filenames_file = "data/ragdolls/no_such/filenames.txt";
        // Empties the log, so that the text read after the death belongs to this pass alone.
        TakeLog();
        DamageModelSystem::KillMe(creature, Model(creature), "$damage_melee", damage_bits::kMelee, Damage());
        EXPECT_TRUE(creature->IsKilled());
        const std::string log = TakeLog();
        const bool said = log.find("Ragdoll file data/ragdolls/no_such/filenames.txt of entity lost_creature "
                                   "made no parts") != std::string::npos;
        EXPECT_EQ(said, i == 0) << log;
    }
}

// A blood spray: each part becomes an entity owning its body; the two parts that hang from the post
// spray blood from their joints, out of an inventory that empties itself; the first of them gushes with
// the shipped sound, once for the whole death.
TEST_F(DamageRemainsTest, ABloodSprayDeathBleedsFromTheJointsOfItsParts)
{
    ZEF::Entity* dummy = Mortal(0.5f, "", Vec2(200.0f, 200.0f));
    Model(dummy)->ragdoll_filenames_file = "data/ragdolls/target_dummy/filenames.txt";
    Model(dummy)->ragdoll_material = "wood";
    Model(dummy)->blood_material = "blood_fading";
    Model(dummy)->ragdoll_fx_forced = RAGDOLL_FX::BLOOD_SPRAY;
    DamageModelSystem::KillMe(dummy, Model(dummy), "$damage_melee", damage_bits::kMelee, Damage());
    int parts = 0;
    int bleeding = 0;
    int gushing = 0;
    // A part is recognised as an entity other than the dummy with a physics body component, so
    // nothing else in the fixture may carry one or the count of 3 goes wrong.
    for (ZEF::Entity* entity : mEntities->GetEntities()) {
        if (entity == dummy || !mEntities->GetFirstComponent<PhysicsBodyComponent>(entity)) {
            continue;
        }
        ++parts;
        if (const auto* gush = mEntities->GetFirstComponent<AudioLoopComponent>(entity)) {
            ++gushing;
            EXPECT_EQ(gush->file, "data/audio/Desktop/misc.snd");
            EXPECT_EQ(gush->event_name, "misc/blood_spray");
            EXPECT_TRUE(gush->auto_play);
            EXPECT_NE(mEntities->GetFirstComponent<MaterialInventoryComponent>(entity), nullptr);
        }
        auto* inventory = mEntities->GetFirstComponent<MaterialInventoryComponent>(entity);
        auto* emitter = mEntities->GetFirstComponent<ParticleEmitterComponent>(entity);
        // A part without an inventory does not bleed. Of the three parts that is the post, which
        // still counts as a part but skips the checks below.
        if (!inventory) {
            continue;
        }
        ++bleeding;
        ASSERT_NE(emitter, nullptr);
        EXPECT_TRUE(inventory->kill_when_empty);
        // The material's index is also its place in the inventory's counts.
        EXPECT_GT(inventory->count_per_material_type[static_cast<size_t>(Material("blood_fading"))], 0.0);
        EXPECT_TRUE(emitter->use_material_inventory);
        EXPECT_TRUE(emitter->emit_real_particles);
    }
    EXPECT_EQ(parts, 3);
    EXPECT_EQ(bleeding, 2) << "the post hangs from nothing";
    EXPECT_EQ(gushing, 1);
}

// [SECTION] Sprite deaths

TEST_F(DamageRemainsTest, SpriteDeathsMakeABodyOfEachVisibleOrdinarySprite)
{
    struct Case
    {
        RAGDOLL_FX::Enum effect;
        size_t bodies;
    };
    // Each creature gets four sprites, of which the 4 x 6 and 3 x 3 ones are visible and not
    // additive, hence 2 bodies where the effect makes them. The other two effects make none,
    // NORMAL because its ragdoll file name is empty.
    for (const Case& test : {Case{RAGDOLL_FX::NO_RAGDOLL_FILE, 2}, Case{RAGDOLL_FX::FROZEN, 2},
                             Case{RAGDOLL_FX::DISINTEGRATED, 0}, Case{RAGDOLL_FX::NORMAL, 0}}) {
        ZEF::Entity* creature = Mortal(1.0f, "", Vec2(150.0f, 150.0f));
        AddSprite(creature, 4, 6);
        AddSprite(creature, 3, 3);
        AddSprite(creature, 5, 5)->additive = true;
        AddSprite(creature, 5, 5)->visible = false;
        EXPECT_EQ(BodiesMade(creature, test.effect), test.bodies) << static_cast<int>(test.effect);
    }
}

TEST_F(DamageRemainsTest, AConvertedDeathIsMadeOfTheHitsMaterialAndAirMakesNothing)
{
    const int32_t gold = Material("gold");
    ZEF::Entity* creature = Mortal(1.0f, "", Vec2(150.0f, 150.0f));
    AddSprite(creature, 4, 4);
    // Has to stop the test on failure: the next line takes the newest body from the back of the
    // list, which would otherwise be an older body or, in an empty list, undefined.
    ASSERT_EQ(BodiesMade(creature, RAGDOLL_FX::CONVERT_TO_MATERIAL, gold), 1u);
    grid::PhysicsBridge* bridge = GetPhysicsBridge(mBodies->GetBodies().back());
    ASSERT_NE(bridge, nullptr);
    // The 4 x 4 block has no empty pixel, so it gives one cell for each of its 16 pixels.
    ASSERT_EQ(bridge->mCells.size(), 16u);
    EXPECT_EQ(bridge->mCells.front()->GetMaterial(), gold);

    // Air has no material record, so the body maker refuses it and says so.
    ZEF::Entity* other = Mortal(1.0f, "", Vec2(150.0f, 150.0f));
    AddSprite(other, 4, 4);
    TakeLog();
    EXPECT_EQ(BodiesMade(other, RAGDOLL_FX::CONVERT_TO_MATERIAL, 0), 0u);
    EXPECT_NE(TakeLog().find("material index out of range: 0"), std::string::npos);
}

TEST_F(DamageRemainsTest, TheSpritesPixelsAreItsFrameMirroredAndScaled)
{
    as::Sprite sprite;
    sprite.image_data = std::make_shared<as::SpriteImage>(4, 2);
    // Numbers the pixels 1 to 4 in the top row and 5 to 8 in the bottom one, so the low byte tells
    // where a rendered pixel came from.
    for (int i = 0; i < 8; ++i) {
        sprite.image_data->GetData()[i] = 0xFF000000u | static_cast<uint32_t>(i + 1);
    }
    // The frame takes columns 1 and 2, that is 2 3 over 6 7. Mirrored and doubled in width, it
    // reads 3 3 2 2 over 7 7 6 6, which gives the values 3, 2 and 7 checked at places 0, 3 and 4.
    sprite.SetRect(1.0f, 0.0f, 2.0f, 2.0f);
    sprite.SetScale(-2.0f, 1.0f);
    sprite.SetPosition(10.0f, 20.0f);
    const SpritePixels shown = RenderSpritePixels(sprite);
    ASSERT_EQ(shown.pixels.GetWidth(), 4);
    ASSERT_EQ(shown.pixels.GetHeight(), 2);
    EXPECT_EQ(shown.pixels.GetData()[0] & 0xFFu, 3u) << "mirrored: the frame's right column first";
    EXPECT_EQ(shown.pixels.GetData()[3] & 0xFFu, 2u);
    EXPECT_EQ(shown.pixels.GetData()[4] & 0xFFu, 7u);
    // The mirrored picture runs left from the position: 10 less its width of 4 is 6.
    EXPECT_EQ(shown.x, 6) << "the anchor counts from the mirrored edge";
    EXPECT_EQ(shown.y, 20);
    // A sprite without an image has to give an empty picture, not a failure.
    as::Sprite empty;
    EXPECT_EQ(RenderSpritePixels(empty).pixels.GetWidth(), 0);
}

// A turned sprite is rendered turned: its body stands upright and holds the turned picture, its cells
// where the sprite's pixels show. The turn is rounded to whole degrees first.
TEST_F(DamageRemainsTest, ATurnedSpriteBecomesAnUprightBodyOfItsTurnedPicture)
{
    as::Sprite sprite;
    sprite.image_data = std::make_shared<as::SpriteImage>(3, 1);
    for (int i = 0; i < 3; ++i) {
        sprite.image_data->GetData()[i] = 0xFF000000u | static_cast<uint32_t>(i + 1);
    }
    sprite.SetPosition(100.0f, 50.0f);
    // Rounds to 90 degrees. Unrounded, the box would be ceil(3.007) high and ceil(1.021) wide, so
    // 4 x 2 pixels in place of the 3 x 1 expected below.
    sprite.SetRotation(90.4f * 3.14159265f / 180.0f);
    const SpritePixels shown = RenderTurnedSpritePixels(sprite);
    ASSERT_EQ(shown.pixels.GetWidth(), 1);
    ASSERT_EQ(shown.pixels.GetHeight(), 3);
    EXPECT_EQ(shown.angle, 0.0f);
    EXPECT_EQ(shown.x, 99) << "a quarter turn lays the row down to the left of the turning point";
    EXPECT_EQ(shown.y, 50);
    for (int j = 0; j < 3; ++j) {
        EXPECT_EQ(shown.pixels.GetData()[j] & 0xFFu, static_cast<uint32_t>(j + 1))
            << "the first pixel on top";
    }

    b2Body* body = SpriteToPhysicsBody(*mWorld, sprite, Material("wood"), kuvo::math::CXForm<float>{}, false);
    ASSERT_NE(body, nullptr);
    // The turn is already in the picture, so an angle on the body as well would turn the remains
    // twice.
    EXPECT_EQ(body->GetAngle(), 0.0f);
    const grid::PhysicsBridge* bridge = GetPhysicsBridge(body);
    ASSERT_NE(bridge, nullptr);
    EXPECT_EQ(bridge->mWidth, 1);
    EXPECT_EQ(bridge->mHeight, 3);
    EXPECT_EQ(bridge->mCells.size(), 3u);

    // A block turned by 30 degrees keeps about its number of pixels, now in an upright image that
    // holds the turned picture with empty corners.
    as::Sprite block;
    block.image_data = std::make_shared<as::SpriteImage>(10, 4);
    std::fill(block.image_data->GetData(), block.image_data->GetData() + 40, 0xFF2040C0u);
    block.SetRotation(30.0f * 3.14159265f / 180.0f);
    const SpritePixels turned = RenderTurnedSpritePixels(block);
    ASSERT_EQ(turned.pixels.GetWidth(), 11) << "ceil(10 cos 30 + 4 sin 30)";
    ASSERT_EQ(turned.pixels.GetHeight(), 9) << "ceil(10 sin 30 + 4 cos 30)";
    // 99 is the whole 11 x 9 picture. The block has 40 filled pixels, and resampling may gain or
    // lose up to 6 of them.
    const auto drawn = std::count_if(turned.pixels.GetData(), turned.pixels.GetData() + 99,
                                     [](uint32_t p) { return p != 0; });
    EXPECT_GE(drawn, 34);
    EXPECT_LE(drawn, 46);
    EXPECT_EQ(turned.pixels.GetData()[0], 0u) << "a corner outside the turned picture";
}

// A placement moves and turns the sprite's own transform before the picture is rendered: an upright row
// at (100, 50) placed by a quarter turn and a move of (10, 20) stands at (10 - 50, 20 + 100), turned.
TEST_F(DamageRemainsTest, APlacementMovesAndTurnsTheSpriteBeforeItsPictureIsRendered)
{
    as::Sprite sprite;
    sprite.image_data = std::make_shared<as::SpriteImage>(3, 1);
    std::fill(sprite.image_data->GetData(), sprite.image_data->GetData() + 3, 0xFF2040C0u);
    sprite.SetPosition(100.0f, 50.0f);
    kuvo::math::CXForm<float> placement;
    placement.position = {10.0f, 20.0f};
    // The matrix is given by columns: x goes to y and y to -x, so (100, 50) turns into (-50, 100)
    // before the move is added.
    placement.rotation = kuvo::math::CMat22({0.0f, 1.0f}, {-1.0f, 0.0f});
    const SpritePixels shown =
        RenderTurnedSpritePixels(sprite, kuvo::math::CXForm<float>::Multiply(placement, sprite.xform));
    ASSERT_EQ(shown.pixels.GetWidth(), 1);
    ASSERT_EQ(shown.pixels.GetHeight(), 3);
    // The turning point lands at x = -40, and the turned row, one pixel wide, lies to its left.
    EXPECT_EQ(shown.x, -41);
    EXPECT_EQ(shown.y, 120);

    b2Body* placed = SpriteToPhysicsBody(*mWorld, sprite, Material("wood"), placement, false);
    // The same sprite under the identity serves as the measure for the placed one. The positions
    // are compared only by which is greater, so the check does not depend on the scale between
    // pixels and physics units.
    b2Body* standing =
        SpriteToPhysicsBody(*mWorld, sprite, Material("wood"), kuvo::math::CXForm<float>{}, false);
    ASSERT_NE(placed, nullptr);
    ASSERT_NE(standing, nullptr);
    const grid::PhysicsBridge* bridge = GetPhysicsBridge(placed);
    ASSERT_NE(bridge, nullptr);
    EXPECT_EQ(bridge->mWidth, 1) << "turned by the placement";
    EXPECT_EQ(bridge->mHeight, 3);
    EXPECT_EQ(GetPhysicsBridge(standing)->mWidth, 3) << "the identity leaves it as it stands";
    EXPECT_LT(placed->GetPosition().x, standing->GetPosition().x) << "turned about the placement's origin";
    EXPECT_GT(placed->GetPosition().y, standing->GetPosition().y) << "moved down by the placement";
}

// A sprite faded until its tinted alpha rounds to 0 still holds colour: plain remains keep every pixel
// that is not 0, coloured ones only the pixels that show.
TEST_F(DamageRemainsTest, AFadedSpriteLeavesPlainRemainsButNoColouredOnes)
{
    as::Sprite sprite;
    sprite.image_data = std::make_shared<as::SpriteImage>(3, 2);
    std::fill(sprite.image_data->GetData(), sprite.image_data->GetData() + 6, 0xFF2040C0u);
    sprite.SetPosition(100.0f, 50.0f);
    // The tinted alpha is 255 * 0.001, about 0.26, which rounds to 0 while the other channels keep
    // their values. The pixel is therefore invisible and yet not 0.
    sprite.color = {1.0f, 1.0f, 1.0f, 0.001f};
    // The last argument chooses the kind of remains: true for plain ones, false for coloured ones.
    b2Body* plain = SpriteToPhysicsBody(*mWorld, sprite, Material("wood"), kuvo::math::CXForm<float>{}, true);
    ASSERT_NE(plain, nullptr);
    ASSERT_NE(GetPhysicsBridge(plain), nullptr);
    EXPECT_EQ(GetPhysicsBridge(plain)->mCells.size(), 6u);
    EXPECT_EQ(SpriteToPhysicsBody(*mWorld, sprite, Material("wood"), kuvo::math::CXForm<float>{}, false),
              nullptr);
}

// Coloured remains of a material that is not solid go to the world as loose cells of it, in the
// sprite's colours, where the sprite shows; no body is made of a liquid.
TEST_F(DamageRemainsTest, ColouredRemainsOfALiquidAreLooseCellsAndNoBody)
{
    as::Sprite sprite;
    sprite.image_data = std::make_shared<as::SpriteImage>(3, 2);
    std::fill(sprite.image_data->GetData(), sprite.image_data->GetData() + 6, 0xFF2040C0u);
    // One empty pixel at the top left shows that the cells follow the picture and do not just fill
    // its rectangle.
    sprite.image_data->GetData()[0] = 0;
    sprite.SetPosition(100.0f, 50.0f);
    // Rendered here to learn where the picture lies in the world; shown.x and shown.y are the
    // corner from which the cells are looked up below.
    const SpritePixels shown = RenderTurnedSpritePixels(sprite);
    ASSERT_EQ(shown.pixels.GetWidth(), 3);
    const size_t before = mBodies->GetBodies().size();
    EXPECT_EQ(SpriteToPhysicsBody(*mWorld, sprite, Material("water"), kuvo::math::CXForm<float>{}, false),
              nullptr);
    EXPECT_EQ(mBodies->GetBodies().size(), before);
    for (int j = 0; j < 2; ++j) {
        for (int i = 0; i < 3; ++i) {
            grid::ICell* cell = mWorld->GetChunkMap()->GetCell(shown.x + i, shown.y + j);
            if (i == 0 && j == 0) {
                EXPECT_EQ(cell, nullptr) << "a pixel that does not show";
                continue;
            }
            ASSERT_NE(cell, nullptr) << i << "," << j;
            EXPECT_EQ(cell->GetMaterial(), Material("water"));
            EXPECT_EQ(cell->GetColor(), 0xFF2040C0u);
        }
    }
}

// [SECTION] Hurt flash

TEST_F(DamageRemainsTest, AHitFlashesEverySpriteForThreeFramesAtMostOnceInFive)
{
    ZEF::Entity* creature = Mortal(10.0f);
    SpriteComponent* a = AddSprite(creature, 2, 2);
    SpriteComponent* b = AddSprite(creature, 2, 2);
    // The third argument asks for a flash and the fourth picks the second kind.
    PlayHurtReaction(creature, *Model(creature), true, false);
    EXPECT_EQ(mFlashes[a], kHurtFlashProgram);
    EXPECT_EQ(mFlashes[b], kHurtFlashProgram);
    EXPECT_EQ(Model(creature)->mLastMaterialDamageFrame, 100);

    mGameFrame = 104;
    // Asks for the second kind, so a flash wrongly let through would replace the recorded program
    // and be noticed.
    PlayHurtReaction(creature, *Model(creature), true, true);
    EXPECT_EQ(mFlashes[a], kHurtFlashProgram) << "four frames on: no second flash";
    // The clock goes back to three frames after the flash of frame 100. The refused hit at 104
    // must not have moved that start, or the flash would not end here.
    mGameFrame = 103;
    mSystem->UpdateComponent(creature, Model(creature));
    EXPECT_EQ(mFlashes[a], kHurtFlashEnd) << "the flash ends three frames after it began";

    mGameFrame = 105;
    PlayHurtReaction(creature, *Model(creature), true, true);
    EXPECT_EQ(mFlashes[a], kHurtFlashSecondProgram) << "five frames on, of the second kind";
    // Forgets the earlier programs, so any entry found below comes from the last call.
    mFlashes.clear();
    // Five frames after the flash at 105 the limit would allow another, so the empty map is owed
    // to the flag and not to the waiting time.
    mGameFrame = 110;
    PlayHurtReaction(creature, *Model(creature), false, false);
    EXPECT_TRUE(mFlashes.empty()) << "no flash asked";
}

} // namespace
