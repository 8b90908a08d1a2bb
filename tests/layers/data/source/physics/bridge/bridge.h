#pragma once
#include "physics/rigid_bodies/body.h"
