#pragma once
// The random stream of a system or a message handler: the program's stream named by the object's
// most derived class, so that a system's passes and its handlers' draws share one stream of their own.

#include "utils/random/random_stream.h"

#include <typeinfo>

template <typename T> kuvo::RandomStream* RandomStreamOfObject(const T& object)
{
    return kuvo::RandomStreamNamed(typeid(object).name());
}
