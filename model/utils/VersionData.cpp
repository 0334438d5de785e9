/*
 * Loads the category id from the bundle on first use and keeps it for later calls, until a
 * singleton reset makes the next call read the file again.
 */
#include "model/utils/VersionData.h"

#include "platform/Trace.h"
#include "platform/filesystem/File.h"
#include "platform/lang/Error.h"
#include "platform/lang/XMLList.h"
#include "shell/SingletonReset.h"
#include "util/XMLUtil.h"

#include <memory>

namespace model::utils {

VersionData& VersionData::getInstance() {
    static std::unique_ptr<VersionData> instance;
    if (!instance) {
        // Created before the read, so a failure leaves a usable object with an empty id, and later
        // calls do not try the file again.
        instance.reset(new VersionData());
        shell::SingletonReset::enroll([] { instance.reset(); });
        try {
            auto path = platform::filesystem::File::applicationDirectory()->resolvePath(FILE)->nativePath();
            auto xml = util::XMLUtil::readXML(path);
            // Thrown to reach the handler below, so a missing file is traced like a malformed one.
            if (!xml) throw platform::lang::IOError("no such file");
            instance->cateid_ = xml->child("cateid")->toString();
        } catch (const platform::lang::Error& e) {
            platform::trace(std::string("app:///") + FILE +
                            " cannot be read, the category id is empty: " + e.message());
        }
    }
    return *instance;
}

} // namespace model::utils
