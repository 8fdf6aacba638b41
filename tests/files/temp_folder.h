#pragma once
// A folder of one's own under the system's temporary folder, removed with
// everything in it when the test ends.

#include <gtest/gtest.h>

#include <cctype>
#include <filesystem>
#include <random>
#include <string>

#include "utf8_path.h"

namespace tarvel {

class TempFolder {
  public:
    TempFolder() {
        const auto* test = testing::UnitTest::GetInstance()->current_test_info();
        std::string name = test ? test->name() : "test";
        for (char& c : name) {
            c = std::isalnum(static_cast<unsigned char>(c)) ? c : '_';
        }
        std::random_device random;
        m_path = std::filesystem::temp_directory_path() /
                 ("tarvel-" + name + "-" + std::to_string(random()));
        std::filesystem::create_directories(m_path);
    }
    ~TempFolder() {
        // Folders a test made read-only must take removals again, and on
        // Windows read-only files too.
        std::error_code error;
        AllowWriting(m_path);
        for (auto it = std::filesystem::recursive_directory_iterator(m_path, error);
             !error && it != std::filesystem::recursive_directory_iterator(); it.increment(error)) {
            if (!it->is_symlink(error)) {
                AllowWriting(it->path());
            }
        }
        std::filesystem::remove_all(m_path, error);
    }
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;

    const std::filesystem::path& Path() const { return m_path; }
    // The path of `name` (UTF-8) inside the folder, in UTF-8 as the files
    // layer takes it. path::string() would give the system's narrow code page
    // on Windows.
    std::string File(const std::string& name) const {
        const std::u8string text = (m_path / PathFromUtf8(name)).u8string();
        return std::string(text.begin(), text.end());
    }

  private:
    static void AllowWriting(const std::filesystem::path& folder) {
        std::error_code error;
        std::filesystem::permissions(folder, std::filesystem::perms::owner_all,
                                     std::filesystem::perm_options::add, error);
    }

    std::filesystem::path m_path;
};

}  // namespace tarvel
