#pragma once
#include "components/creatures/thing.h"
#include "utils/base.h"
