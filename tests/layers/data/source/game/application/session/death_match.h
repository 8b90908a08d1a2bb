#pragma once
#include "game/application/world/game_world.h"
