#pragma once
#include "gameplay_utils/queries/herd_queries.h"
