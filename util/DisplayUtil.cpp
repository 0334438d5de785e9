/*
 * Passes cloning to DeepCopy, so cyclic graphs and excessive nesting throw here as well.
 */
#include "util/DisplayUtil.h"

#include "util/DeepCopy.h"

namespace util {

using platform::lang::Value;

Value DisplayUtil::cloneObject(const Value& source) { return DeepCopy::copy(source); }

} // namespace util
