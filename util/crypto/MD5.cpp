/*
 * Digests text or a byte array in one go and returns the hexadecimal form. The public hash
 * functions end in hashRaw, which runs a fresh MD5Context and also replaces the shared `s_digest`.
 */
#include "util/crypto/MD5.h"

#include "util/IntUtil.h"
#include "util/crypto/MD5Context.h"

#include "platform/lang/Error.h"
#include "platform/utils/ByteArray.h"

namespace util::crypto {

using platform::utils::ByteArray;

std::string MD5::hash(std::string_view s) {
    return hashRaw(reinterpret_cast<const uint8_t*>(s.data()), s.size());
}

std::string MD5::hashBytes(const std::shared_ptr<ByteArray>& s) {
    return hashBinary(s);
}

std::string MD5::hashBinary(const std::shared_ptr<ByteArray>& s) {
    if (!s) throw platform::lang::nullObjectError();
    return hashRaw(s->data().data(), s->data().size());
}

std::string MD5::hashRaw(const uint8_t* data, size_t size) {
    MD5Context context;
    context.update(data, size);
    auto state = context.finish();
    auto raw = ByteArray::make();
    std::string hex;
    for (uint32_t word : state) {
        raw->writeInt(static_cast<int32_t>(word));
        hex += IntUtil::toHex(static_cast<int32_t>(word));
    }
    // Writing four words left the position at 16. The array is installed only when complete, and
    // one that a caller kept from an earlier digest is not changed.
    raw->setPosition(0);
    s_digest = std::move(raw);
    return hex;
}

} // namespace util::crypto
