#pragma once
#include "components/creatures/thing.h"
#include "component_updators/sprites/sprite_layers.h"
#include "game/application/world/game_world.h"
