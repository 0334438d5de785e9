/*
 * Declares the utility classes by name only, sufficient for pointers and references.
 */
#pragma once

namespace util {

class ArrayUtil;
class DeepCopy;
class FileUtil;
class IntUtil;
class MatrixMath;
class StringUtil;
class TraceChannel;
class VectorUtil;
class XMLUtil;

} // namespace util
