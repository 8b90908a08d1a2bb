#pragma once
#include "component_framework/entity.h"
#include "grid/cells/cell.h"
