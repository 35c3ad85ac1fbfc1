/*
 * Makes uniquely named folders, removes whole trees and switches the current directory; two
 * classes tie the undoing to a scope.
 */
#include "support/folders.h"

#include <sys/stat.h>
#include <unistd.h>

#include <stdexcept>
#include <system_error>

namespace fs = std::filesystem;

std::string MakeTempFolder(const std::string& prefix, const std::string& base) {
    std::string pattern =
        ((base.empty() ? fs::temp_directory_path() : fs::path(base)) / (prefix + "-XXXXXX"))
            .string();
    // Replaces the X's in place, so pattern then holds the real name.
    if (::mkdtemp(pattern.data()) == nullptr) {
        throw std::runtime_error("cannot make a folder like " + pattern);
    }
    return pattern;
}

void RemoveTree(const std::string& path) {
    std::error_code ignored;
    fs::permissions(path, fs::perms::owner_all, fs::perm_options::add, ignored);
    for (const auto& entry : fs::recursive_directory_iterator(path, ignored)) {
        // The iterator enters a folder only on its next step, by which time its rights are back.
        fs::permissions(entry.path(), fs::perms::owner_all, fs::perm_options::add, ignored);
    }
    fs::remove_all(path, ignored);
}

TempDir::TempDir(const std::string& prefix, const std::string& base)
    : m_path(MakeTempFolder(prefix, base)) {}

TempDir::~TempDir() {
    RemoveTree(m_path);
}

// mkdtemp makes the folder for its owner only; chmod, unlike a mode given at creation, ignores the
// umask.
void TempDir::OpenToAll() const {
    ::chmod(m_path.c_str(), 0777);
}

CurrentDirectory::CurrentDirectory(const std::string& path) : m_previous(fs::current_path()) {
    fs::current_path(path);
}

CurrentDirectory::~CurrentDirectory() {
    std::error_code ignored;
    fs::current_path(m_previous, ignored);
}
