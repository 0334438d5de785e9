#pragma once

#include "platform/filesystem/FileReference.h"
#include "platform/filesystem/Forward.h"

#include <string>
#include <string_view>
#include <vector>

namespace platform::filesystem {

// The runtime's file: a path, and the synchronous operations on what is there.
//
// A file is made from an absolute native path or from an address: "file:///…",
// "app:///…" (the application's bundle folder) or "app-storage:///…" (its storage
// folder). A file reached through "app:///" keeps that address as its `url`, and
// resolvePath() never takes it above the bundle folder: ".." stops there.
//
// Operations that fail throw IOError with the runtime's texts and leave what was
// there as it was: a copy or move is made aside, flushed to the disk and renamed
// into place, and an existing destination is replaced only after the new one is
// complete, in one step (a folder's name always holds the old or the new one).
// Recursive operations never follow symbolic links: a link inside a copied
// folder is copied as a link, and deleting a folder deletes links, never what
// they point to.
class File : public FileReference {
  public:
    static constexpr const char* lineEnding = "\n";
    static constexpr const char* separator = "/";

    // A file that refers to nothing (an empty path); it does not exist.
    File() = default;
    // Throws ArgumentError for a relative native path or an unknown address scheme.
    explicit File(std::string_view pathOrUrl);
    static FilePtr make(std::string_view pathOrUrl) { return std::make_shared<File>(pathOrUrl); }

    static lang::ClassInfo& staticClassInfo();
    // Fills the by-name table; called once by the layer's class list.
    static void registerClass();
    const lang::ClassInfo& classInfo() const override { return staticClassInfo(); }

    // The file behind an address as the loaders take one: a file address or an
    // absolute path stands for itself, an address without a scheme lies in the
    // bundle ("sounds/a.mp3" is "app:///sounds/a.mp3"). Null for any other
    // scheme (the network's addresses) and for what is not a valid path.
    static FilePtr fromAddress(std::string_view address);

    // The bundle folder behind "app:///". Unless set, the first "bundle" folder
    // found walking up from the executable's folder.
    static FilePtr applicationDirectory();
    static void setApplicationDirectory(std::string nativePath);
    static std::string defaultApplicationDirectory();
    // The application's own writable folder, made on first use. Unless set, the
    // settings' storage folder: $XDG_DATA_HOME/physicslab (~/.local/share/physicslab)
    // unless the environment or command line says otherwise.
    static FilePtr applicationStorageDirectory();
    static void setApplicationStorageDirectory(std::string nativePath);
    static std::string defaultApplicationStorageDirectory();

    const std::string& nativePath() const { return mPath; }
    // "file:///…", or "app:///…" for a file reached through the bundle's address.
    std::string url() const;
    // The folder holding this file; null for the root.
    FilePtr parent() const;
    // `path` (relative, absolute, or an address) resolved against this file.
    FilePtr resolvePath(std::string_view path) const;

    bool exists() const;
    bool isDirectory() const;
    // A leading "." in the name, as Linux hides files.
    bool isHidden() const;
    bool isSymbolicLink() const;

    // The entries of this folder, sorted by name. Throws IOError when this is
    // not a folder.
    std::vector<FilePtr> getDirectoryListing() const;

    // Makes this folder and any missing folder above it; nothing when it exists.
    void createDirectory() const;
    void deleteFile() const;
    // Without `deleteContents` only an empty folder is deleted.
    void deleteDirectory(bool deleteContents = false) const;
    // Missing folders above the destination are made. An existing destination
    // is an error unless `overwrite`; a destination that is this file, or a
    // folder holding it, or inside it, is always an error.
    void copyTo(const File& destination, bool overwrite = false) const;
    void moveTo(const File& destination, bool overwrite = false) const;

  private:
    File(std::string nativePath, std::string appRoot)
        : FileReference(std::move(nativePath)), mAppRoot(std::move(appRoot)) {}
    static FilePtr makeResolved(std::string nativePath, std::string appRoot);

    // The bundle folder this file was reached through ("app:///"); empty otherwise.
    std::string mAppRoot;
};

} // namespace platform::filesystem
