// These tests run against both versions of the safe write: the platform's own
// and the portable one (TARVEL_TEST_SAFE_WRITE_PORTABLE), which keeps no owner.
// Windows has the portable one only. Files written in place.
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

}  // namespace

}  // namespace tarvel
