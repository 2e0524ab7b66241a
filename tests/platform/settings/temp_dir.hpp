/*
 * mkdtemp makes the directory in the constructor and the destructor deletes the tree, so it lives
 * as long as the object; copying is disabled so that two objects never delete one path.
 */
#pragma once
// A fresh directory under the system's temporary directory, removed with everything in it.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <string>
#include <system_error>

namespace tarmac::test {

class TempDir {
public:
    TempDir() {
        std::string pattern = (std::filesystem::temp_directory_path() / "tarmac-settings-XXXXXX").string();
        // mkdtemp writes the final name over the X characters in place, so pattern must be
        // writable.
        if (mkdtemp(pattern.data()) == nullptr) ADD_FAILURE() << "mkdtemp failed for " << pattern;
        path_ = pattern;
    }
    ~TempDir() {
        std::error_code ec;
        // Owner rights are added first because entries can't be removed from a directory without
        // write permission; errors go to ec instead of being thrown.
        std::filesystem::permissions(path_, std::filesystem::perms::owner_all, std::filesystem::perm_options::add, ec);
        std::filesystem::remove_all(path_, ec);
    }
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;

    const std::filesystem::path& path() const { return path_; }
    std::filesystem::path operator/(const std::filesystem::path& child) const { return path_ / child; }

private:
    std::filesystem::path path_;
};

}  // namespace tarmac::test
