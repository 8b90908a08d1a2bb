#pragma once
#include "grid/cells/material.h"
