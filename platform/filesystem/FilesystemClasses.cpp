/*
 * Enters the class descriptions of FileReference, File and FileStream in the shared registry in
 * one loop; filling FileStream's own by-name table is left to its registerClass().
 */
#include "platform/filesystem/FilesystemClasses.h"

#include "platform/filesystem/File.h"
#include "platform/filesystem/FileStream.h"
#include "platform/lang/ClassRegistry.h"

namespace platform::filesystem {

void registerFilesystemClasses() {
    auto& registry = lang::ClassRegistry::instance();
    for (const lang::ClassInfo* info :
         {&FileReference::staticClassInfo(), &File::staticClassInfo(), &FileStream::staticClassInfo()})
        registry.add(*info);
}

} // namespace platform::filesystem
