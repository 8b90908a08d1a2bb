#pragma once
#include "components/creatures/thing.h"
#include "component_updators/sprites/sprite_layers.h"
#include "game/application/game_world.h"
