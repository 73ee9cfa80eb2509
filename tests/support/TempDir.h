#pragma once
// A fresh temporary folder per test, removed with everything in it when the test ends,
// and reading back what landed in it.
#include <filesystem>
#include <string>

namespace tarnex::test {

class TempDir {
public:
    TempDir();
    ~TempDir();
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;

    const std::filesystem::path& path() const { return path_; }
    std::filesystem::path file(const std::string& name) const { return path_ / name; }

private:
    std::filesystem::path path_;
};

// The whole content of a file, bytes as they are; empty if it cannot be read.
std::string ReadWhole(const std::filesystem::path& path);

} // namespace tarnex::test
