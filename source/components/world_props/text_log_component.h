/*
 * Declares a stored key and image path plus mCachedName, which is run-time only: it starts empty
 * after each load and has to be filled again, so lasting changes belong in key.
 */
#pragma once
// TextLogComponent: a readable log entry: its key and image.

#include "component_framework/component.h"
#include "component_framework/component_registration.h"

#include <string>

#define TEXT_LOG_COMPONENT_MEMBERS(X)                                                                        \
    X(std::string, key, "", kuvo::meta::Plain(), "")                                                         \
    X(std::string, image_filename, "", kuvo::meta::FilePath("data/"), "")                                    \
    X(std::string, mCachedName, "", kuvo::meta::NoSerialize(), "")

class TextLogComponent : public ZEF::Component
{
    ZEF_COMPONENT(TextLogComponent, TEXT_LOG_COMPONENT_MEMBERS)
};
ZEF_REGISTER_COMPONENT(TextLogComponent);
