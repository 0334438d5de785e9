/*
 * Turns native paths and addresses into File objects and answers questions about what lies at
 * them. Text is matched against the schemes, decoded and normalised, and ends as an absolute
 * mPath; files reached through "app:" also carry mAppRoot, which url(), parent() and resolvePath()
 * use to keep them in the bundle's address space. The two base folders are process-wide values,
 * worked out on first use unless set before. Queries go to the file system on each call, so their
 * answers can change between calls.
 */
#include "platform/filesystem/File.h"

#include "platform/filesystem/FileError.h"
#include "platform/filesystem/FilePath.h"
#include "platform/lang/Array.h"
#include "platform/lang/ClassInfo.h"
#include "platform/lang/Error.h"
#include "platform/system/Settings.h"

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <dirent.h>
#include <filesystem>
#include <optional>
#include <sys/stat.h>
#include <unistd.h>

namespace platform::filesystem {

namespace {
// Unset until first asked for or set. Files copy the path when made, so a later change does not
// move existing ones.
std::optional<std::string> gApplicationDirectory;
std::optional<std::string> gStorageDirectory;
bool gStorageMade = false;

[[noreturn]] void invalidPath() {
    throw lang::ArgumentError("Error #2004: One of the parameters is invalid.", 2004);
}

// Rejects empty and relative paths before normalising, so mPath never depends on the working
// folder.
std::string absoluteOrThrow(std::string_view path) {
    if (path.empty() || path[0] != '/') invalidPath();
    return FilePath::normalise(path);
}

// The path of an address after its scheme ("app:///a/b" and "app:/a/b" give "a/b").
std::string addressPath(std::string_view rest) {
    if (rest.starts_with("//")) {
        rest.remove_prefix(2);
        size_t slash = rest.find('/');
        std::string_view host = rest.substr(0, slash);
        // Only this machine can be named: "//localhost/a" passes, "//server/a" throws.
        if (!host.empty() && host != "localhost") invalidPath();
        // For "///a/b" the host is empty and the rest becomes "/a/b". The leading slash stays,
        // since the "file:" branch of the constructor demands an absolute path. "//localhost"
        // alone gives an empty path, which "file:" rejects and "app:" takes as the bundle folder.
        rest = slash == std::string_view::npos ? std::string_view() : rest.substr(slash);
    }
    // Decoding comes last, so an encoded slash cannot be mistaken for the end of the host.
    return FilePath::decode(rest);
}

// Ignores case in `text` only, so `scheme` must be given in lower case: "APP:/a" with "app:" gives
// "/a". The result is a view into `text` and lives no longer than it. The cast matters because
// std::tolower is undefined for negative char values.
std::optional<std::string_view> afterScheme(std::string_view text, std::string_view scheme) {
    if (text.size() < scheme.size() ||
        !std::equal(scheme.begin(), scheme.end(), text.begin(),
                    [](char a, char b) { return a == std::tolower(static_cast<unsigned char>(b)); }))
        return std::nullopt;
    return text.substr(scheme.size());
}

// An address this class reads itself, or an absolute path.
bool isLocal(std::string_view text) {
    return text.starts_with("/") || afterScheme(text, "app:") || afterScheme(text, "app-storage:") ||
           afterScheme(text, "file:");
}

// Follows links. An empty path fails without a system call and so leaves errno stale, which is why
// callers supply ENOENT themselves in that case.
bool statOk(const std::string& path, struct stat& st) {
    return !path.empty() && ::stat(path.c_str(), &st) == 0;
}
} // namespace

File::File(std::string_view pathOrUrl) {
    if (auto rest = afterScheme(pathOrUrl, "app:")) {
        mAppRoot = applicationDirectory()->nativePath();
        // The decoded path is normalised under "/" before it is joined, so any ".." is used up
        // there and cannot climb out of the bundle.
        mPath = FilePath::join(mAppRoot, FilePath::normalise("/" + addressPath(*rest)));
    } else if (auto rest = afterScheme(pathOrUrl, "app-storage:")) {
        mPath = FilePath::join(applicationStorageDirectory()->nativePath(),
                               FilePath::normalise("/" + addressPath(*rest)));
    } else if (auto rest = afterScheme(pathOrUrl, "file:")) {
        mPath = absoluteOrThrow(addressPath(*rest));
    } else {
        mPath = absoluteOrThrow(pathOrUrl);
    }
}

FilePtr File::fromAddress(std::string_view address) {
    bool local = isLocal(address);
    if (!local && address.find("://") != std::string_view::npos) return nullptr;
    try {
        return local ? make(address) : make("app:///" + std::string(address));
    } catch (const lang::ArgumentError&) {
        return nullptr;
    }
}

// Takes both strings as they are, so callers must pass a normalised absolute path. The constructor
// is private, which std::make_shared cannot call, hence the plain new.
FilePtr File::makeResolved(std::string nativePath, std::string appRoot) {
    return FilePtr(new File(std::move(nativePath), std::move(appRoot)));
}

lang::ClassInfo& File::staticClassInfo() {
    static lang::ClassInfo info("platform.filesystem::File", &FileReference::staticClassInfo());
    return info;
}

void File::registerClass() {
    using lang::NativeObject;
    using lang::Value;
    auto& info = staticClassInfo();
    info.setFactory([] { return std::make_shared<File>(); });
    info.property<File>("nativePath", &File::nativePath)
        .property<File>("url", &File::url)
        .property<File>("parent", &File::parent)
        .property<File>("exists", &File::exists)
        .property<File>("isDirectory", &File::isDirectory)
        .property<File>("isHidden", &File::isHidden)
        .property<File>("isSymbolicLink", &File::isSymbolicLink);
    // An unchecked cast: these methods must be called on a File.
    auto self = [](NativeObject& o) -> File& { return static_cast<File&>(o); };
    // A missing argument or one that is not a File raises the null object error instead of being
    // dereferenced.
    auto fileArg = [](std::span<const Value> args) -> const File& {
        auto file = args.empty() ? nullptr : args[0].asNative<File>();
        if (!file) throw lang::nullObjectError();
        return *file;
    };
    // A missing flag counts as false, matching the C++ defaults of deleteContents and overwrite.
    auto flag = [](std::span<const Value> args, size_t i) { return args.size() > i && args[i].toBoolean(); };
    info.addMethod("resolvePath",
                   [self](NativeObject& o, std::span<const Value> args) {
                       return Value(self(o).resolvePath(args.empty() ? "" : args[0].toString()));
                   })
        .addMethod("getDirectoryListing",
                   [self](NativeObject& o, std::span<const Value>) {
                       auto list = lang::Array::make();
                       for (auto& f : self(o).getDirectoryListing())
                           list->push(Value(f));
                       return Value(list);
                   })
        .addMethod("createDirectory",
                   [self](NativeObject& o, std::span<const Value>) {
                       self(o).createDirectory();
                       return Value();
                   })
        .addMethod("deleteFile",
                   [self](NativeObject& o, std::span<const Value>) {
                       self(o).deleteFile();
                       return Value();
                   })
        .addMethod("deleteDirectory",
                   [self, flag](NativeObject& o, std::span<const Value> args) {
                       self(o).deleteDirectory(flag(args, 0));
                       return Value();
                   })
        .addMethod("copyTo",
                   [self, fileArg, flag](NativeObject& o, std::span<const Value> args) {
                       self(o).copyTo(fileArg(args), flag(args, 1));
                       return Value();
                   })
        .addMethod("moveTo", [self, fileArg, flag](NativeObject& o, std::span<const Value> args) {
            self(o).moveTo(fileArg(args), flag(args, 1));
            return Value();
        });
}

FilePtr File::applicationDirectory() {
    if (!gApplicationDirectory) gApplicationDirectory = defaultApplicationDirectory();
    return makeResolved(*gApplicationDirectory, *gApplicationDirectory);
}

void File::setApplicationDirectory(std::string nativePath) {
    gApplicationDirectory = absoluteOrThrow(nativePath);
}

// For an executable in /opt/game/bin this tries /opt/game/bin/bundle, /opt/game/bundle,
// /opt/bundle and /bundle, and takes the first that is a folder. If none is, it returns
// /opt/game/bin/bundle, which need not exist. The working folder is the start when the
// executable's link cannot be read.
std::string File::defaultApplicationDirectory() {
    std::error_code error;
    auto exe = std::filesystem::read_symlink("/proc/self/exe", error);
    std::string start = error ? std::filesystem::current_path(error).string() : exe.parent_path().string();
    for (std::string dir = FilePath::normalise(start); !dir.empty(); dir = FilePath::parent(dir)) {
        std::string candidate = FilePath::join(dir, "bundle");
        struct stat st;
        if (statOk(candidate, st) && S_ISDIR(st.st_mode)) return candidate;
    }
    return FilePath::join(start, "bundle");
}

FilePtr File::applicationStorageDirectory() {
    if (!gStorageDirectory) gStorageDirectory = defaultApplicationStorageDirectory();
    if (!gStorageMade) {
        // The runtime promises that the folder is there; failing to make it shows
        // up later, on the first write.
        std::error_code ignored;
        std::filesystem::create_directories(*gStorageDirectory, ignored);
        // Set even when creation failed, so it is tried once per configured folder;
        // setApplicationStorageDirectory() clears the flag for the new one.
        gStorageMade = true;
    }
    return makeResolved(*gStorageDirectory, "");
}

void File::setApplicationStorageDirectory(std::string nativePath) {
    gStorageDirectory = absoluteOrThrow(nativePath);
    gStorageMade = false;
}

// applicationStorageDirectory() keeps the result, so a settings change after its first call has no
// effect on it.
std::string File::defaultApplicationStorageDirectory() {
    // The settings hold the storage folder, their default included; a relative
    // one is taken from the working folder.
    return FilePath::normalise(std::filesystem::absolute(system::Settings::current().storage).string());
}

std::string File::url() const {
    if (!mAppRoot.empty())
        return "app:///" + FilePath::encode(mPath.substr(std::min(mPath.size(), mAppRoot.size() + 1)));
    return mPath.empty() ? std::string() : "file://" + FilePath::encode(mPath);
}

FilePtr File::parent() const {
    std::string up = FilePath::parent(mPath);
    if (up.empty()) return nullptr;
    // Above the bundle folder a file is an ordinary native one.
    bool inBundle = !mAppRoot.empty() && FilePath::isWithin(up, mAppRoot);
    return makeResolved(std::move(up), inBundle ? mAppRoot : "");
}

FilePtr File::resolvePath(std::string_view path) const {
    // An absolute path or an address stands for itself; a colon inside a
    // relative name ("a:b") is just a character of it.
    if (isLocal(path)) return make(path);
    if (!mAppRoot.empty()) {
        // The part of the path below the root, with its leading slash: "/opt/bundle/sounds" gives
        // "/sounds". Resolving against that, not the native path, makes the bundle folder the top
        // that ".." can reach.
        std::string inside = mPath.substr(std::min(mPath.size(), mAppRoot.size()));
        return makeResolved(FilePath::join(mAppRoot, FilePath::join(inside.empty() ? "/" : inside, path)),
                            mAppRoot);
    }
    // A File that refers to nothing has no base for a relative path.
    if (mPath.empty()) invalidPath();
    return makeResolved(FilePath::join(mPath, path), "");
}

// Follows links, so a link whose target is gone does not exist here although isSymbolicLink() is
// true for it.
bool File::exists() const {
    struct stat st;
    return statOk(mPath, st);
}

// A link to a folder counts as a folder.
bool File::isDirectory() const {
    struct stat st;
    return statOk(mPath, st) && S_ISDIR(st.st_mode);
}

bool File::isHidden() const {
    return FilePath::name(mPath).starts_with('.');
}

// lstat looks at the link itself, where exists() and isDirectory() look at its target.
bool File::isSymbolicLink() const {
    struct stat st;
    return !mPath.empty() && ::lstat(mPath.c_str(), &st) == 0 && S_ISLNK(st.st_mode);
}

std::vector<FilePtr> File::getDirectoryListing() const {
    struct stat st;
    if (!statOk(mPath, st)) FileError::raiseErrno(mPath.empty() ? ENOENT : errno, FileError::DOES_NOT_EXIST);
    if (!S_ISDIR(st.st_mode)) FileError::raise(FileError::NOT_A_DIRECTORY);
    DIR* dir = ::opendir(mPath.c_str());
    // Reached when the folder exists but cannot be opened, for instance without read permission,
    // which gives ACCESS_DENIED.
    if (!dir) FileError::raiseErrno(errno);
    std::vector<std::string> names;
    while (const dirent* entry = ::readdir(dir)) {
        // The next readdir may overwrite the entry, so the name is copied into `names`.
        std::string_view n = entry->d_name;
        if (n != "." && n != "..") names.emplace_back(n);
    }
    ::closedir(dir);
    // Compares bytes, not a language's alphabet: "B" sorts before "a".
    std::sort(names.begin(), names.end());
    std::vector<FilePtr> files;
    files.reserve(names.size());
    for (auto& n : names)
        files.push_back(makeResolved(FilePath::join(mPath, n), mAppRoot));
    return files;
}

} // namespace platform::filesystem
