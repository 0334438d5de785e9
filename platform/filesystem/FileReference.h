#pragma once

#include "platform/lang/NativeObject.h"

#include <optional>
#include <string>

namespace platform::filesystem {

// The runtime's reference to one file by its absolute native path; File adds
// everything that works on the disk.
class FileReference : public lang::NativeObject {
  public:
    FileReference() = default;
    explicit FileReference(std::string nativePath) : mPath(std::move(nativePath)) {}

    static lang::ClassInfo& staticClassInfo();
    // Fills the by-name table; called once by the layer's class list.
    static void registerClass();
    const lang::ClassInfo& classInfo() const override { return staticClassInfo(); }

    // The last segment of the path, extension included.
    std::string name() const;
    // The text after the last "." of the name; none when the name has no ".".
    std::optional<std::string> extension() const;
    // Bytes; 0 for a directory. Throws IOError when nothing is there.
    double size() const;

  protected:
    // Absolute and normalised; empty for a reference to nothing.
    std::string mPath;
};

} // namespace platform::filesystem
