/*
 * Builds a column of labelled sliders, checkboxes and text boxes that edit a record's members in
 * place, and keeps the shown text in step with them. An editable member gets a widget and an
 * element that holds the member's address, tied together in mElements. Widget events look the
 * element up there, write through it and tell the listener; Update goes the other way and reads
 * the members each frame. Rows are laid out by counting, so a builder adds its widgets first and
 * calls CountRow last. Edited members must outlive the panel.
 */
#include "debug/layer/config_slider_panel.h"

#include "debug/layer/simple_ui_style.h"
#include "game_utils/actionscript/sprite_loader.h"
#include "utils/logger/logger.h"
#include "zoru/iplatform.h"

namespace {

constexpr float kPanelEmptyHeight = 400.0f;
constexpr float kPanelCloseButtonX = 227.0f;
constexpr float kPanelValueBoxSide = 30.0f;
constexpr const char* kPanelCloseImage = "data/debug/sui_close_button.png";
constexpr const char* kPanelSpacerImage = "data/debug/sui_spacer.png";
constexpr const char* kPanelValueFont = "data/fonts/font_pixel.xml";

} // namespace

ConfigSliders* NewDebugConfigSliders(IConfigSlidersListener* listener)
{
    return new DebugConfigSliders(listener);
}

// [SECTION] Construction and layout

DebugConfigSliders::DebugConfigSliders(IConfigSlidersListener* listener) : mListener(listener)
{
    const SimpleUIStyle& style = GetSimpleUIStyle();
    mWidth = style.panel_width;
    mBackground = new as::Sprite();
    as::Sprite* solid = StyledImage(style.background_image, SimpleVec2(0.0f, 0.0f), style.background);
    solid->SetName("background_solid");
    as::Sprite* shadow = as::LoadSprite(style.drop_shadow_image);
    shadow->SetName("background_dropshadow");
    // Half the difference in size splits the shadow's overhang evenly: a shadow 320 wide behind a
    // background 300 wide gives 10, so 10 shows on each side.
    shadow->centre_offset = (shadow->GetTextureSize() - solid->GetTextureSize()) * 0.5f;
    mBackground->AddChild(shadow);
    mBackground->AddChild(solid);
    mBackgroundImageHeight = solid->GetTextureSize().y;
    AddChild(mBackground);
    zoru::IPlatform* platform = zoru::IPlatform::Instance();
    // With a platform the panel sits at the right edge, for example x = 1280 - 300 = 980; without
    // one the width cancels out and x is 0.
    const float internal_width = platform ? platform->GetInternalWidth() : mWidth;
    SetPosition(internal_width - mWidth, 0.0f);
    SetHeight(kPanelEmptyHeight);
    AddSeparator();
    const float image_width = solid->GetTextureSize().x;
    // Comes after SetHeight; each of the two changes one axis and passes the other's current scale
    // back, so neither undoes the other.
    mBackground->SetScale(image_width > 0.0f ? mWidth / image_width : 0.0f, mBackground->GetScaleY());
}

DebugConfigSliders::~DebugConfigSliders()
{
    // The widgets go with the sprite tree; the elements are the panel's.
    mElements.clear();
}

void DebugConfigSliders::SetHeight(float height)
{
    mHeight = height;
    // The scale is a ratio to the image: a height of 400 over an image 200 high gives 2. An image
    // with no height gives 0 instead of a division by zero.
    const float scale_y = mBackgroundImageHeight > 0.0f ? height / mBackgroundImageHeight : 0.0f;
    mBackground->SetScale(mBackground->GetScaleX(), scale_y);
}

void DebugConfigSliders::UpdateHeight()
{
    const SimpleUIStyle& style = GetSimpleUIStyle();
    // Leaves equal margins above and below: 3 rows of 20 with first_row_y 10 give 3 * 20 + 2 * 10
    // = 80.
    SetHeight(static_cast<float>(mRows.size()) * style.row_height + 2.0f * style.first_row_y);
}

// Place of the row not yet counted: with 3 rows of 20 and first_row_y 10, y is 70. The answer
// moves on at CountRow, so a builder must read it before that call.
SimpleVec2 DebugConfigSliders::NextRowOrigin() const
{
    const SimpleUIStyle& style = GetSimpleUIStyle();
    return SimpleVec2(style.row_x, static_cast<float>(mRows.size()) * style.row_height + style.first_row_y);
}

void DebugConfigSliders::AddSeparator()
{
    const SimpleUIStyle& style = GetSimpleUIStyle();
    if (!style.separator_lines || !mDrawSeparators) {
        return;
    }
    // The line belongs to the top of the next row, which is why the constructor asks for one
    // before any row exists and CountRow asks for one after each row.
    const SimpleVec2 at(style.separator_offset.x, NextRowOrigin().y + style.separator_offset.y);
    as::Sprite* line = StyledImage(style.separator_image, at, style.separator);
    line->SetName("separator");
    const SimpleVec2 size = line->GetTextureSize();
    if (size.x == 0.0f || size.y == 0.0f) {
        line->SetScale(0.0f, 0.0f);
    } else {
        line->SetScale(style.separator_size.x / size.x, style.separator_size.y / size.y);
    }
    AddChild(line);
}

// Ends a row. The control is pushed first because both the height and the next separator come from
// mRows.size(). A null control, as for a title without a button, still takes up its row.
void DebugConfigSliders::CountRow(as::Sprite* control)
{
    mRows.push_back(control);
    UpdateHeight();
    AddSeparator();
}

// [SECTION] Row builders

void DebugConfigSliders::AddLabel(const std::string& label)
{
    // An empty label adds nothing, yet the caller still counts the row, so later rows keep their
    // places.
    if (label.empty()) {
        return;
    }
    const SimpleUIStyle& style = GetSimpleUIStyle();
    const SimpleVec2 origin = NextRowOrigin();
    auto* row = new as::Sprite();
    row->SetPosition(origin.x, origin.y);
    row->AddChild(StyledText(style.label_font, label, style.label_offset, style.label, "text_name"));
    if (style.label_gradient) {
        as::Sprite* gradient = StyledImage(style.gradient_image, style.gradient_offset, style.background);
        as::Sprite* cap = StyledImage(
            style.gradient_cap_image,
            SimpleVec2(gradient->GetTextureSize().x + style.gradient_offset.x, 0.0f), style.background);
        cap->SetSize(style.gradient_cap_size.x, style.gradient_cap_size.y);
        row->AddChild(gradient);
        row->AddChild(cap);
    }
    AddChild(row);
}

void DebugConfigSliders::AddTitleRow(const std::string& text)
{
    const SimpleUIStyle& style = GetSimpleUIStyle();
    const SimpleVec2 origin = NextRowOrigin();
    auto* row = new as::Sprite();
    row->SetPosition(origin.x, origin.y);
    row->AddChild(StyledText(style.title_font, text, style.title_offset, style.title, "text_name"));
    AddChild(row);
}

void DebugConfigSliders::AddTitle(const std::string& text, bool close_button, kuvo::IConfigBase* payload)
{
    const SimpleVec2 origin = NextRowOrigin();
    AddTitleRow(text);
    if (!close_button) {
        CountRow(nullptr);
        return;
    }
    auto* button = new SimpleButton(this);
    // The image is what a click hits, so it carries the name the panel reacts to.
    as::Sprite* image = StyledImage(kPanelCloseImage, SimpleVec2(0.0f, 0.0f), GetSimpleUIStyle().checkbox);
    image->SetName("remove_component");
    button->AddChild(image);
    button->SetName("remove_component");
    // The payload is not owned. It is stored as an IConfigBase pointer and OnButtonClicked casts
    // it back to that same type, so a different pointer type must not be put here.
    button->mUserData = payload;
    button->SetPosition(origin.x + kPanelCloseButtonX, origin.y);
    AddChild(button);
    CountRow(button);
}

void DebugConfigSliders::AddComponentChooser(const std::string& title, const std::vector<std::string>& names)
{
    const SimpleUIStyle& style = GetSimpleUIStyle();
    const SimpleVec2 origin = NextRowOrigin();
    AddTitleRow(title);
    auto* dropdown = new SimpleDropDown(this);
    dropdown->AddChild(
        StyledImage(style.dropdown_box_image, style.dropdown_box_offset, {1.0f, 1.0f, 1.0f, 1.0f}));
    dropdown->AddChild(StyledText(style.dropdown_font, "Component", style.dropdown_text_offset,
                                  style.dropdown_text, "text_element"));
    for (size_t i = 0; i < names.size(); ++i) {
        const SimpleVec2 at = style.dropdown_item_offset + style.dropdown_item_step * static_cast<float>(i);
        as::Sprite* item = StyledImage(style.dropdown_item_image, at, {1.0f, 1.0f, 1.0f, 1.0f});
        item->SetName(names[i]);
        item->AddChild(StyledText(style.dropdown_font, names[i], style.dropdown_item_text_offset,
                                  style.dropdown_item_text, names[i]));
        dropdown->AddOption(item);
    }
    dropdown->SetPosition(origin.x + style.dropdown_offset.x, origin.y + style.dropdown_offset.y);
    AddChild(dropdown);
    // Remembered so that OnButtonClicked can tell a choice made here from other clicks; a later
    // chooser takes its place.
    mComponentDropDown = dropdown;
    CountRow(dropdown);
}

SimpleTextbox* DebugConfigSliders::CreateValueBox(const std::string& text, const SimpleVec2& origin)
{
    auto* box = new SimpleTextbox(this);
    as::Sprite* spacer = as::LoadSprite(kPanelSpacerImage);
    spacer->SetSize(32.0f, 32.0f);
    box->AddChild(spacer);
    as::TextSprite* element =
        StyledText(kPanelValueFont, "", SimpleVec2(0.0f, 0.0f), {1.0f, 1.0f, 1.0f, 1.0f}, "text_element");
    element->SetAlign(0);
    element->SetTextBox(0.0f, 0.0f, kPanelValueBoxSide, kPanelValueBoxSide);
    box->AddChild(element);
    box->SetText(text);
    const SimpleUIStyle& style = GetSimpleUIStyle();
    box->SetPosition(origin.x + style.value_text_offset.x, origin.y + style.value_text_offset.y);
    return box;
}

SimpleSlider* DebugConfigSliders::CreateSlider(const std::string& label)
{
    const SimpleUIStyle& style = GetSimpleUIStyle();
    const SimpleVec2 origin = NextRowOrigin();
    AddLabel(label);
    AddChild(StyledImage(style.slider_back_image, origin + style.slider_back_offset, style.slider_back));
    // The text is a filler that BindSlider replaces with the member's value. The box is a child of
    // the panel, not of the slider, so mUserData below is the link between them.
    SimpleTextbox* value_box = CreateValueBox("12", origin);
    AddChild(value_box);
    auto* knob = new as::Sprite();
    knob->SetName("slider_image");
    as::Sprite* stroke = StyledImage(style.slider_front_stroke_image, SimpleVec2(0.0f, 0.0f), style.slider);
    as::Sprite* front = StyledImage(style.slider_front_image, SimpleVec2(0.0f, 0.0f), style.slider_back);
    // Half the width as offset puts the middle of the knob, not its left edge, on the track
    // position: 16 wide gives 8.
    stroke->centre_offset = SimpleVec2(stroke->GetTextureSize().x * 0.5f, 0.0f);
    front->centre_offset = SimpleVec2(front->GetTextureSize().x * 0.5f, 0.0f);
    knob->AddChild(stroke);
    knob->AddChild(front);
    auto* slider = new SimpleSlider(this);
    slider->AddChild(knob);
    slider->SetName(label);
    // The slider gets no position of its own, so the track ends carry the row's origin.
    slider->SetTrack(origin + style.track_start, origin + style.track_end);
    slider->mUserData = value_box;
    slider->SetValue(0.0f, false);
    AddChild(slider);
    CountRow(slider);
    return slider;
}

SimpleTextbox* DebugConfigSliders::CreateTextBox(const std::string& label, const std::string& text)
{
    const SimpleUIStyle& style = GetSimpleUIStyle();
    const SimpleVec2 origin = NextRowOrigin();
    AddLabel(label);
    auto* box = new SimpleTextbox(this);
    box->SetName(label);
    box->AddChild(StyledImage(style.text_box_image, style.text_box_image_offset, {1.0f, 1.0f, 1.0f, 1.0f}));
    box->AddChild(
        StyledText(style.text_box_font, "", style.text_box_text_offset, style.text_box_text, "text_element"));
    box->SetText(text);
    box->SetPosition(origin.x + style.widget_offset.x, origin.y + style.widget_offset.y);
    AddChild(box);
    CountRow(box);
    return box;
}

SimpleCheckbox* DebugConfigSliders::CreateCheckbox(const std::string& label, bool checked)
{
    const SimpleUIStyle& style = GetSimpleUIStyle();
    const SimpleVec2 origin = NextRowOrigin();
    AddLabel(label);
    as::TextSprite* value = StyledText(kPanelValueFont, checked ? "1" : "0", origin + style.value_text_offset,
                                       {1.0f, 1.0f, 1.0f, 1.0f}, "text_value");
    AddChild(value);
    auto* checkbox = new SimpleCheckbox(this);
    checkbox->AddChild(StyledImage(style.checkbox_image, SimpleVec2(0.0f, 0.0f), style.checkbox));
    as::Sprite* mark =
        StyledImage(style.checkbox_overlay_image, SimpleVec2(0.0f, 0.0f), style.checkbox_overlay);
    mark->SetName("checkbox_overlay");
    checkbox->AddChild(mark);
    // Starts the flag as true to match the mark just added as a child; SetChecked then brings it
    // to the wanted state.
    checkbox->mChecked = true;
    checkbox->SetChecked(checked);
    checkbox->SetName(label);
    checkbox->mUserData = value;
    checkbox->SetPosition(origin.x + style.widget_offset.x, origin.y + style.widget_offset.y);
    AddChild(checkbox);
    CountRow(checkbox);
    return checkbox;
}

// [SECTION] Member adders

void DebugConfigSliders::Bind(as::Sprite* control, impl::IConfigElement* element)
{
    // The map does not own the element, and a control bound twice keeps its first element, since
    // emplace leaves an existing key alone.
    mElements.emplace(control, element);
}

// Null for a control with no member behind it, such as a box from AddValueText; the handlers then
// return without writing or telling the listener.
impl::IConfigElement* DebugConfigSliders::ElementOf(as::Sprite* control) const
{
    auto it = mElements.find(control);
    return it == mElements.end() ? nullptr : it->second;
}

template <typename T>
void DebugConfigSliders::AddNumericSlider(T& member, const std::string& name, const IMetaData& metadata)
{
    T min{};
    T max{};
    ConfigSliderRange(member, metadata, &min, &max);
    BindSlider(member, name, min, max);
}

template <typename T> void DebugConfigSliders::BindSlider(T& member, const std::string& name, T min, T max)
{
    SimpleSlider* slider = CreateSlider(name);
    // The element holds the member's address. The list stores unique_ptrs, so when it grows the
    // elements stay where they are and the raw pointers in mElements remain valid.
    mOwnedElements.push_back(std::make_unique<impl::ConfigTemplated<T>>(&member, min, max));
    impl::IConfigElement* element = mOwnedElements.back().get();
    Bind(slider, element);
    auto* value_box = static_cast<SimpleTextbox*>(slider->mUserData);
    // Slider and value box share one element, so dragging and typing write the same member.
    Bind(value_box, element);
    const float position = element->GetNormalized();
    value_box->SetText(element->ToText());
    slider->SetValue(position, false);
}

void DebugConfigSliders::AddFixedRangeSlider(float& member, const std::string& name, float min, float max)
{
    BindSlider(member, name, min, max);
}

void DebugConfigSliders::AddSlider(int& member, const std::string& name, const IMetaData& metadata)
{
    AddNumericSlider(member, name, metadata);
}

void DebugConfigSliders::AddSlider(unsigned int& member, const std::string& name, const IMetaData& metadata)
{
    AddNumericSlider(member, name, metadata);
}

void DebugConfigSliders::AddSlider(float& member, const std::string& name, const IMetaData& metadata)
{
    AddNumericSlider(member, name, metadata);
}

void DebugConfigSliders::AddSlider(double& member, const std::string& name, const IMetaData& metadata)
{
    AddNumericSlider(member, name, metadata);
}

void DebugConfigSliders::AddTextBox(std::string& member, const std::string& name, const IMetaData& metadata)
{
    SimpleTextbox* box = CreateTextBox(name, member);
    if (metadata.mRangeKind == IMetaData::kFilePath) {
        box->SetFileMode(true, metadata.mPathPrefix);
    }
    mOwnedElements.push_back(std::make_unique<impl::ConfigTemplated<std::string>>(&member, "", ""));
    Bind(box, mOwnedElements.back().get());
}

void DebugConfigSliders::AddCheckbox(bool& member, const std::string& name, const IMetaData& /*metadata*/)
{
    SimpleCheckbox* checkbox = CreateCheckbox(name, member);
    mOwnedElements.push_back(std::make_unique<impl::ConfigTemplated<bool>>(&member, false, false));
    Bind(checkbox, mOwnedElements.back().get());
    checkbox->SetChecked(mOwnedElements.back()->GetNormalized() > 0.5f);
}

// Shows the text once and binds nothing, so Update never refreshes it and typing into it changes
// no member.
void DebugConfigSliders::AddValueText(const kuvo::CAnyValue& value, const std::string& name,
                                      const IMetaData& /*metadata*/)
{
    CreateTextBox(name, value.ToString());
}

// [SECTION] Widget events and the per-frame read-back

void DebugConfigSliders::OnSliderValueChanged(SimpleSlider* slider, float value)
{
    impl::IConfigElement* element = ElementOf(slider);
    if (!element) {
        return;
    }
    // Compares the value's text, not the slider position, so a drag that leaves the value alone is
    // not reported: in an int range of 0 to 60, positions 0.5 and 0.505 stand for 30 and 30.3,
    // both 30.
    const std::string before = element->ToText();
    element->SetNormalized(value);
    const std::string after = element->ToText();
    if (before == after) {
        return;
    }
    if (auto* box = static_cast<SimpleTextbox*>(slider->mUserData)) {
        box->SetText(after);
    }
    if (mListener) {
        mListener->OnConfigValueChanged(slider->as::Sprite::GetName());
    }
}

// Reports the end of a drag through OnConfigChanged even if the last move changed nothing, whereas
// OnSliderValueChanged names the member while its value is changing.
void DebugConfigSliders::OnSliderReleased(SimpleSlider* slider, float value)
{
    impl::IConfigElement* element = ElementOf(slider);
    if (!element) {
        return;
    }
    element->SetNormalized(value);
    if (mListener) {
        mListener->OnConfigChanged();
    }
}

void DebugConfigSliders::OnCheckboxChanged(SimpleCheckbox* checkbox, bool checked)
{
    impl::IConfigElement* element = ElementOf(checkbox);
    if (!element) {
        return;
    }
    // Only the member is written; the text beside the box is left to the next Update, which sees
    // that it differs.
    element->SetNormalized(checked ? 1.0f : 0.0f);
    if (mListener) {
        mListener->OnConfigChanged();
    }
}

void DebugConfigSliders::OnTextEntered(SimpleTextbox* textbox, const std::string& text)
{
    impl::IConfigElement* element = ElementOf(textbox);
    if (!element) {
        return;
    }
    element->SetFromText(text);
    // The element is bound to the box as well, so the search asks for the slider whose mUserData
    // is this box. A plain text box matches none.
    for (const auto& [control, bound] : mElements) {
        auto* slider = dynamic_cast<SimpleSlider*>(control);
        if (bound == element && slider && slider->mUserData == textbox) {
            slider->SetValue(element->GetNormalized(), false);
        }
    }
    if (mListener) {
        mListener->OnConfigChanged();
    }
}

void DebugConfigSliders::OnTextboxFocusChanged(SimpleTextbox* textbox, bool focused)
{
    // A new box may report its focus before the old one reports its loss; the second test keeps
    // that late report from clearing the new one.
    if (focused) {
        mFocusedElement = textbox;
    } else if (textbox == mFocusedElement) {
        mFocusedElement = nullptr;
    }
}

void DebugConfigSliders::OnButtonClicked(as::Sprite* widget, const std::string& name)
{
    auto* button = dynamic_cast<SimpleBase*>(widget);
    if (button && name == "remove_component" && mListener) {
        mListener->OnRemoveComponent(static_cast<kuvo::IConfigBase*>(button->mUserData));
    }
    // The second test matters when no chooser exists, as a null widget would equal the null
    // pointer.
    if (widget == mComponentDropDown && mComponentDropDown) {
        logger << "Component name: " << name << "\n";
        if (mListener) {
            mListener->OnAddComponent(name);
        }
    }
}

void DebugConfigSliders::Update(float /*dt*/)
{
    // Outside a focused box, text is the change test: a widget is touched only when what it shows
    // differs from the member's current text.
    for (const auto& [control, element] : mElements) {
        const std::string text = element->ToText();
        if (auto* slider = dynamic_cast<SimpleSlider*>(control)) {
            auto* box = static_cast<SimpleTextbox*>(slider->mUserData);
            if (!box) {
                continue;
            }
            if (box->IsFocused()) {
                slider->SetValue(kuvo::CastFromString<float>(box->GetText(), 0.0f), false);
            } else if (box->GetText() != text) {
                box->SetText(text);
                slider->SetValue(element->GetNormalized(), false);
            }
        } else if (auto* checkbox = dynamic_cast<SimpleCheckbox*>(control)) {
            auto* value = static_cast<as::TextSprite*>(checkbox->mUserData);
            if (value && value->GetText() != text) {
                value->SetText(text);
                checkbox->SetChecked(element->GetNormalized() > 0.5f);
            }
        } else if (auto* box = dynamic_cast<SimpleTextbox*>(control)) {
            // A box being typed in is left alone, or the member's old text would overwrite the
            // entry before it is confirmed.
            if (!box->IsFocused() && box->GetText() != text) {
                box->SetText(text);
            }
        }
    }
}
