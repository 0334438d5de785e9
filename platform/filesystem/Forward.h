/*
 * Declares the file classes and their shared pointers without needing the full headers.
 */
#pragma once

#include <memory>

namespace platform::filesystem {

class File;
class FileReference;
class FileStream;

using FilePtr = std::shared_ptr<File>;
using FileStreamPtr = std::shared_ptr<FileStream>;

} // namespace platform::filesystem
