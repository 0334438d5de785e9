#include "platform/utils/ByteArray.h"

#include "platform/lang/Error.h"

namespace platform::utils {

// FIXME: the AMF 3 codec replaces these when serialisation lands.
void ByteArray::writeObject(const lang::Value&) {
    throw lang::IllegalOperationError("Object serialisation is not available yet.");
}

lang::Value ByteArray::readObject() { throw lang::IllegalOperationError("Object serialisation is not available yet."); }

} // namespace platform::utils
