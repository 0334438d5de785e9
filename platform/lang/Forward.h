/*
 * Declares the runtime's classes without defining them, with shared pointer aliases for some, so
 * that headers can refer to them without including each other.
 */
#pragma once

#include <memory>

namespace platform::utils {
class ByteArray;
}

namespace platform::lang {

class Value;
class Object;
class Array;
class Function;
class NativeObject;
class ClassInfo;
class ClassRegistry;
class Error;
class RegExp;

using ObjectPtr = std::shared_ptr<Object>;
using ArrayPtr = std::shared_ptr<Array>;
using FunctionPtr = std::shared_ptr<Function>;
using NativePtr = std::shared_ptr<NativeObject>;
using RegExpPtr = std::shared_ptr<RegExp>;

} // namespace platform::lang
