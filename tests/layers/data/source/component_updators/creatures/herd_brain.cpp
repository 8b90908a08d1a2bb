#include "component_updators/creatures/herd_system.h"
#include "component_updators/sprites/sprite_layers.h"
