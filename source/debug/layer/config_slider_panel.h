#pragma once
// DebugConfigSliders: the live editor panel of the developer tools. A column of 30-pixel rows at the
// right edge of the screen, one per member of the record (or records) that filled it, each control bound
// to the live member: dragging, ticking or typing writes into the record at once, and every update reads
// the record back into the controls, except a text box that has focus. Rows are only appended; to show
// something else the owner deletes the panel and builds a new one. Main thread only.
//
// NewDebugConfigSliders is the panel maker that InstallConfigSlidersFactory (config_slider_factory.h)
// installs for GetConfigSliders(null, listener).

#include "debug/layer/simple_widgets.h"
#include "misc_utils/config_ui_impl/config_element.h"
#include "reflection/config_sliders.h"

#include <map>
#include <memory>
#include <string>
#include <vector>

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

class DebugConfigSliders : public as::Sprite, public SimpleUIListener, public ConfigSliders
{
public:
    explicit DebugConfigSliders(IConfigSlidersListener* listener = nullptr);
    ~DebugConfigSliders() override;

    // [SECTION] Member adders (ConfigSliders)
    void AddSlider(int& member, const std::string& name, const IMetaData& metadata) override;
    void AddSlider(unsigned int& member, const std::string& name, const IMetaData& metadata) override;
    void AddSlider(float& member, const std::string& name, const IMetaData& metadata) override;
    void AddSlider(double& member, const std::string& name, const IMetaData& metadata) override;
    void AddTextBox(std::string& member, const std::string& name, const IMetaData& metadata) override;
    void AddCheckbox(bool& member, const std::string& name, const IMetaData& metadata) override;
    void AddValueText(const kuvo::CAnyValue& value, const std::string& name,
                      const IMetaData& metadata) override;
    // A float slider over exactly [min, max], not widened to the value (the inspector's transform rows).
    void AddFixedRangeSlider(float& member, const std::string& name, float min, float max);
    IConfigSlidersListener* GetListener() const override { return mListener; }
    void SetTarget(kuvo::IConfigBase* target) override { mTarget = target; }
    kuvo::IConfigBase* GetTarget() const { return mTarget; }

    // [SECTION] Rows
    // A title row; with a close button ("remove_component", carrying payload) the button counts the row.
    void AddTitle(const std::string& text, bool close_button, kuvo::IConfigBase* payload);
    void AddTitleRow(const std::string& text);
    // The "Add Component" row: a title and a drop-down of the names on one row.
    void AddComponentChooser(const std::string& title, const std::vector<std::string>& names);
    SimpleSlider* CreateSlider(const std::string& label);
    SimpleTextbox* CreateTextBox(const std::string& label, const std::string& text);
    SimpleCheckbox* CreateCheckbox(const std::string& label, bool checked);
    void SetHeight(float height);
    void UpdateHeight();

    // Reads every bound member back into its control.
    void Update(float dt) override;

    // [SECTION] Widget events
    void OnButtonClicked(as::Sprite* widget, const std::string& name) override;
    void OnSliderValueChanged(SimpleSlider* slider, float value) override;
    void OnSliderReleased(SimpleSlider* slider, float value) override;
    void OnCheckboxChanged(SimpleCheckbox* checkbox, bool checked) override;
    void OnTextEntered(SimpleTextbox* textbox, const std::string& text) override;
    void OnTextboxFocusChanged(SimpleTextbox* textbox, bool focused) override;

    float mWidth = 300.0f;
    float mHeight = 400.0f;
    bool mDrawSeparators = true;
    std::vector<as::Sprite*> mRows;
    SimpleDropDown* mComponentDropDown = nullptr;

private:
    template <typename T>
    void AddNumericSlider(T& member, const std::string& name, const IMetaData& metadata);
    template <typename T> void BindSlider(T& member, const std::string& name, T min, T max);
    SimpleVec2 NextRowOrigin() const;
    void CountRow(as::Sprite* control);
    void AddSeparator();
    void AddLabel(const std::string& label);
    SimpleTextbox* CreateValueBox(const std::string& text, const SimpleVec2& origin);
    impl::IConfigElement* ElementOf(as::Sprite* control) const;
    void Bind(as::Sprite* control, impl::IConfigElement* element);

    SimpleTextbox* mFocusedElement = nullptr;
    std::map<as::Sprite*, impl::IConfigElement*> mElements;
    std::vector<std::unique_ptr<impl::IConfigElement>> mOwnedElements;
    IConfigSlidersListener* mListener = nullptr;
    as::Sprite* mBackground = nullptr;
    float mBackgroundImageHeight = 0.0f;
    kuvo::IConfigBase* mTarget = nullptr;
};

ConfigSliders* NewDebugConfigSliders(IConfigSlidersListener* listener);
