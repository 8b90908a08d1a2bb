// Game code under test names save paths by the game's path roots: the program gets them, in a private
// user-data folder.
#include "support/game_path_roots.h"

namespace {

const ::testing::Environment* const gPathRootsEnvironment =
    ::testing::AddGlobalTestEnvironment(new GamePathRootsEnvironment());

} // namespace
