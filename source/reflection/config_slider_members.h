#pragma once
// Filling a ConfigSliders panel (config_sliders.h) from a record's members, and the panel maker the
// developer tools install; without it GetConfigSliders with no panel returns null and nothing is built.
//
// GetConfigSliders (generated for every reflected class) visits the members in declaration order: saved
// numbers, strings and flags get editors bound to the live member; a nested record declared as an
// object adds its own rows in place; a component's unsaved member gets a text row of its value at that
// moment; custom members and saved members of any other type (vectors, ranges, boxes, containers,
// pointers) get no row.

#include "reflection/config_base.h"
#include "reflection/config_sliders.h"
#include "reflection/meta_data.h"
#include "utils/any/any_value.h"
#include "utils/math/value_range.h"
#include "utils/math/vector2.h"

#include <string>
#include <type_traits>

// The developer tools' panel maker; null until they install one.
using ConfigSlidersFactory = ConfigSliders* (*)(IConfigSlidersListener* listener);
void SetConfigSlidersFactory(ConfigSlidersFactory factory);
ConfigSliders* NewConfigSliders(IConfigSlidersListener* listener);

// Two sliders for a 2D vector or a range, each with the member's metadata: for records that want them
// (the member visitor gives these types no row of its own).
inline void AddVec2Sliders(ConfigSliders& panel, float& x, float& y, const std::string& name,
                           const IMetaData& metadata)
{
    panel.AddSlider(x, name + ".x", metadata);
    panel.AddSlider(y, name + ".y", metadata);
}
inline void AddVec2Sliders(ConfigSliders& panel, kuvo::math::CVector2<float>& member, const std::string& name,
                           const IMetaData& metadata)
{
    AddVec2Sliders(panel, member.x, member.y, name, metadata);
}
inline void AddRangeSliders(ConfigSliders& panel, ValueRange& member, const std::string& name,
                            const IMetaData& metadata)
{
    panel.AddSlider(member.min, name + ".mini", metadata);
    panel.AddSlider(member.max, name + ".maxi", metadata);
}
inline void AddRangeSliders(ConfigSliders& panel, ValueRangeInt& member, const std::string& name,
                            const IMetaData& metadata)
{
    panel.AddSlider(member.min, name + ".mini", metadata);
    panel.AddSlider(member.max, name + ".maxi", metadata);
}

namespace kuvo::reflect {

template <typename T>
constexpr bool kHasConfigEditor =
    std::is_same_v<T, int> || std::is_same_v<T, unsigned int> || std::is_same_v<T, float> ||
    std::is_same_v<T, double> || std::is_same_v<T, std::string> || std::is_same_v<T, bool>;

template <typename T>
void AddConfigEditor(ConfigSliders* panel, T& member, const std::string& name, const IMetaData& metadata)
{
    if constexpr (std::is_same_v<T, std::string>) {
        panel->AddTextBox(member, name, metadata);
    } else if constexpr (std::is_same_v<T, bool>) {
        panel->AddCheckbox(member, name, metadata);
    } else {
        panel->AddSlider(member, name, metadata);
    }
}

// One member: what the panel gets depends on the metadata's static kind, the member's type and whether
// the record is a component.
template <bool kIsComponent, typename T, typename M>
void ConfigSlidersMember(ConfigSliders* panel, T& member, const std::string& name, const M& metadata)
{
    using Meta = std::remove_cvref_t<M>;
    if constexpr (std::is_base_of_v<IMetaCustom, Meta>) {
        // A member with its own XML handling has no editor here, whatever its type.
    } else if constexpr (std::is_base_of_v<IMetaObject, Meta>) {
        if constexpr (std::is_base_of_v<IConfigBase, T>) {
            member.GetConfigSliders(panel, panel->GetListener());
        }
    } else if constexpr (std::is_base_of_v<IMetaDataNoSerialize, Meta>) {
        if constexpr (kIsComponent) {
            if constexpr (std::is_constructible_v<CAnyValue, const T&>) {
                panel->AddValueText(CAnyValue(member), name, metadata);
            } else {
                panel->AddValueText(CAnyValue(), name, metadata);
            }
        }
    } else if constexpr (kHasConfigEditor<T>) {
        AddConfigEditor(panel, member, name, metadata);
    }
}

template <typename R> constexpr bool IsComponentFlavour()
{
    return !R::KuvoReflectionFlavour::kReportsUnknownNames;
}

template <typename R>
ConfigSliders* GetConfigSliders(R& record, ConfigSliders* panel, IConfigSlidersListener* listener)
{
    if (!panel) {
        panel = NewConfigSliders(listener);
    }
    if (!panel) {
        return nullptr;
    }
    R::VisitMemberList([&](const char* name, auto member, auto metadata) {
        using T = std::remove_cvref_t<decltype(record.*member)>;
        ConfigSlidersMember<IsComponentFlavour<R>(), T>(panel, record.*member, name, metadata());
    });
    panel->SetTarget(&record);
    return panel;
}

} // namespace kuvo::reflect
