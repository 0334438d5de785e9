/*
 * Builds the version text on first request by copying the embedded bytes unchanged, then keeps it
 * until the enrolled reset clears it.
 */
#include "shell/Version.h"

#include "platform/utils/ByteArray.h"
#include "shell/SingletonReset.h"
#include "shell/assets/EmbeddedAsset.h"

namespace shell {

const std::string& Version::getVersion() {
    if (!v) {
        const auto bytes = assets::EmbeddedAsset::bytesOf("version_dat");
        v = std::string(bytes->data().begin(), bytes->data().end());
        SingletonReset::enroll([] { v.reset(); });
    }
    // The reference points into v, so it dangles once the reset hook has run.
    return *v;
}

} // namespace shell
