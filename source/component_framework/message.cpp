/*
 * Finds a name by exact, case-sensitive linear search of the message's mNames.
 */
#include "component_framework/message.h"

#include <algorithm>

bool GenericMessage::HasName(const std::string& name) const
{
    return std::find(mNames.begin(), mNames.end(), name) != mNames.end();
}
