// The live editor panel: its value elements, the slider ranges, the rows a record's members get, and
// edits coming back through the widgets into the record and to the listener.
#include "debug/layer/config_slider_factory.h"
#include "debug/layer/config_slider_panel.h"
#include "game_utils/actionscript/sprite.h"
#include "reflection/reflected_record.h"
#include "reflection/xml_member.h"
#include "zoru/gfx_test_support.h"

#include <filesystem>
#include <gtest/gtest.h>
#include <limits>

namespace {

// Follows a value from a record's member to its widget and back. At the bottom, a templated
// element maps a member to a position between two bounds and to text; above it, the panel stacks
// one row per slider, checkbox or text box, and the record's generated filler adds those rows. The
// tests move a widget by calling its handlers directly, then look at the member and at what a
// counting listener was told. Widgets hold on to the members they edit, so the probes and local
// values are declared to outlive their use by the panel.
TEST(ConfigElements, PositionsAndTextsFollowEachKind)
{
    int i = 0;
    unsigned int u = 0;
    float f = 0.0f;
    impl::ConfigTemplated<int> int_element(&i, 0, 10);
    impl::ConfigTemplated<unsigned int> unsigned_element(&u, 0u, 10u);
    impl::ConfigTemplated<float> float_element(&f, 0.0f, 10.0f);
    // 0.75 of 0..10 is 7.5: the int rounds to 8, the unsigned int drops the fraction and gets 7,
    // the float keeps it.
    int_element.SetNormalized(0.75f);
    unsigned_element.SetNormalized(0.75f);
    float_element.SetNormalized(0.75f);
    EXPECT_EQ(i, 8);
    EXPECT_EQ(u, 7u);
    EXPECT_FLOAT_EQ(f, 7.5f);
    int_element.SetNormalized(0.5f);
    EXPECT_EQ(i, 5);

    bool b = false;
    impl::ConfigTemplated<bool> bool_element(&b, false, false);
    bool_element.SetNormalized(0.51f);
    EXPECT_TRUE(b);
    // Only a position above one half means true; exactly 0.5 is false.
    bool_element.SetNormalized(0.5f);
    EXPECT_FALSE(b);

    f = 1234.5678f;
    // The text is rounded for display: 1234.5678 shows as 1235.
    EXPECT_EQ(float_element.ToText(), "1235");
    // Text that holds no number sets the member to 0 and does not leave the old value.
    float_element.SetFromText("abc");
    EXPECT_FLOAT_EQ(f, 0.0f);

    int negative = -3;
    // With an upper bound of 0 the position is reported as 0, not as the 0.7 that -3 would have
    // between -10 and 0.
    impl::ConfigTemplated<int> upper_zero(&negative, -10, 0);
    EXPECT_FLOAT_EQ(upper_zero.GetNormalized(), 0.0f);
    float same = 2.0f;
    // Equal bounds have a width of 0, by which the position cannot be divided, so it is 0.
    impl::ConfigTemplated<float> equal_bounds(&same, 2.0f, 2.0f);
    EXPECT_FLOAT_EQ(equal_bounds.GetNormalized(), 0.0f);
    int over = 150;
    // The position is not clamped: 150 in 0..100 gives 1.5.
    impl::ConfigTemplated<int> over_range(&over, 0, 100);
    EXPECT_FLOAT_EQ(over_range.GetNormalized(), 1.5f);
    // An int without a range spans the whole type, whose width an int cannot hold.
    int middle = 1;
    impl::ConfigTemplated<int> whole_span(&middle, std::numeric_limits<int>::min(),
                                          std::numeric_limits<int>::max());
    // The width is 4294967295 and 1 lies 2147483649 above the minimum, which is just over one
    // half.
    EXPECT_NEAR(whole_span.GetNormalized(), 0.5f, 1e-6f);
}

TEST(ConfigElements, SliderRangesWidenToTheValue)
{
    struct Case
    {
        // Doubles hold the int and the float cases alike; is_int picks the overload that is
        // tested.
        double value, lo, hi, want_lo, want_hi;
        bool is_int;
    };
    // A value outside its range pulls the nearer bound to itself: 150 over 0..100 gives 0..150,
    // and -5 gives -5..100. A value on a bound or inside changes nothing. For ints the bounds lose
    // their fraction, so 0.9..9.9 becomes 0..9.
    const Case cases[] = {
        {150, 0, 100, 0, 150, true}, {-5, 0, 100, -5, 100, true}, {100, 0, 100, 0, 100, true},
        {5, 0.9, 9.9, 0, 9, true},   {3.5, 0, 1, 0, 3.5, false},  {0.25, 0, 1, 0, 1, false},
    };
    for (const Case& c : cases) {
        IMetaData metadata;
        metadata.mRangeMin = c.lo;
        metadata.mRangeMax = c.hi;
        if (c.is_int) {
            int lo = 0;
            int hi = 0;
            ConfigSliderRange(static_cast<int>(c.value), metadata, &lo, &hi);
            EXPECT_EQ(lo, static_cast<int>(c.want_lo));
            EXPECT_EQ(hi, static_cast<int>(c.want_hi));
        } else {
            float lo = 0.0f;
            float hi = 0.0f;
            ConfigSliderRange(static_cast<float>(c.value), metadata, &lo, &hi);
            EXPECT_FLOAT_EQ(lo, static_cast<float>(c.want_lo));
            EXPECT_FLOAT_EQ(hi, static_cast<float>(c.want_hi));
        }
    }
}

// Each line gives type, name, default, metadata and a last string, here empty. The default of
// count lies above its range and hidden is not serialized; the row test below depends on both.
#define PANEL_PROBE_MEMBERS(X)                                                                               \
    X(float, speed, 3.5f, kuvo::meta::Plain(), "")                                                           \
    X(int, count, 150, kuvo::meta::Range(0, 100), "")                                                        \
    X(bool, on, true, kuvo::meta::Plain(), "")                                                               \
    X(std::string, title, "moth", kuvo::meta::Plain(), "")                                                   \
    X(int, hidden, 7, kuvo::meta::NoSerialize(), "")

class PanelProbe : public kuvo::IConfigBase
{
public:
    KUVO_REFLECTED_RECORD(PanelProbe, PANEL_PROBE_MEMBERS)
};

// The braced defaults need the outer parentheses: braces do not shield a comma from the
// preprocessor, so ValueRange{1.0f, 3.0f} alone would be split into two macro arguments.
#define COMPOUND_PANEL_PROBE_MEMBERS(X)                                                                      \
    X((kuvo::math::CVector2<float>), offset, (kuvo::math::CVector2<float>(2.0f, 4.0f)),                      \
      kuvo::meta::Custom(XmlCustomVector2<float>), "")                                                       \
    X(ValueRange, speed, (ValueRange{1.0f, 3.0f}), kuvo::meta::Custom(XmlCustomValueRange), "")              \
    X(ValueRangeInt, count, (ValueRangeInt{5, 9}), kuvo::meta::Custom(XmlCustomValueRangeInt), "")           \
    X(types::aabb, area, (types::aabb{-1.0f, -2.0f, 6.0f, 8.0f}), kuvo::meta::Custom(XmlCustomAabb), "")

class CompoundPanelProbe : public kuvo::IConfigBase
{
public:
    KUVO_REFLECTED_RECORD(CompoundPanelProbe, COMPOUND_PANEL_PROBE_MEMBERS)
};

// Unlike the compound probe, this vector has plain metadata, and it is joined by a raw pointer.
// Neither kind may produce a row.
#define SAVED_VECTOR_PROBE_MEMBERS(X)                                                                        \
    X((kuvo::math::CVector2<float>), at, (kuvo::math::CVector2<float>(1.0f, 2.0f)), kuvo::meta::Plain(), "") \
    X(float*, target, nullptr, kuvo::meta::Plain(), "")

class SavedVectorProbe : public kuvo::IConfigBase
{
public:
    KUVO_REFLECTED_RECORD(SavedVectorProbe, SAVED_VECTOR_PROBE_MEMBERS)
};

// Keeps the two kinds of report apart: a count of general changes, and the names of moved values
// in the order they arrived, repeats included.
struct CountingListener : IConfigSlidersListener
{
    void OnConfigChanged() override { ++changed; }
    void OnConfigValueChanged(const std::string& name) override { moved.push_back(name); }
    int changed = 0;
    std::vector<std::string> moved;
};

class ConfigPanelTest : public gfx_test::GfxTest
{
protected:
    template <typename T> T* Row(DebugConfigSliders& panel, size_t index)
    {
        // A row of another kind comes back as null, so a null check on the result tests the kind
        // of widget; an index past the end throws.
        return dynamic_cast<T*>(panel.mRows.at(index));
    }
    CountingListener listener;
};

TEST_F(ConfigPanelTest, RowsStackThirtyPixelsApart)
{
    DebugConfigSliders panel(&listener);
    // An empty panel has a starting height of 400, which the rows replace: three of them make 90.
    EXPECT_FLOAT_EQ(panel.mHeight, 400.0f);
    float a = 0.1f;
    float b = 0.2f;
    float c = 0.3f;
    panel.AddSlider(a, "a", IMetaData::Plain());
    panel.AddSlider(b, "b", IMetaData::Plain());
    panel.AddSlider(c, "c", IMetaData::Plain());
    ASSERT_EQ(panel.mRows.size(), 3u);
    for (size_t i = 0; i < 3; ++i) {
        auto* slider = Row<SimpleSlider>(panel, i);
        ASSERT_NE(slider, nullptr);
        EXPECT_FLOAT_EQ(slider->mTrackStart.y, 30.0f * static_cast<float>(i));
    }
    EXPECT_FLOAT_EQ(panel.mHeight, 90.0f);
    // Adding rows is not an edit, so the listener hears nothing.
    EXPECT_EQ(listener.changed, 0);
}

// The generated filler: a slider per number, a box per flag and string, nothing for an unsaved member
// of a record that is not a component; building reports nothing.
TEST_F(ConfigPanelTest, ARecordFillsOneRowPerEditableMember)
{
    // The factory must be in place before a record is asked for sliders without a panel to fill,
    // as that is when a new panel is made.
    InstallConfigSlidersFactory();
    PanelProbe probe;
    ConfigSliders* made = probe.GetConfigSliders(nullptr, &listener);
    auto* panel = dynamic_cast<DebugConfigSliders*>(made);
    ASSERT_NE(panel, nullptr);
    // Five members but four rows: the one that is not serialized gets none.
    ASSERT_EQ(panel->mRows.size(), 4u);
    EXPECT_NE(Row<SimpleSlider>(*panel, 0), nullptr);
    EXPECT_NE(Row<SimpleSlider>(*panel, 1), nullptr);
    auto* checkbox = Row<SimpleCheckbox>(*panel, 2);
    ASSERT_NE(checkbox, nullptr);
    EXPECT_TRUE(checkbox->IsChecked());
    auto* box = Row<SimpleTextbox>(*panel, 3);
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->GetText(), "moth");
    EXPECT_EQ(panel->GetTarget(), &probe);
    EXPECT_EQ(listener.changed, 0);

    // The int of 150 over 0..100 got 0..150: the knob sits at the end, a full drag gives 150.
    auto* count = Row<SimpleSlider>(*panel, 1);
    // 150 of 0..150 is position 1.
    EXPECT_FLOAT_EQ(count->GetValue(), 1.0f);
    // Half of the widened range: 0.5 x 150 = 75. Within the declared 0..100 it would have been 50.
    panel->OnSliderValueChanged(count, 0.5f);
    EXPECT_EQ(probe.count, 75);
    EXPECT_EQ(listener.moved, std::vector<std::string>{"count"});
    // The float of 3.5 without range got 0..3.5.
    panel->OnSliderValueChanged(Row<SimpleSlider>(*panel, 0), 1.0f);
    EXPECT_FLOAT_EQ(probe.speed, 3.5f);
    // The panel made by the call belongs to the test, which deletes it while the probe still
    // exists.
    delete panel;
}

// Vectors, ranges and boxes get no row of their own; a record that wants sliders for a vector or a range
// adds them itself, one slider per component, each moving its own component.
TEST_F(ConfigPanelTest, VectorsAndRangesGetSlidersOnlyWhenTheRecordAddsThem)
{
    InstallConfigSlidersFactory();
    CompoundPanelProbe probe;
    auto* panel = dynamic_cast<DebugConfigSliders*>(probe.GetConfigSliders(nullptr, &listener));
    ASSERT_NE(panel, nullptr);
    EXPECT_TRUE(panel->mRows.empty());
    SavedVectorProbe saved;
    // Given a panel, the record fills that one and returns it instead of making another.
    EXPECT_EQ(saved.GetConfigSliders(panel, &listener), panel);
    EXPECT_TRUE(panel->mRows.empty());

    // The order of these calls fixes the row numbers used below: offset takes 0 and 1, speed 2 and
    // 3, count 4 and 5.
    AddVec2Sliders(*panel, probe.offset, "offset", IMetaData::Plain());
    AddRangeSliders(*panel, probe.speed, "speed", IMetaData::Plain());
    AddRangeSliders(*panel, probe.count, "count", IMetaData::Plain());
    const std::vector<std::string> names = {"offset.x",   "offset.y",   "speed.mini",
                                            "speed.maxi", "count.mini", "count.maxi"};
    ASSERT_EQ(panel->mRows.size(), names.size());
    for (size_t i = 0; i < names.size(); ++i) {
        auto* slider = Row<SimpleSlider>(*panel, i);
        ASSERT_NE(slider, nullptr) << names[i];
        EXPECT_EQ(slider->as::Sprite::GetName(), names[i]);
    }
    // Each range reaches from 0 to the value (no bounds in the metadata): the end of a track is the value.
    panel->OnSliderValueChanged(Row<SimpleSlider>(*panel, 1), 0.5f);
    EXPECT_FLOAT_EQ(probe.offset.y, 2.0f);
    EXPECT_FLOAT_EQ(probe.offset.x, 2.0f);
    // Moves the maximum to 0, below the minimum of 1. The two sliders are independent, and neither
    // end pushes the other.
    panel->OnSliderValueChanged(Row<SimpleSlider>(*panel, 3), 0.0f);
    EXPECT_FLOAT_EQ(probe.speed.max, 0.0f);
    EXPECT_FLOAT_EQ(probe.speed.min, 1.0f);
    panel->OnSliderValueChanged(Row<SimpleSlider>(*panel, 4), 0.0f);
    EXPECT_EQ(probe.count.min, 0);
    delete panel;
}

TEST(SimpleWidgets, PathsLoseAWholeLeadingFolderAndTheirBackslashes)
{
    // The folder is cut off only as a whole path part: "/game" does not match the start of
    // "/gamedata". Backslashes count as slashes and a slash at the folder's end makes no
    // difference, but case does. A path equal to the folder, or an empty folder, leaves the path
    // as it was.
    const struct
    {
        const char* path;
        const char* folder;
        const char* relative;
    } cases[] = {
        {"/game/data/x.xml", "/game", "data/x.xml"},
        {"C:\\game\\data\\x.xml", "C:/game/", "data/x.xml"},
        {"/gamedata/x.xml", "/game", "/gamedata/x.xml"},
        {"/Game/data/x.xml", "/game", "/Game/data/x.xml"},
        {"data/x.xml", "/game", "data/x.xml"},
        {"/game", "/game", "/game"},
        {"/game/x.xml", "", "/game/x.xml"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(MakePathRelativeToFolder(c.path, c.folder), c.relative) << c.path << " in " << c.folder;
    }
}

// A member whose metadata marks a file path gets a box in file path mode over its folder (what its
// click opens is the chooser's test); a plain box's first key replaces its text.
TEST_F(ConfigPanelTest, AFilePathMemberGetsABoxInFilePathModeOverItsFolder)
{
    DebugConfigSliders panel(&listener);
    std::string file = "data/old.xml";
    panel.AddTextBox(file, "file", IMetaData::FilePath("data/"));
    auto* panel_box = Row<SimpleTextbox>(panel, 0);
    ASSERT_NE(panel_box, nullptr);
    EXPECT_TRUE(panel_box->mFilePathMode);
    EXPECT_EQ(panel_box->mDialogFolder, "data/");

    SimpleTextbox box(nullptr);
    auto* area = new as::Sprite();
    // Gives the box a surface of 100 by 20, in which the click at (5, 5) lands.
    area->texture_size = {100.0f, 20.0f};
    box.AddChild(area);
    box.SetText("data/old.xml");
    ASSERT_TRUE(box.OnMouseDown({5.0f, 5.0f}, 1));
    // This box is not in file path mode, so the click opens no chooser and only prepares the text
    // for replacing.
    EXPECT_EQ(box.GetChooser(), nullptr);
    box.OnKeyDown(0, 'z');
    EXPECT_EQ(box.GetText(), "z");
}

TEST_F(ConfigPanelTest, TypingInTheValueBoxSetsTheMemberAndReportsOnce)
{
    DebugConfigSliders panel(&listener);
    float value = 0.0f;
    panel.AddSlider(value, "value", IMetaData::Plain());
    auto* slider = Row<SimpleSlider>(panel, 0);
    // The slider carries its value box in mUserData.
    auto* box = static_cast<SimpleTextbox*>(slider->mUserData);
    box->SetFocused(true);
    // Set by hand, as no click comes first: the "0" replaces the shown text and the other
    // characters are appended to it.
    box->mReplaceOnNextKey = true;
    for (const char key : std::string("0.25")) {
        box->OnKeyDown(0, key);
    }
    // Character 13 is the carriage return, which commits the typed text.
    box->OnKeyDown(40, 13);
    EXPECT_FLOAT_EQ(value, 0.25f);
    EXPECT_FLOAT_EQ(slider->GetValue(), 0.25f);
    // Four characters and a return make one report, so typing alone does not notify the listener.
    EXPECT_EQ(listener.changed, 1);
}

TEST_F(ConfigPanelTest, TheGamesChangesShowUnlessTheBoxHasFocus)
{
    DebugConfigSliders panel(&listener);
    float value = 0.5f;
    bool flag = true;
    panel.AddSlider(value, "value", IMetaData::Plain());
    panel.AddCheckbox(flag, "flag", IMetaData::Plain());
    auto* box = static_cast<SimpleTextbox*>(Row<SimpleSlider>(panel, 0)->mUserData);
    // Written straight to the members, past the widgets; Update has to notice the difference and
    // refresh them.
    value = 0.75f;
    flag = false;
    panel.Update(0.0f);
    EXPECT_EQ(box->GetText(), "0.75");
    EXPECT_FALSE(Row<SimpleCheckbox>(panel, 1)->IsChecked());
    // With the focus, the box belongs to the person typing: Update must not replace the unfinished
    // "0.1" with the member's 0.9.
    box->SetFocused(true);
    box->SetText("0.1");
    value = 0.9f;
    panel.Update(0.0f);
    EXPECT_EQ(box->GetText(), "0.1");
}

} // namespace
