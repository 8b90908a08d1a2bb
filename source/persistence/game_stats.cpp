// The reflected operations of the records in game_stats.h, compiled here once.

#include "persistence/game_stats.h"

KUVO_DEFINE_REFLECTED_RECORD(GameStats);
KUVO_DEFINE_REFLECTED_RECORD(GlobalStats);
namespace impl {
KUVO_DEFINE_REFLECTED_RECORD(ConfigStats);
KUVO_DEFINE_REFLECTED_RECORD(ConfigItemStats);
KUVO_DEFINE_REFLECTED_RECORD(ConfigPlayerStats);
} // namespace impl
