#pragma once

namespace platform::filesystem {

// Enters File, FileReference and FileStream into the class registry, for lookup
// by qualified name ("platform.filesystem::File").
void registerFilesystemClasses();

} // namespace platform::filesystem
