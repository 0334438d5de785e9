/*
 * Answers questions about one stored path and publishes the answers as by-name properties. Name
 * and extension come from the text alone, while size asks the file system on each call, so it can
 * fail or change between calls.
 */
#include "platform/filesystem/FileReference.h"

#include "platform/filesystem/FileError.h"
#include "platform/filesystem/FilePath.h"
#include "platform/lang/ClassInfo.h"

#include <cerrno>
#include <sys/stat.h>

namespace platform::filesystem {

lang::ClassInfo& FileReference::staticClassInfo() {
    static lang::ClassInfo info("platform.filesystem::FileReference", &NativeObject::staticClassInfo());
    return info;
}

void FileReference::registerClass() {
    auto& info = staticClassInfo();
    info.property<FileReference>("name", &FileReference::name)
        .property<FileReference>("size", &FileReference::size)
        .addProperty("extension", [](const lang::NativeObject& o) {
            auto ext = static_cast<const FileReference&>(o).extension();
            // A missing extension reaches by-name callers as null, distinct from the empty text
            // that "a." gives.
            return ext ? lang::Value(*ext) : lang::Value::null();
        });
}

std::string FileReference::name() const {
    return std::string(FilePath::name(mPath));
}

std::optional<std::string> FileReference::extension() const {
    std::string_view n = FilePath::name(mPath);
    size_t dot = n.rfind('.');
    // Only the last dot counts: "a.tar.gz" gives "gz" and ".profile" gives "profile".
    if (dot == std::string_view::npos) return std::nullopt;
    return std::string(n.substr(dot + 1));
}

double FileReference::size() const {
    struct stat st;
    // An empty path skips stat, leaving errno unset by this call, so ENOENT is passed instead.
    if (mPath.empty() || ::stat(mPath.c_str(), &st) != 0)
        FileError::raiseErrno(mPath.empty() ? ENOENT : errno, FileError::DOES_NOT_EXIST);
    return S_ISDIR(st.st_mode) ? 0.0 : static_cast<double>(st.st_size);
}

} // namespace platform::filesystem
