#pragma once
#include "components/creatures/thing.h"
// The world reaching up to the application that holds it.
#include "game/application/session/death_match.h"
