// These tests run against both versions of the safe write: the platform's own
// and the portable one (TARVEL_TEST_SAFE_WRITE_PORTABLE), which keeps no owner.
// Windows has the portable one only. What POSIX systems add: permissions,
// owners, links, pipes and limits.
#include "safe_write.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "safe_write_test_support.h"
#include "temp_folder.h"

namespace tarvel {

namespace {

using namespace safe_write_test;

#ifdef TARVEL_TEST_POSIX

mode_t ModeOf(const std::string& path) {
    struct stat info;
    EXPECT_EQ(::stat(path.c_str(), &info), 0) << path;
    return info.st_mode & 07777;
}

TEST(SafeWritePosix, KeepsThePermissionsOfAReplacedFile) {
    TempFolder folder;
    WriteDirectly(folder.File("POINTS.txt"), kOld);
    ASSERT_EQ(::chmod(folder.File("POINTS.txt").c_str(), 0640), 0);
    EXPECT_EQ(WriteFileReplacing(folder.File("POINTS.txt"), kNew), WriteOutcome::Written);
    EXPECT_EQ(ModeOf(folder.File("POINTS.txt")), 0640u);
}

TEST(SafeWritePosix, NewFileGetsTheUsualPermissions) {
    TempFolder folder;
    const mode_t mask = ::umask(022);
    EXPECT_EQ(WriteFileReplacing(folder.File("POINTS.txt"), kNew), WriteOutcome::Written);
    ::umask(mask);
    EXPECT_EQ(ModeOf(folder.File("POINTS.txt")), 0644u);
}

TEST(SafeWritePosix, ASymbolicLinkStaysAndItsFileIsReplaced) {
    TempFolder folder;
    fs::create_directory(folder.File("data"));
    WriteDirectly(folder.File("data/real.txt"), kOld);
    fs::create_symlink("data/real.txt", folder.File("link.txt"));
    EXPECT_EQ(WriteFileReplacing(folder.File("link.txt"), kNew), WriteOutcome::Written);
    EXPECT_TRUE(fs::is_symlink(folder.File("link.txt")));
    EXPECT_EQ(ReadAll(folder.File("data/real.txt")), kNew);
    EXPECT_EQ(Snapshot(folder.File("data")),
              (std::map<std::string, std::string>{{"real.txt", kNew}}));
}

TEST(SafeWritePosix, APipeIsWrittenInPlace) {
#ifdef __EMSCRIPTEN__
    GTEST_SKIP() << "WebAssembly's view of node's file system makes no pipes";
#endif
    TempFolder folder;
    const std::string pipe = folder.File("pipe");
    ASSERT_EQ(::mkfifo(pipe.c_str(), 0600), 0);
    const int reader = ::open(pipe.c_str(), O_RDONLY | O_NONBLOCK);
    ASSERT_GE(reader, 0);
    EXPECT_EQ(WriteFileReplacing(pipe, kNew), WriteOutcome::Written);
    char buffer[256] = {};
    const ssize_t got = ::read(reader, buffer, sizeof buffer);
    ::close(reader);
    EXPECT_EQ(std::string(buffer, got > 0 ? static_cast<std::size_t>(got) : 0), kNew);
    EXPECT_TRUE(fs::is_fifo(pipe));
}

TEST(SafeWritePosix, AWritableFileInAFolderWithoutWritePermissionIsWrittenInPlace) {
    if (RunningAsAdministrator()) {
        GTEST_SKIP() << "an administrator writes through the permission bits";
    }
    TempFolder folder;
    fs::create_directory(folder.File("locked"));
    WriteDirectly(folder.File("locked/POINTS.txt"), kOld);
    ASSERT_EQ(::chmod(folder.File("locked").c_str(), 0555), 0);
    EXPECT_EQ(WriteFileReplacing(folder.File("locked/POINTS.txt"), kNew), WriteOutcome::Written);
    EXPECT_EQ(Snapshot(folder.File("locked")),
              (std::map<std::string, std::string>{{"POINTS.txt", kNew}}));
}

// A real write failure: the process may write files of 16 bytes at most,
// which fails the write the way a full disk does (EFBIG instead of ENOSPC).
TEST(SafeWritePosix, AFileSizeLimitFailsTheRealWriteAndKeepsTheOldFile) {
#ifdef __EMSCRIPTEN__
    GTEST_SKIP() << "WebAssembly's process has no file size limit to set";
#endif
    TempFolder folder;
    WriteDirectly(folder.File("POINTS.txt"), "old");
    WriteOutcome outcome = WriteOutcome::Written;
    {
        const FileSizeLimit limit(16);
        ASSERT_TRUE(limit.Active());
        outcome = WriteFileReplacing(folder.File("POINTS.txt"), kNew);
    }
    ASSERT_GT(kNew.size(), 16u);
    EXPECT_EQ(outcome, WriteOutcome::WriteFailed);
    EXPECT_EQ(Snapshot(folder.Path()), (std::map<std::string, std::string>{{"POINTS.txt", "old"}}));
}

TEST(SafeWritePosix, ALoopOfSymbolicLinksCannotBeCreated) {
    TempFolder folder;
    fs::create_symlink("b", folder.File("a"));
    fs::create_symlink("a", folder.File("b"));
    EXPECT_EQ(WriteFileReplacing(folder.File("a"), kNew), WriteOutcome::CannotCreate);
    EXPECT_EQ(fs::read_symlink(folder.File("a")), "b");
    EXPECT_EQ(fs::read_symlink(folder.File("b")), "a");
}

#ifndef TARVEL_TEST_SAFE_WRITE_PORTABLE
// Only an administrator can give a file to someone else, so only an
// administrator can replace it without taking it over; anyone else writes it
// in place (the injected case of SafeWriteInPlace).
TEST(SafeWritePosix, AFileOfAnotherOwnerKeepsItsOwnerAndGroup) {
    if (!RunningAsAdministrator()) {
        GTEST_SKIP() << "only an administrator can make a file of another owner";
    }
    TempFolder folder;
    const std::string path = folder.File("POINTS.txt");
    WriteDirectly(path, kOld);
    ASSERT_EQ(::chown(path.c_str(), 12345, 23456), 0);
    EXPECT_EQ(WriteFileReplacing(path, kNew), WriteOutcome::Written);
    struct stat info;
    ASSERT_EQ(::stat(path.c_str(), &info), 0);
    EXPECT_EQ(info.st_uid, 12345u);
    EXPECT_EQ(info.st_gid, 23456u);
    EXPECT_EQ(ReadAll(path), kNew);
}
#endif

#endif

}  // namespace

}  // namespace tarvel
