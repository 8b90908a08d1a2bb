// The open-file chooser of the developer panels: its folder listing, going up and into folders, a
// folder it cannot read, and the path it hands a file-path text box.

#include "debug/layer/debug_keys.h"
#include "debug/layer/open_file_chooser.h"
#include "zoru/gfx_test_support.h"

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>

namespace {

namespace fs = std::filesystem;

void Touch(const fs::path& file)
{
    fs::create_directories(file.parent_path());
    std::ofstream(file) << "x";
}

using Names = std::vector<std::string>;

class OpenFileChooserTest : public gfx_test::GfxTest
{
protected:
    void SetUp() override
    {
        gfx_test::GfxTest::SetUp();
        for (const char* file :
             {"data/b.xml", "data/A.XML", "data/c.png", "data/zz/inner.xml", "data/aa/deeper/x.xml"}) {
            Touch(file);
        }
        root = fs::current_path().generic_string();
    }
    std::unique_ptr<OpenFileChooser> Open(const std::string& folder, const std::string& extension = "")
    {
        return std::make_unique<OpenFileChooser>(
            folder, extension, [this](const std::string& path) { answers.push_back(path); });
    }
    static void Click(OpenFileChooser& chooser, const std::string& row)
    {
        SimpleButton* button = chooser.ShownRow(row);
        ASSERT_NE(button, nullptr) << row;
        chooser.OnButtonClicked(button, row);
    }
    void TearDown() override
    {
        ResetDebugKeysForTests();
        gfx_test::GfxTest::TearDown();
    }
    void Press(int key, int character)
    {
        platform->GetKeyboard()->FireKeyDownEvent(key, character);
        platform->GetKeyboard()->FireKeyUpEvent(key, character);
    }

    std::string root;
    Names answers;
};

TEST_F(OpenFileChooserTest, AListingHasFoldersThenFilesInByteOrderKeptByTheExtension)
{
    Touch("data/aa/deeper.bin");
    struct Case
    {
        std::string folder, extension;
        Names folders, files;
    };
    const Case cases[] = {
        {"data", "", {"aa", "zz"}, {"A.XML", "b.xml", "c.png"}},
        {"data", "xml", {"aa", "zz"}, {"A.XML", "b.xml"}},
        {"data/aa", "png", {"deeper"}, {}},
    };
    for (const Case& c : cases) {
        const FolderListing listing = ListFolder(c.folder, c.extension);
        EXPECT_EQ(listing.error, "") << c.folder;
        EXPECT_EQ(listing.folders, c.folders) << c.folder << " " << c.extension;
        EXPECT_EQ(listing.files, c.files) << c.folder << " " << c.extension;
    }
    EXPECT_NE(ListFolder("data/missing", "").error, "");
    EXPECT_NE(ListFolder("data/b.xml", "").error, "");
}

// Into a folder and back up through "../"; a file's row chooses its absolute path, once.
TEST_F(OpenFileChooserTest, RowsGoIntoAndUpFoldersAndAFileIsChosen)
{
    auto chooser = Open("data/");
    EXPECT_EQ(chooser->GetFolder(), fs::path(root) / "data");
    EXPECT_EQ(chooser->ShownRows(), (Names{"../", "aa/", "zz/", "A.XML", "b.xml", "c.png"}));
    Click(*chooser, "aa/");
    EXPECT_EQ(chooser->ShownRows(), (Names{"../", "deeper/"}));
    Click(*chooser, "../");
    Click(*chooser, "../");
    EXPECT_EQ(chooser->GetFolder(), fs::path(root));
    EXPECT_EQ(chooser->ShownRows().at(1), "data/");
    Click(*chooser, "data/");
    Click(*chooser, "zz/");
    Click(*chooser, "inner.xml");
    EXPECT_EQ(answers, Names{root + "/data/zz/inner.xml"});
    EXPECT_TRUE(chooser->IsAnswered());
    EXPECT_TRUE(chooser->ShownRows().empty());
}

// A folder gone since it was listed says so and the chooser stays; a start folder that cannot be read
// starts in the working folder, saying why; its cancel button answers "".
TEST_F(OpenFileChooserTest, AFolderThatCannotBeReadSaysSoAndStays)
{
    auto chooser = Open("data");
    fs::remove_all("data/zz");
    Click(*chooser, "zz/");
    EXPECT_EQ(chooser->GetFolder(), fs::path(root) / "data");
    EXPECT_EQ(chooser->ShownRows(), (Names{"../", "aa/", "zz/", "A.XML", "b.xml", "c.png"}));
    EXPECT_NE(chooser->GetStatus().find("Cannot read " + root + "/data/zz: "), std::string::npos)
        << chooser->GetStatus();
    Click(*chooser, "aa/");
    EXPECT_EQ(chooser->GetStatus(), "");

    auto lost = Open("nowhere/");
    EXPECT_EQ(lost->GetFolder(), fs::path(root));
    EXPECT_NE(lost->GetStatus().find("Cannot read " + root + "/nowhere"), std::string::npos);
    Click(*lost, OpenFileChooser::kCancelRow);
    EXPECT_EQ(answers, Names{""});
    chooser.reset();
    EXPECT_EQ(answers, (Names{"", ""})); // a chooser that goes unanswered answers ""
}

TEST_F(OpenFileChooserTest, ALongFolderIsShownAPageAtATime)
{
    for (int i = 0; i < 20; ++i) {
        Touch("long/f" + std::string(i < 10 ? "0" : "") + std::to_string(i));
    }
    auto chooser = Open("long");
    Names rows = chooser->ShownRows();
    ASSERT_EQ(rows.size(), 1u + OpenFileChooser::kRowsShown);
    EXPECT_EQ(rows.front(), "../");
    EXPECT_EQ(rows.back(), OpenFileChooser::kNextRow);
    Click(*chooser, OpenFileChooser::kNextRow);
    EXPECT_EQ(chooser->ShownRows(),
              (Names{OpenFileChooser::kPreviousRow, "f15", "f16", "f17", "f18", "f19"}));
    Click(*chooser, "f17");
    EXPECT_EQ(answers, Names{root + "/long/f17"});
}

struct SentTexts : SimpleUIListener
{
    void OnTextEntered(SimpleTextbox* /*textbox*/, const std::string& text) override { sent.push_back(text); }
    void OnTextboxFocusChanged(SimpleTextbox* /*textbox*/, bool focused) override
    {
        focus.push_back(focused);
    }
    Names sent;
    std::vector<bool> focus;
};

// A click on a file-path box opens the chooser in its folder; the box takes no key meanwhile. The
// chosen path comes back relative to the working folder, is sent, and the box lets go of the focus; a
// cancel leaves the text as it was and sends nothing; a box that goes while its chooser is open closes it.
TEST_F(OpenFileChooserTest, AFilePathBoxTakesTheChosenPathRelativeToTheWorkingFolder)
{
    SentTexts listener;
    auto box = std::make_unique<SimpleTextbox>(&listener);
    auto* area = new as::Sprite();
    area->texture_size = {100.0f, 20.0f};
    box->AddChild(area);
    box->SetText("data/old.xml");
    box->SetFileMode(true, "data/");
    ASSERT_TRUE(box->OnMouseDown({5.0f, 5.0f}, 1));
    OpenFileChooser* chooser = box->GetChooser();
    ASSERT_NE(chooser, nullptr);
    EXPECT_EQ(chooser->GetFolder(), fs::path(root) / "data");
    EXPECT_TRUE(box->IsFocused());
    box->OnKeyDown(4, 'a');
    EXPECT_FALSE(box->OnMouseDown({5.0f, 5.0f}, 1));
    EXPECT_EQ(box->GetText(), "data/old.xml");
    Click(*chooser, "zz/");
    Click(*chooser, "inner.xml");
    EXPECT_EQ(box->GetText(), "data/zz/inner.xml");
    EXPECT_EQ(listener.sent, Names{"data/zz/inner.xml"});
    EXPECT_EQ(listener.focus, (std::vector<bool>{true, false}));
    EXPECT_EQ(box->GetChooser(), nullptr);
    EXPECT_TRUE(chooser->dead);

    ASSERT_TRUE(box->OnMouseDown({5.0f, 5.0f}, 1));
    ASSERT_NE(box->GetChooser(), nullptr);
    Press(41, 27);
    EXPECT_EQ(box->GetText(), "data/zz/inner.xml");
    EXPECT_EQ(listener.sent.size(), 1u);
    EXPECT_FALSE(box->IsFocused());

    ASSERT_TRUE(box->OnMouseDown({5.0f, 5.0f}, 1));
    OpenFileChooser* orphan = box->GetChooser();
    box.reset();
    EXPECT_TRUE(orphan->dead);
    EXPECT_FALSE(orphan->visible);
    Press(41, 27);
    EXPECT_EQ(listener.sent.size(), 1u);
}

} // namespace
