/*
 * Declares what an item can build and the state of the placement in progress. The settings are
 * serialised, while the members with an m prefix exist only at run time and start from zero, empty
 * or null each time.
 */
#pragma once
// BuildingUIComponent: lets an item stamp pixels or place entities where the player aims.

#include "component_framework/component.h"
#include "component_framework/component_registration.h"
#include "component_framework/entity.h"
#include "reflection/enum_tables.h"

#include <string>
#include <vector>

// building_type is stored by enumerator name through FromString, so renaming an enumerator affects
// existing data files. mEntityIndex starts at 0 while mEntityFilenames starts empty, so the index
// is usable only once the list has been filled. Both entity pointers start null and are kept out
// of the data because an address means nothing in another run.
#define BUILDING_UI_COMPONENT_MEMBERS(X)                                                                     \
    X(BUILDINGUI_TYPE::Enum, building_type, BUILDINGUI_TYPE::PIXEL_STAMP,                                    \
      kuvo::meta::Custom(XmlCustomEnum<BUILDINGUI_TYPE::FromString>), "")                                    \
    X(std::string, pixel_stamp_material, "wood_player", kuvo::meta::Plain(), "")                             \
    X(std::string, entity_filenames, "", kuvo::meta::Plain(), "")                                            \
    X(std::string, cursor_filename, "", kuvo::meta::Plain(), "")                                             \
    X(bool, can_be_rotated, true, kuvo::meta::Plain(), "")                                                   \
    X(unsigned int, mEntityIndex, 0, kuvo::meta::NoSerialize(), "")                                          \
    X(std::vector<std::string>, mEntityFilenames, {}, kuvo::meta::NoSerialize(), "")                         \
    X(ZEF::Entity*, mPlacedObject, nullptr, kuvo::meta::NoSerialize(), "")                                   \
    X(ZEF::Entity*, mCursorObject, nullptr, kuvo::meta::NoSerialize(), "")                                   \
    X(int, mRotations, 0, kuvo::meta::NoSerialize(), "")

class BuildingUIComponent : public ZEF::Component
{
    ZEF_COMPONENT(BuildingUIComponent, BUILDING_UI_COMPONENT_MEMBERS)
};
ZEF_REGISTER_COMPONENT(BuildingUIComponent);
