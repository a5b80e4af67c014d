/*
 * Checks how FileUtils turns an asset name into a path, going through the search folders in order
 * and then the asset root, and how it reads what it finds. The fixture writes the same names into
 * several folders, so the path that comes back tells which folder won. FileUtils is a singleton
 * that keeps its search folders and its missed lookups between calls, so a test that adds files or
 * changes folders depends on the order of its calls. The logging test also goes through
 * TextureCache and MissingAssetLog, which share the record of names already reported.
 */
#include "engine/assets/FileUtils.h"
#include "engine/assets/MissingAssetLog.h"
#include "engine/assets/TextureCache.h"
#include "engine/base/Log.h"
#include "tests/support/AssetFolder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

namespace {

using eng::FileUtils;

class FileUtilsTest : public ::testing::Test {
protected:
    // Each file's content hints at its folder. both.txt lies in a, in b and in the root, so the
    // root's copy must lose; rootOnly.txt is in no search folder and shows the last resort.
    void SetUp() override
    {
        folder.writeText("a/both.txt", "a");
        folder.writeText("b/both.txt", "b");
        folder.writeText("b/onlyB.txt", "b");
        folder.writeText("common/Shop/Buy.png", "upper");
        folder.writeText("common/shop/buy.png", "lower");
        folder.writeText("common/Shop/same.png", "upper");
        folder.writeText("common/shop/same.png", "lower");
        folder.writeText("rootOnly.txt", "root");
        folder.writeText("both.txt", "root");
        folder.writeText("sub/deep.txt", "deep");
        folder.writeText("a/sub/deep.txt", "a-deep");
        FileUtils::getInstance().setSearchPaths({ "a", "b", "common/Shop", "common/shop" });
    }

    test::AssetFolder folder;
};

TEST_F(FileUtilsTest, FirstFolderWinsThenTheRoot)
{
    struct Case {
        const char* name;
        const char* expected; // relative to the root, "" for not found
    };
    // Names match by exact case: Buy.png and buy.png each find their own folder and BUY.png finds
    // neither. same.png is in both shop folders, so the earlier one wins, while a name that spells
    // out common/shop goes past the search folders to the root. "./sub//deep.txt" is tidied first,
    // then found in a.
    const Case cases[] = {
        { "both.txt", "a/both.txt" },
        { "onlyB.txt", "b/onlyB.txt" },
        { "Buy.png", "common/Shop/Buy.png" },
        { "buy.png", "common/shop/buy.png" },
        { "BUY.png", "" },
        { "same.png", "common/Shop/same.png" },
        { "rootOnly.txt", "rootOnly.txt" },
        { "sub/deep.txt", "a/sub/deep.txt" },
        { "./sub//deep.txt", "a/sub/deep.txt" },
        { "common/shop/same.png", "common/shop/same.png" },
        { "missing.txt", "" },
        { "", "" },
    };
    for (const Case& c : cases) {
        // A name that is not found must give an empty string, so the root is not put before an
        // empty expectation.
        const std::string expected = *c.expected ? folder.path(c.expected) : "";
        EXPECT_EQ(FileUtils::getInstance().fullPathForFilename(c.name), expected) << c.name;
        EXPECT_EQ(FileUtils::getInstance().isFileExist(c.name), *c.expected != 0) << c.name;
    }
}

TEST_F(FileUtilsTest, NamesNeverClimbOutOfTheRoot)
{
    folder.writeText("inside/secret.txt", "x");
    // A file beside the root, which only a climbing name or folder could reach.
    const std::filesystem::path root(folder.root());
    // Built from the root's own folder name, so roots that share a parent do not share this file.
    const std::string outsideName = root.filename().string() + "-outside.txt";
    const std::filesystem::path outside = root.parent_path() / outsideName;
    std::ofstream(outside) << "outside";
    // "../" leaves the root at once; "inside/../.." goes down one and up two, ending at the parent
    // as well. If either were followed, the bare outside name would be found there.
    FileUtils::getInstance().setSearchPaths({ "a", "../", "inside/../.." });
    // Only the first name relies on a climbing folder. The others climb by themselves, the last
    // one from an absolute path that starts at the root.
    for (const std::string& name : { outsideName, "../" + outsideName, "a/../../" + outsideName, "sub/../../" + outsideName,
             folder.root() + "/../" + outsideName }) {
        EXPECT_EQ(FileUtils::getInstance().fullPathForFilename(name), "") << name;
    }
    // The file lies beside the root, so the test removes it itself; the checks above are EXPECTs,
    // which let a failing run still get here.
    std::filesystem::remove(outside);
    // Dots that stay inside are fine.
    EXPECT_EQ(FileUtils::getInstance().fullPathForFilename("sub/../rootOnly.txt"), folder.path("rootOnly.txt"));
}

TEST_F(FileUtilsTest, ReadsFilesAndLogsAMissingNameOnce)
{
    EXPECT_EQ(FileUtils::getInstance().getStringFromFile("onlyB.txt"), "b");
    const auto data = FileUtils::getInstance().getDataFromFile("rootOnly.txt");
    ASSERT_TRUE(data);
    EXPECT_EQ(std::string(data->begin(), data->end()), "root");

    // The capture starts before the first request for nothing.png, since only that one is logged.
    eng::LogCapture log;
    EXPECT_FALSE(FileUtils::getInstance().getDataFromFile("nothing.png"));
    EXPECT_EQ(FileUtils::getInstance().getStringFromFile("nothing.png"), "");
    // Every asset kind shares one record, so the image loader stays silent too.
    EXPECT_TRUE(eng::TextureCache::getInstance().addImage("nothing.png")->isPlaceholder());
    EXPECT_EQ(log.count("nothing.png"), 1u);

    // Forgetting the record lets the same name be reported again; the capture keeps counting, so
    // the total goes from 1 to 2.
    eng::MissingAssetLog::getInstance().reset();
    FileUtils::getInstance().getStringFromFile("nothing.png");
    EXPECT_EQ(log.count("nothing.png"), 2u);
}

// A missing name is asked for at every use of its art; it is looked up again only
// when the places to look change (or the caller says files changed on disk).
TEST_F(FileUtilsTest, AMissingNameIsRememberedUntilTheFoldersOrTheRootChange)
{
    struct Case {
        const char* what;
        void (*change)(FileUtils&, const std::string& root);
    };
    // Each call alone must forget the misses. setAssetRoot is given the root already in use, so
    // the call itself has that effect, even with no new value.
    const Case cases[] = {
        { "setSearchPaths", [](FileUtils& f, const std::string&) { f.setSearchPaths({ "a", "b" }); } },
        { "addSearchPath", [](FileUtils& f, const std::string&) { f.addSearchPath("b"); } },
        { "setAssetRoot", [](FileUtils& f, const std::string& root) { f.setAssetRoot(root); } },
        { "purgeCachedEntries", [](FileUtils& f, const std::string&) { f.purgeCachedEntries(); } },
    };
    FileUtils& files = FileUtils::getInstance();
    int round = 0;
    for (const Case& c : cases) {
        // A fresh name each round, so that a miss remembered in an earlier round cannot decide
        // this one.
        const std::string name = "late" + std::to_string(round++) + ".png";
        EXPECT_EQ(files.fullPathForFilename(name), "") << c.what;
        // b is among the search folders before and after each change, so only the remembered miss
        // can hide the file.
        folder.writeText("b/" + name, "now here");
        EXPECT_EQ(files.fullPathForFilename(name), "") << c.what << ": the miss is remembered";
        EXPECT_FALSE(files.isFileExist(name)) << c.what;
        c.change(files, folder.root());
        EXPECT_EQ(files.fullPathForFilename(name), folder.path("b/" + name)) << c.what;
        // Puts the full list back, since the first two cases alter it.
        files.setSearchPaths({ "a", "b", "common/Shop", "common/shop" });
    }

    // An absolute name is one probe and may be a file the program writes: not remembered missing.
    const std::string absolute = folder.path("written-later.txt");
    EXPECT_EQ(files.fullPathForFilename(absolute), "");
    folder.writeText("written-later.txt", "x");
    EXPECT_EQ(files.fullPathForFilename(absolute), absolute);
}

// Only the search folders that are there are looked in; one made later is looked
// in once the lookups are forgotten, as a file added later is found then.
TEST_F(FileUtilsTest, AFolderMadeLaterIsLookedInOnceTheLookupsAreForgotten)
{
    FileUtils& files = FileUtils::getInstance();
    // The folder "later" does not exist yet, so both.txt comes from a although "later" is listed
    // first.
    files.setSearchPaths({ "later", "a" });
    EXPECT_EQ(files.fullPathForFilename("both.txt"), folder.path("a/both.txt"));
    folder.writeText("later/fresh.txt", "later");
    folder.writeText("later/both.txt", "later");
    // Without this call the new folder would stay out of the lookups.
    files.purgeCachedEntries();
    EXPECT_EQ(files.fullPathForFilename("fresh.txt"), folder.path("later/fresh.txt"));
    EXPECT_EQ(files.fullPathForFilename("both.txt"), folder.path("later/both.txt")) << "the first folder wins again";
    EXPECT_EQ(files.fullPathForFilename("sub/deep.txt"), folder.path("a/sub/deep.txt"));
}

TEST_F(FileUtilsTest, SearchPathsAndWritablePathAreSettings)
{
    FileUtils& files = FileUtils::getInstance();
    // The second argument puts the folder at the front, so b now wins over a for both.txt.
    files.addSearchPath("b", true);
    EXPECT_EQ(files.getSearchPaths().front(), "b");
    EXPECT_EQ(files.fullPathForFilename("both.txt"), folder.path("b/both.txt"));
    // With no search folders left, the root's own copy is found.
    files.setSearchPaths({});
    EXPECT_EQ(files.fullPathForFilename("both.txt"), folder.path("both.txt"));

    // Given without a closing slash, the path comes back with one, so a file name can be appended
    // directly.
    files.setWritablePath("/tmp/korvel-writable");
    EXPECT_EQ(files.getWritablePath(), "/tmp/korvel-writable/");
}

} // namespace
