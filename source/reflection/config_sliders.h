#pragma once
// The debug slider panel as the reflection sees it: ConfigSliders takes one editor row per member (a
// slider for numbers, a text box for strings, a check box for flags, a text row for what has no editor)
// and IConfigSlidersListener hears about the edits. The panel itself (widgets, layout, events) belongs
// to the developer tools; what fills it from a record's members, and the factory they install, are in
// config_slider_members.h, which calls the panel only through this interface.

#include "reflection/config_base.h"
#include "reflection/meta_data.h"
#include "utils/any/any_value.h"

#include <string>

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

    virtual IConfigSlidersListener* GetListener() const = 0;
    // The record that last finished filling the panel.
    virtual void SetTarget(kuvo::IConfigBase* target) = 0;
};
