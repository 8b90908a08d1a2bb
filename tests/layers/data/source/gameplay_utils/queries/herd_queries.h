#pragma once
#include "component_updators/creatures/herd_system.h"
#include "components/creatures/thing.h"
