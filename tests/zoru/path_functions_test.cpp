/*
 * Checks the string helpers and the disk listings of the path code. The plain tests compare fixed
 * inputs with literal results, while the listing tests use a fixture to write real files below
 * WorkDir() and read their names back. ListDiskFolder adds to the vector it is given, whereas a
 * DirectoryListing is reused for several patterns and holds just the latest result.
 */
#include "vfs_test_folder.h"
#include "zoru/fileio/path_functions.h"

#include <gmock/gmock.h>

namespace {

using ::testing::ElementsAre;
using ::testing::UnorderedElementsAre;

class PathFunctionsListing : public VfsTestFolder
{
};

TEST(PathFunctions, JoinPathsPutsOneSeparatorBetweenTheParts)
{
    struct Case
    {
        std::string root;
        std::string relative;
        std::string expected;
    };
    // The rows include the exceptions to plain joining: an empty relative part gives an empty
    // result, a drive path is returned without the root, and "/" with "/x" keeps both separators.
    const std::vector<Case> cases = {
        {"data/", "/x.png", "data/x.png"},
        {"data", "x.png", "data/x.png"},
        {"data/", "x.png", "data/x.png"},
        {"data", "/x.png", "data/x.png"},
        {"data", "c:\\t.png", "c:\\t.png"},
        {"", "x.png", "x.png"},
        {"data", "", ""},
        {"/", "/x", "//x"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(zoru::JoinPaths(c.root, c.relative), c.expected) << c.root << " + " << c.relative;
    }
}

TEST(PathFunctions, SeparatorsAndWidths)
{
    EXPECT_TRUE(zoru::IsSeparator('/'));
    EXPECT_TRUE(zoru::IsSeparator('\\'));
    EXPECT_FALSE(zoru::IsSeparator(':'));
    std::string path = "a/b\\c";
    zoru::ToBackslashes(path);
    EXPECT_EQ(path, "a\\b\\c");
    zoru::ToForwardSlashes(path);
    EXPECT_EQ(path, "a/b/c");
    // Byte 0xE9 becomes U+00E9, one wide character for one byte; decoding the text as UTF-8 would
    // not give this.
    std::wstring wide = zoru::Widen("a/\xe9");
    EXPECT_EQ(wide, std::wstring(L"a/\u00e9"));
    zoru::ToBackslashesWide(wide);
    EXPECT_EQ(wide, std::wstring(L"a\\\u00e9"));
    EXPECT_EQ(zoru::Narrow(L"x\u0141"), "x\x41"); // only the low byte is kept
}

TEST_F(PathFunctionsListing, ListDiskFolderAppendsFilesOrFoldersJoinedToTheGivenPath)
{
    WriteFile(WorkDir() + "d/b.xml", "b");
    WriteFile(WorkDir() + "d/a.xml", "a");
    std::filesystem::create_directories(WorkDir() + "d/s");
    std::vector<std::string> files{"kept"};
    // a.xml comes first although it was written second, and the entry already in the vector stays
    // in front.
    zoru::ListDiskFolder(WorkDir() + "d", "data/", files, false);
    EXPECT_THAT(files, ElementsAre("kept", "data/a.xml", "data/b.xml"));
    std::vector<std::string> folders;
    zoru::ListDiskFolder(WorkDir() + "d", "data\\", folders, true);
    EXPECT_THAT(folders, ElementsAre("data/s"));
    std::vector<std::string> none;
    zoru::ListDiskFolder(WorkDir() + "missing", "data/", none, false);
    EXPECT_TRUE(none.empty());

    EXPECT_TRUE(zoru::FileExists("d/a.xml"));
    EXPECT_TRUE(zoru::FileExists("d/s"));
    EXPECT_FALSE(zoru::FileExists("d/c.xml"));
}

TEST_F(PathFunctionsListing, DirectoryListingFiltersNamesWithWildcards)
{
    for (const std::string name : {"a.xml", "b.png", "noext", "c.xml.bak"}) {
        WriteFile(WorkDir() + "data/" + name, "x");
    }
    std::filesystem::create_directories(WorkDir() + "data/sub");
    zoru::DirectoryListing listing;

    listing.ListFiles("data/*.xml");
    EXPECT_THAT(listing.GetEntries(), ElementsAre("a.xml"));
    listing.ListFiles("  data\\*.xml\t");
    EXPECT_THAT(listing.GetEntries(), ElementsAre("a.xml"));
    // With no pattern after the slash, "noext" is left out of the files, as its name has no dot.
    listing.ListFiles("data/");
    EXPECT_THAT(listing.GetEntries(), UnorderedElementsAre("a.xml", "b.png", "c.xml.bak"));
    listing.ListDirectories("data/");
    EXPECT_THAT(listing.GetEntries(), ElementsAre("sub"));
    // Folders come before files here, and "sub" is listed although it has no dot.
    listing.ListAll("data/");
    EXPECT_THAT(listing.GetEntries(), ElementsAre("sub", "a.xml", "b.png", "c.xml.bak"));
    EXPECT_EQ(listing.GetFirst(), "sub");

    zoru::DirectoryListing here(".");
    EXPECT_THAT(here.GetEntries(), ElementsAre("data"));
    listing.ListFiles("missing/*.xml");
    EXPECT_TRUE(listing.GetEntries().empty());
    EXPECT_EQ(listing.GetFirst(), "");
}

} // namespace
