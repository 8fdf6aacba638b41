// These tests run against both versions of the safe write: the platform's own
// and the portable one (TARVEL_TEST_SAFE_WRITE_PORTABLE), which keeps no owner.
// Windows has the portable one only. New files, files that cannot be
// created, and failures while writing.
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

TEST(SafeWrite, WritesANewFile) {
    TempFolder folder;
    EXPECT_EQ(WriteFileReplacing(folder.File("POINTS.txt"), kNew), WriteOutcome::Written);
    // Snapshot maps the entries of the folder to their contents, so this one comparison checks the
    // new bytes and also fails if a temporary file is left behind.
    EXPECT_EQ(Snapshot(folder.Path()), (std::map<std::string, std::string>{{"POINTS.txt", kNew}}));
}

TEST(SafeWrite, ReplacesALongerFileEntirely) {
    TempFolder folder;
    WriteDirectly(folder.File("POINTS.txt"), kOld);
    EXPECT_EQ(WriteFileReplacing(folder.File("POINTS.txt"), kNew), WriteOutcome::Written);
    // Equality with kNew alone also rules out a tail of the old content after the new bytes.
    EXPECT_EQ(Snapshot(folder.Path()), (std::map<std::string, std::string>{{"POINTS.txt", kNew}}));
}

// Covers both routes to the same content: the first and third writes create a file, the second
// replaces one.
TEST(SafeWrite, TwoWritesGiveIdenticalFiles) {
    TempFolder folder;
    ASSERT_EQ(WriteFileReplacing(folder.File("a.txt"), kNew), WriteOutcome::Written);
    ASSERT_EQ(WriteFileReplacing(folder.File("a.txt"), kNew), WriteOutcome::Written);
    ASSERT_EQ(WriteFileReplacing(folder.File("b.txt"), kNew), WriteOutcome::Written);
    EXPECT_EQ(ReadAll(folder.File("a.txt")), kNew);
    EXPECT_EQ(ReadAll(folder.File("b.txt")), kNew);
}

TEST(SafeWrite, EmptyContentAndBinaryBytes) {
    TempFolder folder;
    WriteDirectly(folder.File("x"), kOld);
    // The file already has content here, so writing nothing must still empty it instead of leaving
    // it as it was.
    EXPECT_EQ(WriteFileReplacing(folder.File("x"), ""), WriteOutcome::Written);
    EXPECT_EQ(ReadAll(folder.File("x")), "");
    // The explicit length is needed because the first byte is NUL, which would otherwise end the
    // string at once. CR LF and 0x1A are bytes that a Windows text-mode stream can treat
    // specially, so they show whether the content is written unchanged.
    const std::string bytes("\0\r\n\x1A\xFF", 5);
    EXPECT_EQ(WriteFileReplacing(folder.File("x"), bytes), WriteOutcome::Written);
    EXPECT_EQ(ReadAll(folder.File("x")), bytes);
}

// UTF-8 names; on Windows no narrow code page holds all of these characters.
TEST(SafeWrite, NamesWithNonAsciiCharacters) {
    TempFolder folder;
    const std::string subfolder = "\xC3\xA9 \xE6\x97\xA5\xE6\x9C\xAC";  // é 日本
    const std::string name = subfolder + "/Punkte \xC3\xBC.txt";        // ü
    // The test's own file system calls go through PathFromUtf8, because on Windows a path made
    // from a narrow string is read in the active code page. WriteFileReplacing is given the UTF-8
    // string itself.
    ASSERT_TRUE(fs::create_directory(PathFromUtf8(folder.File(subfolder))));
    // The first write creates the file and the second replaces it, so both routes have to handle
    // the name.
    EXPECT_EQ(WriteFileReplacing(folder.File(name), kOld), WriteOutcome::Written);
    EXPECT_EQ(WriteFileReplacing(folder.File(name), kNew), WriteOutcome::Written);
    EXPECT_EQ(ReadAll(PathFromUtf8(folder.File(name))), kNew);
    // Exactly one entry: neither a temporary file nor a second file under a garbled name may
    // remain.
    EXPECT_EQ(std::distance(fs::directory_iterator(PathFromUtf8(folder.File(subfolder))),
                            fs::directory_iterator()),
              1);
}

// --- files that cannot be created -------------------------------------------

struct CannotCreateCase {
    const char* name;
    const char* path;  // inside the test's folder
    // Set for rows that rely on permission bits, which do not stop an administrator; those rows
    // are skipped for one.
    bool needsUnprivilegedUser;
    // The default lets a row leave this out and run without an injected failure.
    WriteFaults faults = {};
};

void PrintTo(const CannotCreateCase& row, std::ostream* out) {
    *out << row.name;
}

class SafeWriteCannotCreate : public testing::TestWithParam<CannotCreateCase> {};

// Each row gets the same freshly built folder and differs only in the path and the faults. The
// call must report CannotCreate and leave the entries, their contents and the mode of ro.txt as
// they were.
TEST_P(SafeWriteCannotCreate, ChangesNothing) {
    const CannotCreateCase& row = GetParam();
    if (row.needsUnprivilegedUser && RunningAsAdministrator()) {
        GTEST_SKIP() << "an administrator writes through the permission bits";
    }
    TempFolder folder;
    // old.txt: an existing file; ro.txt: a read-only one; sub: a folder;
    // locked: a folder that takes no new file.
    WriteDirectly(folder.File("old.txt"), kOld);
    WriteDirectly(folder.File("ro.txt"), kOld);
    fs::permissions(folder.File("ro.txt"), fs::perms::owner_read | fs::perms::group_read);
    fs::create_directory(folder.File("sub"));
    fs::create_directory(folder.File("locked"));
    // Only the write permission is withheld: reading and searching stay allowed so that Snapshot
    // can still list the folder.
    fs::permissions(folder.File("locked"), fs::perms::owner_read | fs::perms::owner_exec);
    // Taken after the whole setup, so that any later difference comes from the call under test.
    const auto before = Snapshot(folder.Path());
    // Windows keeps a read-only attribute only: the bits read back as r--r--r--.
    const fs::perms readOnly = fs::status(folder.File("ro.txt")).permissions();

    // The empty path is passed on as it is instead of being joined to the folder, so that row
    // really tests an empty name.
    const std::string path = row.path[0] ? folder.File(row.path) : std::string();
    EXPECT_EQ(WriteFileReplacing(path, kNew, row.faults), WriteOutcome::CannotCreate);
    EXPECT_EQ(Snapshot(folder.Path()), before);
    // Snapshot compares contents, so the mode is checked separately: a write that lifted the
    // read-only permission and then gave up would be caught here.
    EXPECT_EQ(fs::status(folder.File("ro.txt")).permissions(), readOnly);
}

// The rows are built in a function because one depends on the platform, and an #ifdef inside the
// arguments of a macro such as INSTANTIATE_TEST_SUITE_P is undefined behaviour.
std::vector<CannotCreateCase> CannotCreateCases() {
    std::vector<CannotCreateCase> rows = {
        {"folder missing", "missing/POINTS.txt", false},
        {"a file where a folder belongs", "old.txt/POINTS.txt", false},
        {"the name of a folder", "sub", false},
        {"a name ending in a separator", "sub/", false},
        {"an existing read-only file", "ro.txt", false},
        {"an empty path", "", false},
        {"a new file in a folder that takes none (injected)", "new.txt", false,
         WriteFaults{.failCreate = EACCES}},
        {"a new file on a full disk (injected)", "new.txt", false,
         WriteFaults{.failCreate = ENOSPC}},
    };
#ifdef TARVEL_TEST_POSIX
    // Windows ignores the read-only attribute of a folder.
    rows.push_back({"a new file in a folder without write permission", "locked/new.txt", true});
#endif
    return rows;
}

INSTANTIATE_TEST_SUITE_P(Files, SafeWriteCannotCreate, testing::ValuesIn(CannotCreateCases()));

// --- failures while writing ----------------------------------------------------

struct FaultCase {
    const char* name;
    // These act inside WriteFileReplacing, so a full disk or a failing flush can be tested without
    // causing a real one.
    WriteFaults faults;
    WriteOutcome outcome;
};

void PrintTo(const FaultCase& row, std::ostream* out) {
    *out << row.name;
}

class SafeWriteFaults : public testing::TestWithParam<FaultCase> {};

// Starts from an existing file. A failed row must leave kOld whole, never a mixture or a shortened
// file, and in both outcomes POINTS.txt must be the only entry.
TEST_P(SafeWriteFaults, KeepTheOldFileAndLeaveNoTemporaryFile) {
    const FaultCase& row = GetParam();
    TempFolder folder;
    WriteDirectly(folder.File("POINTS.txt"), kOld);
    EXPECT_EQ(WriteFileReplacing(folder.File("POINTS.txt"), kNew, row.faults), row.outcome);
    const std::string expected = row.outcome == WriteOutcome::Written ? kNew : kOld;
    EXPECT_EQ(Snapshot(folder.Path()),
              (std::map<std::string, std::string>{{"POINTS.txt", expected}}));
}

// Runs the same rows with no file to fall back on: after a failure the folder must be empty, with
// neither a partial new.txt nor a temporary file.
TEST_P(SafeWriteFaults, LeaveNoFileWhereThereWasNone) {
    const FaultCase& row = GetParam();
    TempFolder folder;
    EXPECT_EQ(WriteFileReplacing(folder.File("new.txt"), kNew, row.faults), row.outcome);
    if (row.outcome == WriteOutcome::Written) {
        EXPECT_EQ(ReadAll(folder.File("new.txt")), kNew);
    } else {
        EXPECT_TRUE(Snapshot(folder.Path()).empty());
    }
}

// The byte limits bracket the boundary: with room for kNew.size() - 1 bytes the write fails, with
// room for exactly kNew.size() it succeeds. A small maxChunk makes the content go out in several
// pieces, so the limit has to hold across them. Flush and close failures count as failed writes
// too, even with no byte limit set.
INSTANTIATE_TEST_SUITE_P(
    Files, SafeWriteFaults,
    testing::Values(
        FaultCase{"disk full at the first byte", {.failAfterBytes = 0}, WriteOutcome::WriteFailed},
        FaultCase{"disk full after 10 bytes", {.failAfterBytes = 10}, WriteOutcome::WriteFailed},
        FaultCase{"disk full one byte short",
                  {.maxChunk = 3, .failAfterBytes = kNew.size() - 1},
                  WriteOutcome::WriteFailed},
        FaultCase{"flush to disk fails", {.failFlush = true}, WriteOutcome::WriteFailed},
        FaultCase{"close fails", {.failClose = true}, WriteOutcome::WriteFailed},
        FaultCase{"writes of one byte at a time still write it all",
                  {.maxChunk = 1},
                  WriteOutcome::Written},
        FaultCase{"room for exactly the bytes",
                  {.maxChunk = 5, .failAfterBytes = kNew.size()},
                  WriteOutcome::Written}));

// A refused rename is not a full disk: over an existing file it says that the
// replacing failed, so the message can name the likely cause.
TEST(SafeWrite, ARefusedReplaceHasItsOwnOutcomeAndKeepsTheOldFile) {
    TempFolder folder;
    WriteDirectly(folder.File("POINTS.txt"), kOld);
    EXPECT_EQ(WriteFileReplacing(folder.File("POINTS.txt"), kNew, {.failRename = true}),
              WriteOutcome::ReplaceFailed);
    EXPECT_EQ(Snapshot(folder.Path()), (std::map<std::string, std::string>{{"POINTS.txt", kOld}}));

    // With no file to replace, the same refused rename is reported as WriteFailed.
    EXPECT_EQ(WriteFileReplacing(folder.File("new.txt"), kNew, {.failRename = true}),
              WriteOutcome::WriteFailed);
    // POINTS.txt from the first half is still the only entry, so the failed attempt left neither
    // new.txt nor a temporary file.
    EXPECT_EQ(Snapshot(folder.Path()), (std::map<std::string, std::string>{{"POINTS.txt", kOld}}));
}

// The outcome depends on whether the target exists: ENOSPC gives WriteFailed here, but
// CannotCreate for new.txt in the table of CannotCreateCases. The full disk must not lead to
// writing in place either, as that could destroy the old content.
TEST(SafeWrite, AFullDiskWhenTheTemporaryFileIsMadeKeepsTheOldFile) {
    TempFolder folder;
    WriteDirectly(folder.File("POINTS.txt"), kOld);
    const auto before = FileIdentity(folder.File("POINTS.txt"));
    EXPECT_EQ(WriteFileReplacing(folder.File("POINTS.txt"), kNew, {.failCreate = ENOSPC}),
              WriteOutcome::WriteFailed);
    EXPECT_EQ(Snapshot(folder.Path()), (std::map<std::string, std::string>{{"POINTS.txt", kOld}}));
    // Equal content would not reveal that the file had been swapped for a copy, so its identity is
    // compared as well.
    EXPECT_EQ(FileIdentity(folder.File("POINTS.txt")), before);
}

}  // namespace

}  // namespace tarvel
