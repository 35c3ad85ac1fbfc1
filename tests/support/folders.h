#pragma once
// Temporary folders for tests, benches and fuzz targets, and the current directory for a scope.

#include <filesystem>
#include <string>

// Makes a new empty folder named prefix-XXXXXX in base (the system's temporary folder when
// empty); throws std::runtime_error when it cannot.
std::string MakeTempFolder(const std::string& prefix, const std::string& base = {});
// Removes a folder with everything in it, first giving back any rights a test took away.
void RemoveTree(const std::string& path);

// A fresh empty folder for a test's files; removed with its contents by the destructor.
class TempDir {
  public:
    explicit TempDir(const std::string& prefix = "vellumark-test", const std::string& base = {});
    ~TempDir();
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;

    const std::string& path() const { return m_path; }
    std::string File(const std::string& name) const { return m_path + "/" + name; }
    // Lets every user in, for a part of a test that runs as an unprivileged child.
    void OpenToAll() const;

  private:
    std::string m_path;
};

// Makes a folder the current directory for the scope, the way the program is started in it.
class CurrentDirectory {
  public:
    explicit CurrentDirectory(const std::string& path);
    ~CurrentDirectory();
    CurrentDirectory(const CurrentDirectory&) = delete;
    CurrentDirectory& operator=(const CurrentDirectory&) = delete;

  private:
    std::filesystem::path m_previous;
};
