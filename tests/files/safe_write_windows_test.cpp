// The safe write where Windows differs from POSIX systems: another program may
// hold the file open, which forbids replacing it, and a read-only attribute
// stands in for the permission bits.
#include <gtest/gtest.h>

#include "windows_api.h"

#include <filesystem>
#include <fstream>
#include <iterator>
#include <ostream>
#include <set>
#include <string>

#include "safe_write.h"
#include "temp_folder.h"
#include "utf8_path.h"

namespace tarvel {

namespace {

namespace fs = std::filesystem;

const std::string kOld = "old content that is longer than the new one\r\nsecond line\r\n";
const std::string kNew = "Results\r\n 0: 0.50000\r\n";

std::string ReadAll(const std::string& path) {
    std::ifstream in(PathFromUtf8(path), std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

std::set<std::string> Names(const fs::path& folder) {
    std::set<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder)) {
        const std::u8string name = entry.path().filename().u8string();
        names.emplace(name.begin(), name.end());
    }
    return names;
}

// POINTS.txt with the old content, in a folder of its own.
class SafeWriteWindows : public testing::Test {
  protected:
    void SetUp() override { std::ofstream(PathFromUtf8(m_path), std::ios::binary) << kOld; }

    TempFolder m_folder;
    const std::string m_path = m_folder.File("POINTS.txt");
};

TEST_F(SafeWriteWindows, AReadOnlyAttributeRefusesTheWrite) {
    const std::wstring path = PathFromUtf8(m_path).wstring();
    ASSERT_TRUE(::SetFileAttributesW(path.c_str(), FILE_ATTRIBUTE_READONLY));
    EXPECT_EQ(WriteFileReplacing(m_path, kNew), WriteOutcome::CannotCreate);
    EXPECT_EQ(ReadAll(m_path), kOld);
    EXPECT_EQ(Names(m_folder.Path()), std::set<std::string>{"POINTS.txt"});
    EXPECT_NE(::GetFileAttributesW(path.c_str()) & FILE_ATTRIBUTE_READONLY, 0u);
}

// --- a file another program holds open -----------------------------------------

struct HeldOpenCase {
    const char* name;
    DWORD share;  // what the other program's handle lets others do
    // Whether the system may let a file be replaced while open: only a handle
    // that shares deletion allows it, and only some versions of Windows do.
    bool mayBeReplaced;
};

void PrintTo(const HeldOpenCase& row, std::ostream* out) {
    *out << row.name;
}

class SafeWriteHeldOpen : public SafeWriteWindows,
                          public testing::WithParamInterface<HeldOpenCase> {};

// Replacing fails and says so; the old file stays whole and the temporary
// file goes. Where the system allows the replacement, it is complete.
TEST_P(SafeWriteHeldOpen, KeepsTheOldFileWholeOrReplacesIt) {
    const HeldOpenCase& row = GetParam();
    const HANDLE other = ::CreateFileW(PathFromUtf8(m_path).c_str(), GENERIC_READ, row.share,
                                       nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    ASSERT_NE(other, INVALID_HANDLE_VALUE);
    const WriteOutcome outcome = WriteFileReplacing(m_path, kNew);
    ::CloseHandle(other);

    if (row.mayBeReplaced && outcome == WriteOutcome::Written) {
        EXPECT_EQ(ReadAll(m_path), kNew);
    } else {
        EXPECT_EQ(outcome, WriteOutcome::ReplaceFailed);
        EXPECT_EQ(ReadAll(m_path), kOld);
    }
    EXPECT_EQ(Names(m_folder.Path()), std::set<std::string>{"POINTS.txt"});
}

INSTANTIATE_TEST_SUITE_P(
    Files, SafeWriteHeldOpen,
    testing::Values(HeldOpenCase{"shared for reading", FILE_SHARE_READ, false},
                    HeldOpenCase{"shared for reading and writing, as the C runtime opens files",
                                 FILE_SHARE_READ | FILE_SHARE_WRITE, false},
                    HeldOpenCase{"shared for reading, writing and deleting",
                                 FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, true}));

// The C++ stream of this program's own runtime, reading the file.
TEST_F(SafeWriteWindows, AStreamReadingTheFileKeepsItWhole) {
    std::ifstream reader(PathFromUtf8(m_path), std::ios::binary);
    ASSERT_TRUE(reader.is_open());
    EXPECT_EQ(WriteFileReplacing(m_path, kNew), WriteOutcome::ReplaceFailed);
    reader.close();
    EXPECT_EQ(ReadAll(m_path), kOld);
    EXPECT_EQ(Names(m_folder.Path()), std::set<std::string>{"POINTS.txt"});
}

}  // namespace

}  // namespace tarvel
