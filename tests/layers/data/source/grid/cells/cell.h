#pragma once
#include "material.h"
