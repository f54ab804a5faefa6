// Folder locks between holders: a held folder keeps others out and names its holder, a
// released or killed holder lets them in, one given back lets them in and knows when taken
// back whether one came, and a file's folders find the locks above them.
#include "host/lock/folder_lock.h"

#include "tests/kit/disk.h"

#include <gtest/gtest.h>

#include <csignal>
#include <cstdlib>
#include <fstream>
#include <sys/wait.h>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;
using host::lock::folder_lock;
using namespace std::chrono_literals;

struct FolderLockTest : ::testing::Test {
    kit::TempDir temp;
    const fs::path& root = temp.path();
    void SetUp() override { fs::create_directories(root / "a" / "b"); }
};

TEST_F(FolderLockTest, HeldFolderKeepsOthersOutAndNamesItsHolderUntilReleased) {
    host::lock::LockResult first = folder_lock({root / "a", root}, "orva in a window");
    ASSERT_EQ(first.error, "");
    // The first lock is held by this same process, so folders must be kept apart between two
    // holders in one process too, and the pid named is our own.
    host::lock::LockResult second = folder_lock({root}, "orva sync", 100ms);
    EXPECT_EQ(second.error, root.string() + " is in use by orva in a window (pid " +
                                std::to_string(::getpid()) + ")");
    first.lock.release();
    EXPECT_EQ(folder_lock({root}, "orva sync", 100ms).error, "");
}

TEST_F(FolderLockTest, FailureHoldsNothingAndTheSameFolderTwiceIsOneLock) {
    host::lock::LockResult busy = folder_lock({root / "a"}, "orva --headless");
    ASSERT_EQ(busy.error, "");
    // root comes first and is free: it must not stay locked when a comes out busy.
    EXPECT_NE(folder_lock({root, root / "a"}, "orva sync", 50ms).error, "");
    // This succeeds only if the failed call above gave root back. It also names root three times
    // in two spellings: taken as separate locks, the second would wait for the first until the 50
    // ms ran out.
    EXPECT_EQ(folder_lock({root, root / "." / "", root}, "orva sync", 50ms).error, "");
}

TEST_F(FolderLockTest, KilledHolderBlocksNothing) {
    int ready[2];
    ASSERT_EQ(::pipe(ready), 0);
    pid_t child = ::fork();
    ASSERT_GE(child, 0);
    // The child leaves through _exit or the kill, so it doesn't run on into TearDown and remove
    // the folder the parent still uses.
    if (child == 0) {
        host::lock::LockResult held = folder_lock({root}, "orva in a window");
        char byte = held.error.empty() ? 'y' : 'n';
        if (::write(ready[1], &byte, 1) != 1 || byte != 'y')
            ::_exit(1);
        ::pause();
        ::_exit(0);
    }
    char byte = 0;
    // The byte arrives once the child has its answer; without this wait the parent could ask for
    // root before the child holds it.
    ASSERT_EQ(::read(ready[0], &byte, 1), 1);
    ASSERT_EQ(byte, 'y');
    EXPECT_NE(folder_lock({root}, "orva sync", 50ms).error.find("(pid " + std::to_string(child)),
              std::string::npos);
    ::kill(child, SIGKILL);
    ::waitpid(child, nullptr, 0);
    EXPECT_EQ(folder_lock({root}, "orva sync", 50ms).error, "");
    ::close(ready[0]);
    ::close(ready[1]);
}

TEST_F(FolderLockTest, GivenBackTheFoldersLetOthersInAndTakenBackSayWhetherOneCameBetween) {
    host::lock::LockResult program = folder_lock({root, root / "a"}, "orva in the background");
    ASSERT_EQ(program.error, "");
    const std::string named = "orva in the background (pid " + std::to_string(::getpid()) + ")";
    program.lock.give_back();
    EXPECT_FALSE(program.lock.take_back()) << "nobody came between";
    EXPECT_NE(folder_lock({root / "a"}, "orva sync", 50ms).error, "") << "taken back";

    program.lock.give_back();
    {
        host::lock::LockResult sync = folder_lock({root / "a"}, "orva sync", 50ms);
        ASSERT_EQ(sync.error, "");
    }
    EXPECT_TRUE(program.lock.take_back()) << "orva sync came between";
    EXPECT_EQ(folder_lock({root / "a"}, "orva sync", 50ms).error,
              (root / "a").string() + " is in use by " + named);

    // A dry run says nothing of itself and changes nothing.
    program.lock.give_back();
    EXPECT_EQ(folder_lock({root, root / "a"}, "", 50ms).error, "");
    EXPECT_FALSE(program.lock.take_back());
    EXPECT_EQ(folder_lock({root}, "orva sync", 50ms).error,
              root.string() + " is in use by " + named);
}

TEST_F(FolderLockTest, FoldersAboveAFileAreThoseWithALockFile) {
    std::ofstream(root / "a" / host::lock::kLockFileName).put('\n');
    std::ofstream(root / host::lock::kLockFileName).put('\n');
    std::vector<fs::path> found = host::lock::lock_folders_above(root / "a" / "b");
    // b has no lock file and is left out, and the nearest folder comes first. More than two may be
    // found, since folders above root can have lock files as well.
    ASSERT_GE(found.size(), 2u);
    EXPECT_EQ(found[0], root / "a");
    EXPECT_EQ(found[1], root);
}

} // namespace
