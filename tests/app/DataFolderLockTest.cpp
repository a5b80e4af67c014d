/*
 * Runs the desktop program against a data folder that is already locked, then again once the lock
 * is gone.
 */
#include "app/DataFolderLock.h"
#include "app/DesktopProgram.h"
#include "engine/services/Services.h"
#include "tests/support/TemporaryFolder.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <string>
#include <vector>

namespace {

TEST(DataFolderLockTest, ASecondProgramOnTheSameDataFolderExitsWithStatusTwo)
{
    test::TemporaryFolder folder;
    std::string error;
    auto first = korvel::DataFolderLock::acquire(folder.path(), error);
    ASSERT_NE(first, nullptr) << error;

    std::vector<std::string> words { "korvel-miner", "--headless", "--seconds", "0.1", "--data-dir", folder.path(),
        "--settings", folder.file("none.conf") };
    test::writeFileBytes(folder.file("none.conf"), "");
    std::vector<char*> argv;
    // The pointers lead into the strings of words, so that vector must stay unchanged while argv
    // is in use.
    for (std::string& word : words)
        argv.push_back(word.data());
    testing::internal::CaptureStderr();
    EXPECT_EQ(korvel::runDesktopMain(static_cast<int>(argv.size()), argv.data(), korvel::demoLifecycle()), 2);
    EXPECT_NE(testing::internal::GetCapturedStderr().find("another korvel-miner is using the data folder"),
        std::string::npos);

    // Dropping the lock frees the folder, so the very same arguments now run to a normal end with
    // status 0.
    first.reset();
    EXPECT_EQ(korvel::runDesktopMain(static_cast<int>(argv.size()), argv.data(), korvel::demoLifecycle()), 0);
    eng::Services::reset();
    struct stat info {};
    ::stat(folder.path().c_str(), &info);
    // The mask strips the file type bits and leaves the permissions: full access for the owner,
    // none for others.
    EXPECT_EQ(info.st_mode & 0777, 0700u);
}

} // namespace
