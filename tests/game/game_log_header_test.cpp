// The game log's first two lines: the build and the world's seed.

#include "game/application/room_wiring/game_gui.h"
#include "persistence/selkor_app_config.h"
#include "ui/game_log.h"

#include <gtest/gtest.h>

TEST(GameLogHeader, TheBuildThenTheSeedHeadTheLog)
{
    GameLog log;
    AddGameLogHeader(log, 4294967295u);
    const std::deque<GameLogLine> lines = log.GetLines();
    ASSERT_EQ(lines.size(), 2u);
    // One fixed title in every build, so logs and captures of two builds read alike.
    EXPECT_EQ(lines[0].text, "Tolvek Early Access - Build Oct  1 2019 - 15:20:17");
    EXPECT_EQ(GetBuildCaption(), lines[0].text) << "the window caption carries the same title";
    EXPECT_EQ(lines[1].text, "Seed: 4294967295") << "the seed is unsigned";
}
