#pragma once
#include "gameplay_utils/herd_queries.h"
