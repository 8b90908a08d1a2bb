#pragma once
#include "components/creatures/thing.h"
#include "game/application/game_world.h"
