#pragma once
// The debug slider panel as the reflection sees it: ConfigSliders takes one editor row per member (a
// slider for numbers, a text box for strings, a check box for flags, a text row for what has no editor)
// and IConfigSlidersListener hears about the edits. The panel itself (widgets, layout, events) belongs
// to the developer tools, which install the factory that makes panels; without it GetConfigSliders with
// no panel returns null and nothing is built.
//
// GetConfigSliders (generated for every reflected class) visits the members in declaration order: saved
// numbers, strings and flags get editors bound to the live member; a nested record declared as an
// object adds its own rows in place; a component's unsaved member gets a text row of its value at that
// moment; custom members and saved members of any other type (vectors, ranges, boxes, containers,
// pointers) get no row.

#include "reflection/config_base.h"
#include "reflection/meta_data.h"
#include "utils/any/any_value.h"
#include "utils/math/value_range.h"
#include "utils/math/vector2.h"

#include <string>
#include <type_traits>

class IConfigSlidersListener
{
public:
    virtual ~IConfigSlidersListener() = default;
    // An edit was applied: slider released, box ticked, text committed.
    virtual void OnConfigChanged() {}
    // A slider drag changed the member's text form; the slider's (the member's) name.
    virtual void OnConfigValueChanged(const std::string& /*name*/) {}
    // The close button of a component header: the component it carries.
    virtual void OnRemoveComponent(kuvo::IConfigBase* /*component*/) {}
    // A type was chosen in the component drop-down.
    virtual void OnAddComponent(const std::string& /*type_name*/) {}
};

class ConfigSliders
{
public:
    virtual ~ConfigSliders() = default;

    virtual void AddSlider(int& member, const std::string& name, const IMetaData& metadata) = 0;
    virtual void AddSlider(unsigned int& member, const std::string& name, const IMetaData& metadata) = 0;
    virtual void AddSlider(float& member, const std::string& name, const IMetaData& metadata) = 0;
    virtual void AddSlider(double& member, const std::string& name, const IMetaData& metadata) = 0;
    virtual void AddTextBox(std::string& member, const std::string& name, const IMetaData& metadata) = 0;
    virtual void AddCheckbox(bool& member, const std::string& name, const IMetaData& metadata) = 0;
    // A row with the value's text, bound to nothing.
    virtual void AddValueText(const kuvo::CAnyValue& value, const std::string& name,
                              const IMetaData& metadata) = 0;

    // Two sliders for a 2D vector or a range, each with the member's metadata: for records that want
    // them (the member visitor gives these types no row of its own).
    void AddVec2Sliders(kuvo::math::CVector2<float>& member, const std::string& name,
                        const IMetaData& metadata)
    {
        AddVec2Sliders(member.x, member.y, name, metadata);
    }
    void AddVec2Sliders(float& x, float& y, const std::string& name, const IMetaData& metadata)
    {
        AddSlider(x, name + ".x", metadata);
        AddSlider(y, name + ".y", metadata);
    }
    void AddRangeSliders(ValueRange& member, const std::string& name, const IMetaData& metadata)
    {
        AddSlider(member.min, name + ".mini", metadata);
        AddSlider(member.max, name + ".maxi", metadata);
    }
    void AddRangeSliders(ValueRangeInt& member, const std::string& name, const IMetaData& metadata)
    {
        AddSlider(member.min, name + ".mini", metadata);
        AddSlider(member.max, name + ".maxi", metadata);
    }

    virtual IConfigSlidersListener* GetListener() const = 0;
    // The record that last finished filling the panel.
    virtual void SetTarget(kuvo::IConfigBase* target) = 0;
};

// The developer tools' panel maker; null until they install one.
using ConfigSlidersFactory = ConfigSliders* (*)(IConfigSlidersListener* listener);
void SetConfigSlidersFactory(ConfigSlidersFactory factory);
ConfigSliders* NewConfigSliders(IConfigSlidersListener* listener);

// The widened slider range: the metadata's bounds converted to the member's type, then stretched so
// that the current value lies inside.
template <typename T>
void ConfigSliderRange(const T& value, const IMetaData& metadata, T* out_min, T* out_max)
{
    const T lo = static_cast<T>(metadata.mRangeMin);
    const T hi = static_cast<T>(metadata.mRangeMax);
    *out_min = value < lo ? value : lo;
    *out_max = value > hi ? value : hi;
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
