/*
 * Checks that an application's name is the last component of its path without the last extension,
 * whichever kind of slash separates the folders. A table of paths drives the pure function, and a
 * final test asks for the name of the running program.
 */
#include "application_name.h"

#include <gtest/gtest.h>

#include <string>

#include "row_name.h"
#include "services_test_rows.h"

namespace tarvel {

namespace {

struct Row {
    const char* name;
    const char* path;
    const char* expected;
};

class ApplicationNameTest : public ::testing::TestWithParam<Row> {};

TEST_P(ApplicationNameTest, IsTheFileNameWithoutExtension) {
    EXPECT_EQ(ApplicationNameFromPath(GetParam().path), GetParam().expected);
}

// The edge rows fix where an extension begins: at the last period after the last separator, unless
// that period is the first character of the name.
INSTANTIATE_TEST_SUITE_P(
    Paths, ApplicationNameTest,
    ::testing::Values(Row{"Linux executable without extension", "/usr/bin/tarvel", "tarvel"},
                      Row{"Windows executable in Qt's form", "C:/Program Files/tarvel/tarvel.exe",
                          "tarvel"},
                      Row{"Windows executable with backslashes", "C:\\tools\\tarvel.exe", "tarvel"},
                      Row{"renamed executable gives the new name", "/opt/lab/chaos.exe", "chaos"},
                      Row{"bare file name", "tarvel.exe", "tarvel"},
                      Row{"only the last extension goes", "/home/ann/tarvel.v2.exe", "tarvel.v2"},
                      Row{"a period in a folder is no extension", "/home/ann.b/tarvel", "tarvel"},
                      Row{"a name starting with a period keeps it", "/home/ann/.tarvel", ".tarvel"},
                      Row{"a trailing period is an empty extension", "/usr/bin/tarvel.", "tarvel"},
                      Row{"empty path", "", ""}),
    [](const ::testing::TestParamInfo<Row>& row) { return RowName(row.param.name); });

TEST(ApplicationName, IsTheRunningExecutablesName) {
    // The QApplication of the test main knows this test program's path.
    EXPECT_EQ(ApplicationName(), "services_tests");
}

}  // namespace

}  // namespace tarvel
