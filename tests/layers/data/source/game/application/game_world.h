#pragma once
#include "components/creatures/thing.h"
