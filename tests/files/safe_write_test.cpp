// These tests run against both versions of the safe write: the platform's own
// and the portable one (TARVEL_TEST_SAFE_WRITE_PORTABLE), which keeps no owner.
// Windows has the portable one only.
#include "safe_write.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <optional>
#include <ostream>
#include <set>
#include <string>
#include <vector>

#include "temp_folder.h"
#include "utf8_path.h"

#if defined(_WIN32)
#include "windows_api.h"

#ifndef TARVEL_TEST_SAFE_WRITE_PORTABLE
#define TARVEL_TEST_SAFE_WRITE_PORTABLE 1
#endif
#elif defined(__unix__) || defined(__APPLE__)
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "file_size_limit.h"

#define TARVEL_TEST_POSIX 1
#endif

namespace tarvel {

namespace {

namespace fs = std::filesystem;

std::string ReadAll(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

void WriteDirectly(const fs::path& path, const std::string& bytes) {
    std::ofstream(path, std::ios::binary) << bytes;
}

// Every entry of a folder with its content ("<folder>" for a folder).
std::map<std::string, std::string> Snapshot(const fs::path& folder) {
    std::map<std::string, std::string> entries;
    for (const auto& entry : fs::recursive_directory_iterator(folder)) {
        entries[entry.path().lexically_relative(folder).generic_string()] =
            entry.is_directory() ? "<folder>" : ReadAll(entry.path());
    }
    return entries;
}

bool RunningAsAdministrator() {
#ifdef TARVEL_TEST_POSIX
    return ::geteuid() == 0;
#else
    return false;
#endif
}

// Which file a path reaches (following links) and how many names it has:
// device and inode on POSIX systems, volume and file index on Windows. Asked
// of the system itself: MinGW's std::filesystem counts one name for every file.
struct FileId {
    unsigned long long device;
    unsigned long long inode;
    friend bool operator==(const FileId&, const FileId&) = default;
};

void PrintTo(const FileId& id, std::ostream* out) {
    *out << id.device << ":" << id.inode;
}

struct FileFacts {
    FileId id;
    unsigned long long links;
};

std::optional<FileFacts> FactsOf(const std::string& path) {
#if defined(_WIN32)
    const HANDLE handle = ::CreateFileW(PathFromUtf8(path).c_str(), FILE_READ_ATTRIBUTES,
                                        FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                        nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (handle == INVALID_HANDLE_VALUE) {
        return std::nullopt;
    }
    BY_HANDLE_FILE_INFORMATION info;
    const bool known = ::GetFileInformationByHandle(handle, &info) != 0;
    ::CloseHandle(handle);
    if (known) {
        return FileFacts{
            {info.dwVolumeSerialNumber,
             (static_cast<unsigned long long>(info.nFileIndexHigh) << 32) | info.nFileIndexLow},
            info.nNumberOfLinks};
    }
#elif defined(TARVEL_TEST_POSIX)
    struct stat info;
    if (::stat(path.c_str(), &info) == 0) {
        return FileFacts{{static_cast<unsigned long long>(info.st_dev),
                          static_cast<unsigned long long>(info.st_ino)},
                         static_cast<unsigned long long>(info.st_nlink)};
    }
#endif
    static_cast<void>(path);
    return std::nullopt;
}

std::optional<FileId> FileIdentity(const std::string& path) {
    const auto facts = FactsOf(path);
    return facts ? std::optional<FileId>(facts->id) : std::nullopt;
}

std::optional<unsigned long long> LinkCount(const std::string& path) {
    const auto facts = FactsOf(path);
    return facts ? std::optional<unsigned long long>(facts->links) : std::nullopt;
}

const std::string kOld = "old content that is longer than the new one\r\nsecond line\r\n";
const std::string kNew = "Results\r\n 0: 0.50000\r\n";

TEST(SafeWrite, WritesANewFile) {
    TempFolder folder;
    EXPECT_EQ(WriteFileReplacing(folder.File("POINTS.txt"), kNew), WriteOutcome::Written);
    EXPECT_EQ(Snapshot(folder.Path()), (std::map<std::string, std::string>{{"POINTS.txt", kNew}}));
}

TEST(SafeWrite, ReplacesALongerFileEntirely) {
    TempFolder folder;
    WriteDirectly(folder.File("POINTS.txt"), kOld);
    EXPECT_EQ(WriteFileReplacing(folder.File("POINTS.txt"), kNew), WriteOutcome::Written);
    EXPECT_EQ(Snapshot(folder.Path()), (std::map<std::string, std::string>{{"POINTS.txt", kNew}}));
}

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
    EXPECT_EQ(WriteFileReplacing(folder.File("x"), ""), WriteOutcome::Written);
    EXPECT_EQ(ReadAll(folder.File("x")), "");
    const std::string bytes("\0\r\n\x1A\xFF", 5);
    EXPECT_EQ(WriteFileReplacing(folder.File("x"), bytes), WriteOutcome::Written);
    EXPECT_EQ(ReadAll(folder.File("x")), bytes);
}

// UTF-8 names; on Windows no narrow code page holds all of these characters.
TEST(SafeWrite, NamesWithNonAsciiCharacters) {
    TempFolder folder;
    const std::string subfolder = "\xC3\xA9 \xE6\x97\xA5\xE6\x9C\xAC";  // é 日本
    const std::string name = subfolder + "/Punkte \xC3\xBC.txt";        // ü
    ASSERT_TRUE(fs::create_directory(PathFromUtf8(folder.File(subfolder))));
    EXPECT_EQ(WriteFileReplacing(folder.File(name), kOld), WriteOutcome::Written);
    EXPECT_EQ(WriteFileReplacing(folder.File(name), kNew), WriteOutcome::Written);
    EXPECT_EQ(ReadAll(PathFromUtf8(folder.File(name))), kNew);
    EXPECT_EQ(std::distance(fs::directory_iterator(PathFromUtf8(folder.File(subfolder))),
                            fs::directory_iterator()),
              1);
}

// --- files that cannot be created -------------------------------------------

struct CannotCreateCase {
    const char* name;
    const char* path;  // inside the test's folder
    bool needsUnprivilegedUser;
    WriteFaults faults = {};
};

void PrintTo(const CannotCreateCase& row, std::ostream* out) {
    *out << row.name;
}

class SafeWriteCannotCreate : public testing::TestWithParam<CannotCreateCase> {};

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
    fs::permissions(folder.File("locked"), fs::perms::owner_read | fs::perms::owner_exec);
    const auto before = Snapshot(folder.Path());
    // Windows keeps a read-only attribute only: the bits read back as r--r--r--.
    const fs::perms readOnly = fs::status(folder.File("ro.txt")).permissions();

    const std::string path = row.path[0] ? folder.File(row.path) : std::string();
    EXPECT_EQ(WriteFileReplacing(path, kNew, row.faults), WriteOutcome::CannotCreate);
    EXPECT_EQ(Snapshot(folder.Path()), before);
    EXPECT_EQ(fs::status(folder.File("ro.txt")).permissions(), readOnly);
}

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
    WriteFaults faults;
    WriteOutcome outcome;
};

void PrintTo(const FaultCase& row, std::ostream* out) {
    *out << row.name;
}

class SafeWriteFaults : public testing::TestWithParam<FaultCase> {};

TEST_P(SafeWriteFaults, KeepTheOldFileAndLeaveNoTemporaryFile) {
    const FaultCase& row = GetParam();
    TempFolder folder;
    WriteDirectly(folder.File("POINTS.txt"), kOld);
    EXPECT_EQ(WriteFileReplacing(folder.File("POINTS.txt"), kNew, row.faults), row.outcome);
    const std::string expected = row.outcome == WriteOutcome::Written ? kNew : kOld;
    EXPECT_EQ(Snapshot(folder.Path()),
              (std::map<std::string, std::string>{{"POINTS.txt", expected}}));
}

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
        FaultCase{
            "putting the file in place fails", {.failRename = true}, WriteOutcome::WriteFailed},
        FaultCase{"writes of one byte at a time still write it all",
                  {.maxChunk = 1},
                  WriteOutcome::Written},
        FaultCase{"room for exactly the bytes",
                  {.maxChunk = 5, .failAfterBytes = kNew.size()},
                  WriteOutcome::Written}));

TEST(SafeWrite, AFullDiskWhenTheTemporaryFileIsMadeKeepsTheOldFile) {
    TempFolder folder;
    WriteDirectly(folder.File("POINTS.txt"), kOld);
    const auto before = FileIdentity(folder.File("POINTS.txt"));
    EXPECT_EQ(WriteFileReplacing(folder.File("POINTS.txt"), kNew, {.failCreate = ENOSPC}),
              WriteOutcome::WriteFailed);
    EXPECT_EQ(Snapshot(folder.Path()), (std::map<std::string, std::string>{{"POINTS.txt", kOld}}));
    EXPECT_EQ(FileIdentity(folder.File("POINTS.txt")), before);
}

// --- files written in place ----------------------------------------------------
//
// Where replacing would change more than the content, the file itself is
// written: it stays the same file (and keeps its other names and links), and
// a failure says that it may be incomplete, which it then is.

struct InPlaceCase {
    const char* name;
    // Makes POINTS.txt and what belongs with it; false when the system cannot.
    bool (*arrange)(const TempFolder& folder);
    WriteFaults faults;
    std::set<std::string> entries;  // the folder's entries afterwards
    // What must still hold of POINTS.txt besides its content.
    void (*expectStructure)(const TempFolder& folder);
};

void PrintTo(const InPlaceCase& row, std::ostream* out) {
    *out << row.name;
}

bool OldFile(const TempFolder& folder) {
    WriteDirectly(folder.File("POINTS.txt"), kOld);
    return true;
}

bool OldFileWithASecondName(const TempFolder& folder) {
    WriteDirectly(folder.File("POINTS.txt"), kOld);
    std::error_code error;
    fs::create_hard_link(folder.File("POINTS.txt"), folder.File("other.txt"), error);
    return !error;
}

bool LinkToAFileNotYetThere(const TempFolder& folder) {
    fs::create_directory(folder.File("data"));
    std::error_code error;
    fs::create_symlink(fs::path("data") / "real.txt", folder.File("POINTS.txt"), error);
    return !error;
}

void NothingMore(const TempFolder&) {}

void BothNamesSeeTheSameFile(const TempFolder& folder) {
    EXPECT_EQ(LinkCount(folder.File("POINTS.txt")), 2u);
    EXPECT_TRUE(fs::equivalent(folder.File("POINTS.txt"), folder.File("other.txt")));
    EXPECT_EQ(ReadAll(folder.File("other.txt")), ReadAll(folder.File("POINTS.txt")));
}

void TheLinkStays(const TempFolder& folder) {
    EXPECT_TRUE(fs::is_symlink(folder.File("POINTS.txt")));
    EXPECT_EQ(fs::read_symlink(folder.File("POINTS.txt")), fs::path("data") / "real.txt");
}

class SafeWriteInPlace : public testing::TestWithParam<InPlaceCase> {
  protected:
    void SetUp() override {
        if (!GetParam().arrange(m_folder)) {
            GTEST_SKIP() << "this system cannot make the case's links";
        }
        m_before = FileIdentity(m_folder.File("POINTS.txt"));
    }

    // The same file as before the write, where there was one.
    void ExpectTheSameFile() const {
        if (m_before) {
            EXPECT_EQ(FileIdentity(m_folder.File("POINTS.txt")), m_before);
        }
    }
    std::set<std::string> Entries() const {
        std::set<std::string> names;
        for (const auto& [name, content] : Snapshot(m_folder.Path())) {
            names.insert(name);
        }
        return names;
    }

    TempFolder m_folder;
    std::optional<FileId> m_before;
};

TEST_P(SafeWriteInPlace, WritesTheFileItself) {
    const InPlaceCase& row = GetParam();
    EXPECT_EQ(WriteFileReplacing(m_folder.File("POINTS.txt"), kNew, row.faults),
              WriteOutcome::Written);
    EXPECT_EQ(ReadAll(m_folder.File("POINTS.txt")), kNew);
    ExpectTheSameFile();
    row.expectStructure(m_folder);
    EXPECT_EQ(Entries(), row.entries);
}

TEST_P(SafeWriteInPlace, AFailureSaysTheFileMayBeIncomplete) {
    const InPlaceCase& row = GetParam();
    WriteFaults faults = row.faults;
    faults.failAfterBytes = 10;
    EXPECT_EQ(WriteFileReplacing(m_folder.File("POINTS.txt"), kNew, faults),
              WriteOutcome::WriteFailedInPlace);
    // Not the old content, as the outcome says: the first bytes of the new.
    EXPECT_EQ(ReadAll(m_folder.File("POINTS.txt")), kNew.substr(0, 10));
    ExpectTheSameFile();
    row.expectStructure(m_folder);
    EXPECT_EQ(Entries(), row.entries);
}

std::vector<InPlaceCase> InPlaceCases() {
    std::vector<InPlaceCase> rows = {
        {"a writable file in a folder that takes no new file (injected)",
         OldFile,
         {.failCreate = EACCES},
         {"POINTS.txt"},
         NothingMore},
        {"a file with a second hard link",
         OldFileWithASecondName,
         {},
         {"POINTS.txt", "other.txt"},
         BothNamesSeeTheSameFile},
        {"a symbolic link to a file not there yet: created through the link",
         LinkToAFileNotYetThere,
         {},
         {"POINTS.txt", "data", "data/real.txt"},
         TheLinkStays},
    };
#ifndef TARVEL_TEST_SAFE_WRITE_PORTABLE
    rows.push_back({"a file whose owner the writer cannot give a new file (injected)",
                    OldFile,
                    {.failKeepOwner = true},
                    {"POINTS.txt"},
                    NothingMore});
#endif
    return rows;
}

INSTANTIATE_TEST_SUITE_P(Files, SafeWriteInPlace, testing::ValuesIn(InPlaceCases()));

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
