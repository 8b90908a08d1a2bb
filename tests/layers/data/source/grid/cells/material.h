#pragma once
#include "components/thing.h"
#include "utils/base.h"
