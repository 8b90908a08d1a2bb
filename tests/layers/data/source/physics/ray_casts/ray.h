#pragma once
#include "physics/bridge/bridge.h"
