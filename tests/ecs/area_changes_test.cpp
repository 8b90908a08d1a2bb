// The area log: which writes of an armed entity it names, how several readers share it, and what it
// does with destroyed entities and with a reader that falls too far behind.

#include "component_framework/area_changes.h"
#include "entity_fixture.h"
#include "entity_probe_components.h"

#include <atomic>
#include <cmath>
#include <gtest/gtest.h>
#include <limits>
#include <string>
#include <thread>
#include <vector>

namespace {

using ZEF::AreaChanges;
using ZEF::Entity;

// Armed for every reader, the tests of the log's sharing have each reader told of every move.
constexpr int32_t kEveryReader = -1;

class AreaChangesTest : public EntityFixture
{
protected:
    AreaChangesTest() : mReader(AreaChanges::Get().AddReader()) {}
    ~AreaChangesTest() override { AreaChanges::Get().RemoveReader(mReader); }

    // The kinds the reader was told of since its last read, as "m" (moved) and "c" (changed).
    std::string Read(int32_t reader, bool* whole = nullptr)
    {
        std::vector<AreaChanges::Entry> entries;
        const bool all = AreaChanges::Get().Read(reader, entries);
        if (whole) {
            *whole = all;
        }
        std::string kinds;
        for (const AreaChanges::Entry& entry : entries) {
            kinds += entry.entity == nullptr ? "-" : entry.kind == AreaChanges::Kind::kMoved ? "m" : "c";
        }
        return kinds;
    }
    // An entity at (10, 10) armed with the box (0, 0)..(20, 20), for every reader.
    Entity* Armed()
    {
        Entity* entity = mManager->CreateEntity();
        entity->SetPosition({10.0f, 10.0f});
        entity->ArmAreaWatch(kEveryReader, 0.0f, 0.0f, 20.0f, 20.0f);
        return entity;
    }

    int32_t mReader;
};

// Each way the transform is written: inside the box nothing is logged; out of it once, until armed again;
// a new scale is a change; a box armed twice is the intersection; NaN is never inside.
TEST_F(AreaChangesTest, EveryTransformWriteThatLeavesTheBoxIsLoggedOnce)
{
    const struct
    {
        const char* name;
        void (*write)(Entity*);
        const char* logged;
    } cases[] = {
        {"position inside",
         [](Entity* e) {
             e->SetPosition({19.5f, 0.5f});
         },
         ""},
        {"position on the edge",
         [](Entity* e) {
             e->SetPosition({20.0f, 10.0f});
         },
         "m"},
        {"position out twice",
         [](Entity* e) {
             e->SetPosition({30.0f, 10.0f}), e->SetPosition({40.0f, 10.0f});
         },
         "m"},
        {"not a number",
         [](Entity* e) {
             e->SetPosition({std::nanf(""), 10.0f});
         },
         "m"},
        {"teleport",
         [](Entity* e) {
             e->SetTransform(kuvo::math::CXForm<float>{{-5.0f, 3.0f}, {}, {1, 1}});
         },
         "m"},
        {"same scale",
         [](Entity* e) {
             e->SetScale({1.0f, 1.0f});
         },
         ""},
        {"mirrored", [](Entity* e) { e->SetScaleX(-1.0f); }, "c"},
        {"turned", [](Entity* e) { e->SetRotationAngle(1.0f); }, ""},
        {"narrowed, then out of the narrow part",
         [](Entity* e) {
             e->ArmAreaWatch(kEveryReader, 5.0f, 5.0f, 15.0f, 15.0f), e->SetPosition({17.0f, 10.0f});
         },
         "m"},
    };
    for (const auto& c : cases) {
        Entity* entity = Armed();
        Read(mReader);
        c.write(entity);
        EXPECT_EQ(Read(mReader), c.logged) << c.name;
    }
    Entity* unwatched = mManager->CreateEntity();
    unwatched->SetPosition({1.0e9f, 0.0f});
    unwatched->SetScaleX(-1.0f);
    EXPECT_EQ(Read(mReader), "") << "an entity no reader armed is never logged";
}

// Components added, removed and switched change what a reader sees of the entity's hit boxes, and so
// does a member written from outside the code.
TEST_F(AreaChangesTest, ComponentsAddedRemovedSwitchedOrWrittenAreChanges)
{
    Entity* entity = Armed();
    auto* probe = new ProbeAlphaComponent();
    mManager->AddComponent(entity, probe, true);
    EXPECT_EQ(Read(mReader), "c");
    probe->SetEnabled(entity, false);
    probe->SetEnabled(entity, false);
    EXPECT_EQ(Read(mReader), "c") << "only a switch that changes the flag";
    mManager->RemoveComponent(entity, probe);
    EXPECT_EQ(Read(mReader), "c");
    ZEF::FlushDeferredComponentDeletes();
}

// Two readers each read every entry once; a destroyed entity's entries are blanked for the reader that
// has not read them; a reader that falls too far behind is told it lost some and reads on from the end.
TEST_F(AreaChangesTest, ReadersShareTheLogAndALaggingReaderIsToldItLostEntries)
{
    const int32_t other = AreaChanges::Get().AddReader();
    Entity* doomed = Armed();
    doomed->SetPosition({50.0f, 50.0f});
    EXPECT_EQ(Read(mReader), "m");
    mManager->DestroyEntity(doomed);
    EXPECT_EQ(Read(other), "-");
    EXPECT_EQ(Read(mReader), "");

    Entity* busy = Armed();
    bool whole = true;
    for (int i = 0; i < 140000; ++i) {
        busy->ArmAreaWatch(kEveryReader, 0.0f, 0.0f, 20.0f, 20.0f);
        busy->SetPosition({i % 2 == 0 ? 30.0f : 10.0f, 10.0f});
        if (i % 1000 == 0) {
            Read(mReader);
        }
    }
    EXPECT_EQ(Read(other, &whole).size(), 0u);
    EXPECT_FALSE(whole);
    busy->ArmAreaWatch(kEveryReader, 0.0f, 0.0f, 20.0f, 20.0f);
    busy->SetPosition({30.0f, 10.0f});
    EXPECT_EQ(Read(other, &whole), "m");
    EXPECT_TRUE(whole);
    AreaChanges::Get().RemoveReader(other);

    // A full log naming one entity only, more often than the entity's count of entries holds: destroyed,
    // the entity's entries are still blanked.
    Read(mReader);
    const int32_t lagging = AreaChanges::Get().AddReader();
    for (int i = 0; i < 1 << 16; ++i) {
        busy->ArmAreaWatch(kEveryReader, 0.0f, 0.0f, 20.0f, 20.0f);
        busy->SetPosition({30.0f, 10.0f});
    }
    mManager->DestroyEntity(busy);
    const std::string left = Read(lagging, &whole);
    EXPECT_TRUE(whole);
    EXPECT_EQ(left.size(), std::size_t{1} << 16);
    EXPECT_EQ(left.find_first_not_of('-'), std::string::npos);
    AreaChanges::Get().RemoveReader(lagging);
}

// A reader that stops reading (a system with nothing left to update) costs the readers that read on
// nothing: they keep every entry past the log's bound, and only it is told it lost some.
TEST_F(AreaChangesTest, AReaderThatStopsReadingLosesItsEntriesAloneAndHoldsNoneAfter)
{
    const int32_t stopped = AreaChanges::Get().AddReader();
    Entity* busy = Armed();
    const auto leave = [busy](int times) {
        for (int i = 0; i < times; ++i) {
            busy->ArmAreaWatch(kEveryReader, 0.0f, 0.0f, 20.0f, 20.0f);
            busy->SetPosition({30.0f, 10.0f});
        }
    };
    Read(mReader);
    std::size_t read = 0;
    bool whole = true;
    for (int round = 0; round < 200; ++round) {
        leave(1000);
        bool all = true;
        read += Read(mReader, &all).size();
        whole = whole && all;
    }
    EXPECT_TRUE(whole);
    EXPECT_EQ(read, 200000u);
    EXPECT_EQ(Read(stopped, &whole), "");
    EXPECT_FALSE(whole);

    // Lost, it holds no entry since: a reader that reads seldom, but within the bound, reads every entry.
    const int32_t seldom = AreaChanges::Get().AddReader();
    for (int round = 0; round < 3; ++round) {
        for (int k = 0; k < 60; ++k) {
            leave(1000);
            Read(mReader);
        }
        EXPECT_EQ(Read(seldom, &whole).size(), 60000u) << round;
        EXPECT_TRUE(whole) << round;
    }
    AreaChanges::Get().RemoveReader(seldom);
    AreaChanges::Get().RemoveReader(stopped);
}

// A destroyed entity's entries among other entities' are blanked, and only its own: those of an earlier
// stretch of the log that every reader read, and an entry of another entity that took the place its last
// one had before the log started over.
TEST_F(AreaChangesTest, ADestroyedEntitysOwnEntriesAreBlankedAndNoOthers)
{
    const auto leave = [](Entity* entity) {
        entity->ArmAreaWatch(kEveryReader, 0.0f, 0.0f, 20.0f, 20.0f);
        entity->SetPosition({30.0f, 10.0f});
    };
    const int32_t other = AreaChanges::Get().AddReader();
    Entity* a = Armed();
    Entity* b = Armed();
    Entity* c = Armed();
    for (Entity* entity : {a, b, a, c, b, a}) {
        leave(entity);
    }
    EXPECT_EQ(Read(mReader), "mmmmmm");
    mManager->DestroyEntity(b);
    EXPECT_EQ(Read(other), "m-mm-m");
    leave(a);
    mManager->DestroyEntity(a);
    EXPECT_EQ(Read(mReader), "-");
    EXPECT_EQ(Read(other), "-");

    // c's entry, then another entity's until the log is full, and one more that starts it over.
    Read(mReader);
    AreaChanges::Get().RemoveReader(other);
    Entity* busy = Armed();
    leave(c);
    for (int i = 1; i < 1 << 16; ++i) {
        leave(busy);
    }
    const int32_t late = AreaChanges::Get().AddReader();
    leave(busy);
    mManager->DestroyEntity(c);
    EXPECT_EQ(Read(late), "m");
    AreaChanges::Get().RemoveReader(late);
}

// A move is told to the readers whose boxes bound the side it leaves by, and that side stays open until a
// reader bounds it again; a change is told to every reader. The readers numbered past the seventh share
// one mark: each is told what any of them bounds.
TEST_F(AreaChangesTest, AMoveIsToldToTheReadersThatBoundTheSideItLeavesBy)
{
    constexpr float kOpen = std::numeric_limits<float>::infinity();
    const int32_t floor = AreaChanges::Get().AddReader();
    Entity* entity = mManager->CreateEntity();
    entity->SetPosition({10.0f, 10.0f});
    entity->ArmAreaWatch(mReader, 0.0f, -kOpen, 20.0f, kOpen);
    entity->ArmAreaWatch(floor, -kOpen, -kOpen, kOpen, 15.0f);
    entity->SetPosition({25.0f, 10.0f});
    EXPECT_EQ(Read(mReader), "m");
    EXPECT_EQ(Read(floor), "") << "its box still holds the position";
    entity->ArmAreaWatch(mReader, 20.0f, -kOpen, 40.0f, kOpen);
    entity->SetPosition({25.0f, 16.0f});
    EXPECT_EQ(Read(floor), "m");
    EXPECT_EQ(Read(mReader), "") << "it bounds no y";
    entity->SetPosition({25.0f, 30.0f});
    EXPECT_EQ(Read(floor), "") << "the side it was told of stays open";
    EXPECT_EQ(Read(mReader), "");
    entity->SetPosition({45.0f, 30.0f});
    EXPECT_EQ(Read(mReader), "m");
    EXPECT_EQ(Read(floor), "");
    entity->ArmAreaWatch(floor, -kOpen, -kOpen, kOpen, 40.0f);
    entity->SetScaleX(-1.0f);
    EXPECT_EQ(Read(mReader), "c");
    EXPECT_EQ(Read(floor), "c");
    AreaChanges::Get().RemoveReader(floor);

    std::vector<int32_t> added;
    while (added.size() < 9) {
        added.push_back(AreaChanges::Get().AddReader());
    }
    std::vector<int32_t> late;
    for (int32_t reader : added) {
        if (reader >= 7) {
            late.push_back(reader);
        }
    }
    ASSERT_GE(late.size(), 2u);
    entity->SetPosition({0.0f, 0.0f});
    entity->ArmAreaWatch(late[0], -1.0f, -1.0f, 1.0f, 1.0f);
    for (int32_t reader : added) {
        Read(reader);
    }
    entity->SetPosition({2.0f, 0.0f});
    EXPECT_EQ(Read(late[1]), "m");
    for (int32_t reader : added) {
        if (reader < 7) {
            EXPECT_EQ(Read(reader), "") << "reader " << reader << " has a mark of its own";
        }
    }
    for (int32_t reader : added) {
        AreaChanges::Get().RemoveReader(reader);
    }
}

// Writers on several threads, as a parallel walk moves its entities, have each write that leaves the box
// logged once, while a reader reads on.
TEST_F(AreaChangesTest, WritesFromSeveralThreadsAreEachLoggedOnce)
{
    constexpr int kWriters = 4;
    constexpr int kLeaves = 5000;
    std::vector<Entity*> entities;
    for (int i = 0; i < kWriters; ++i) {
        entities.push_back(Armed());
    }
    std::atomic<int> running{kWriters};
    std::vector<std::thread> writers;
    for (Entity* entity : entities) {
        writers.emplace_back([entity, &running] {
            for (int i = 0; i < kLeaves; ++i) {
                entity->SetPosition({10.0f, 10.0f}); // back inside, not armed: not logged
                entity->ArmAreaWatch(kEveryReader, 0.0f, 0.0f, 20.0f, 20.0f);
                entity->SetPosition({30.0f, 10.0f});
            }
            running.fetch_sub(1);
        });
    }
    std::string kinds;
    bool whole = true;
    while (running.load() > 0) {
        bool all = true;
        kinds += Read(mReader, &all);
        whole = whole && all;
    }
    for (std::thread& writer : writers) {
        writer.join();
    }
    kinds += Read(mReader);
    EXPECT_TRUE(whole);
    EXPECT_EQ(kinds, std::string(std::size_t{kWriters} * kLeaves, 'm'));
}

} // namespace
