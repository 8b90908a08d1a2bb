// The game-log system: what an entity's damage, death and posted texts print, and the first visit to
// each biome, told apart in the world's west and east.

#include "component_framework/entity_manager.h"
#include "component_framework/event_manager.h"
#include "component_updators/world_props/game_log_system.h"
#include "gameplay_utils/hooks/game_text_hooks.h"
#include "grid/generation/biome.h"
#include "support/global_entity_test.h"

#include <gtest/gtest.h>
#include <memory>

namespace {

// Writes down each new-biome message as "id|translated name". It hears messages from its
// construction on, so a test makes one before the update it wants to watch.
class VisitRecorder : public IMessageHandler<Message_VisitedNewBiome>
{
public:
    void HandleMessage(ZEF::Entity*, Message_VisitedNewBiome* message) override
    {
        ids.push_back(message->biome_id_name + "|" + message->translated_biome_name);
    }
    std::vector<std::string> ids;
};

// Runs the log system with its ways out replaced by lists: plain lines, important titles, music
// and sound cues. The tests set the frame and the biome by changing the members, which the hooks
// read at the time of the call.
class GameLogSystemTest : public GlobalEntityTest
{
protected:
    void SetUp() override
    {
        GlobalEntityTest::SetUp();
        GameTextHooks hooks;
        hooks.print = [this](const std::string& text) { printed.push_back(text); };
        // Keeps the title and drops the second text, so nothing here checks the latter.
        hooks.print_important = [this](const std::string& title, const std::string&) {
            important.push_back(title);
        };
        SetGameTextHooks(std::move(hooks));
        GameLogSystemContext context;
        context.frame_number = [this]() { return frame; };
        // The same biome at any position, so the west and east cases differ by the entity's x
        // alone.
        context.biome_at = [this](float, float) -> const Biome* { return &biome; };
        // Puts a T before a key that starts with $ and leaves other text alone, so the expected
        // strings show what was translated and what was not.
        context.translate = [](const std::string& text) {
            return text.empty() || text[0] != '$' ? text : "T" + text;
        };
        context.translate_with_param = [](const std::string& key, const std::string& parameter) {
            return key + "(" + parameter + ")";
        };
        context.trigger_music_event = [this](const std::string& event) { music.push_back(event); };
        context.play_event = [this](const std::string&, const std::string& event) { cues.push_back(event); };
        SetGameLogSystemContext(std::move(context));
        system = std::make_unique<GameLogSystem>(GetGlobalEventManager(), mManager);
        system->InitSelf();
        // The biome hook returns this member's address, so names set here or later in a test are
        // what the system finds.
        biome.name = "$biome_hills";
        biome.audio_music_enter = "music/hills";
    }
    // The hooks capture this fixture and are cleared before it goes; the system is destroyed while
    // the base fixture's manager is still there.
    void TearDown() override
    {
        system.reset();
        SetGameTextHooks({});
        SetGameLogSystemContext({});
        GlobalEntityTest::TearDown();
    }
    // Makes an entity at x with a log component and points the component member at the newest one.
    // A test that calls this twice no longer reaches the first component through that member.
    ZEF::Entity* Logged(float x, bool enabled = true)
    {
        ZEF::Entity* entity = NewEntity();
        entity->SetPosition({x, 0.0f});
        component = AddNewComponent<GameLogComponent>(entity, enabled);
        // The buffer exists once the first component does.
        system->SetComponentBuffer(mManager->GetComponentBuffer(GetComponentTypeId<GameLogComponent>()));
        return entity;
    }

    std::unique_ptr<GameLogSystem> system;
    GameLogComponent* component = nullptr;
    Biome biome;
    int32_t frame = 0;
    std::vector<std::string> printed, important, music, cues;
};

TEST_F(GameLogSystemTest, DeathsAreReportedByDefaultDamageOnlyWhenAskedAndTextsAsTheyAre)
{
    ZEF::Entity* entity = Logged(0.0f, false); // a disabled component still hears its messages
    Message_DamageReceived damage;
    damage.damage_message = "$damage_fire";
    // Prints nothing, since report_damage is off by default; the same message prints once the flag
    // is set below.
    mManager->SendMessage(entity, &damage);
    Message_Death death;
    death.damage_message = "$damage_fire";
    mManager->SendMessage(entity, &death);
    Message_GameLog posted;
    posted.message = "$not_translated";
    // A posted text goes out untouched, even one that starts with $, while the causes of damage
    // and death are translated first.
    mManager->SendMessage(entity, &posted);
    component->report_damage = true;
    mManager->SendMessage(entity, &damage);
    EXPECT_EQ(printed, (std::vector<std::string>{"$log_death(T$damage_fire)", "$not_translated",
                                                 "$log_damage(T$damage_fire)"}));
}

TEST_F(GameLogSystemTest, ABiomeIsAnnouncedOnceEverySixtyOneFramesAtMost)
{
    ZEF::Entity* entity = Logged(0.0f);
    VisitRecorder visits;
    system->UpdateComponent(entity, component);
    EXPECT_EQ(important, std::vector<std::string>{"$log_entered(T$biome_hills)"});
    EXPECT_EQ(music, std::vector<std::string>{"music/hills"});
    EXPECT_EQ(cues, std::vector<std::string>{"event_cues/new_biome/create"});
    EXPECT_EQ(visits.ids, std::vector<std::string>{"$biome_hills|T$biome_hills"});
    // The first check was at frame 0, so the next is due at 0 + 61.
    EXPECT_EQ(component->mNewBiomeCheckFrame, 61);
    // Again: recorded already, so nothing shows, plays or is sent.
    frame = 61;
    system->UpdateComponent(entity, component);
    EXPECT_EQ(important.size(), 1u);
    EXPECT_EQ(cues.size(), 1u);
    EXPECT_EQ(visits.ids.size(), 1u);
    // The report_new_biomes flag is not read: a fresh component that clears it still announces the
    // biome, records it and tells its entity.
    ZEF::Entity* quiet = Logged(0.0f);
    component->report_new_biomes = false;
    system->UpdateComponent(quiet, component);
    // The list belongs to the component, not to the world: a new component starts with an empty
    // one and announces the same biome again.
    EXPECT_EQ(important.size(), 2u);
    EXPECT_EQ(visits.ids.size(), 2u);
    EXPECT_EQ(component->mVisitiedBiomes.size(), 1u);
}

// The world's west and east begin strictly beyond 17408 pixels either side of the centre: at the edge
// itself the biome keeps its plain name.
TEST_F(GameLogSystemTest, TheWestAndTheEastCountApartBeyondTheirEdges)
{
    const struct
    {
        float x;
        const char* id;
    } cases[] = {{-20000.0f, "west $biome_hills"}, {-17408.5f, "west $biome_hills"},
                 {-17408.0f, "$biome_hills"},      {0.0f, "$biome_hills"},
                 {17408.0f, "$biome_hills"},       {17408.5f, "east $biome_hills"},
                 {20000.0f, "east $biome_hills"}};
    for (const auto& c : cases) {
        // A new component for each case, so its list holds that case's id alone.
        ZEF::Entity* entity = Logged(c.x);
        // Called directly, which leaves out the wait between checks.
        system->OnVisitedNewBiome(entity, component, biome);
        EXPECT_EQ(component->mVisitiedBiomes, std::vector<std::string>{c.id}) << c.x;
    }
    // From the first case, at -20000: the translated name is wrapped in the west text, and the
    // result in the entered text. The stored id has the plain "west " prefix instead.
    EXPECT_EQ(important.front(), "$log_entered($biome_west(T$biome_hills))");

    // A biome of this name is not recorded as visited, even by a component with an empty list.
    biome.name = "_EMPTY_";
    ZEF::Entity* entity = Logged(0.0f);
    system->OnVisitedNewBiome(entity, component, biome);
    EXPECT_TRUE(component->mVisitiedBiomes.empty());
}

} // namespace
