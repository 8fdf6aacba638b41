#pragma once
// What the tests of the safe write share: the platform they run on (POSIX, or
// the portable version, which keeps no owner), reading and writing files
// around the code under test, snapshots of a folder, and which file a path
// reaches.

#include "safe_write.h"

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

namespace tarvel::safe_write_test {

namespace fs = std::filesystem;

inline std::string ReadAll(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

inline void WriteDirectly(const fs::path& path, const std::string& bytes) {
    std::ofstream(path, std::ios::binary) << bytes;
}

// Every entry of a folder with its content ("<folder>" for a folder).
inline std::map<std::string, std::string> Snapshot(const fs::path& folder) {
    std::map<std::string, std::string> entries;
    for (const auto& entry : fs::recursive_directory_iterator(folder)) {
        entries[entry.path().lexically_relative(folder).generic_string()] =
            entry.is_directory() ? "<folder>" : ReadAll(entry.path());
    }
    return entries;
}

inline bool RunningAsAdministrator() {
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

inline void PrintTo(const FileId& id, std::ostream* out) {
    *out << id.device << ":" << id.inode;
}

struct FileFacts {
    FileId id;
    unsigned long long links;
};

inline std::optional<FileFacts> FactsOf(const std::string& path) {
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

inline std::optional<FileId> FileIdentity(const std::string& path) {
    const auto facts = FactsOf(path);
    return facts ? std::optional<FileId>(facts->id) : std::nullopt;
}

inline std::optional<unsigned long long> LinkCount(const std::string& path) {
    const auto facts = FactsOf(path);
    return facts ? std::optional<unsigned long long>(facts->links) : std::nullopt;
}

inline const std::string kOld = "old content that is longer than the new one\r\nsecond line\r\n";
inline const std::string kNew = "Results\r\n 0: 0.50000\r\n";

}  // namespace tarvel::safe_write_test
