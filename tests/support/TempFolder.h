#pragma once

#include <string>
#include <string_view>

namespace test {

// A fresh folder under the system's temporary folder, removed with everything
// in it when the object goes. Tests that touch the disk work only in one.
class TempFolder {
  public:
    // Under $TMPDIR (or /tmp), or under `base` when one is given.
    explicit TempFolder(std::string base = "");
    ~TempFolder();
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;

    const std::string& path() const { return mPath; }
    // `relative` below the folder.
    std::string operator/(std::string_view relative) const;

    // Small helpers for arranging and checking files; folders are made as needed.
    static void write(const std::string& path, std::string_view content);
    // The content, or "<missing>" when there is no such file.
    static std::string read(const std::string& path);

  private:
    std::string mPath;
};

} // namespace test
