// Any bytes as a file in the experiment list: reading gives a record or
// nothing, never a crash, and a row's picture is made only from bytes that
// fill the stored size exactly, pixel for pixel as stored.
#include "model/ModelClasses.h"
#include "model/data/ExperimentData.h"
#include "model/proxy/PhysicsDataProxy.h"
#include "platform/display/BitmapData.h"
#include "platform/lang/Error.h"
#include "platform/utils/ByteArray.h"
#include "popups/view/ExperimentView.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static bool registered = (model::registerModelClasses(), true);
    (void)registered;
    platform::utils::ByteArray bytes(std::vector<uint8_t>(data, data + size));
    std::shared_ptr<model::data::ExperimentData> record;
    try {
        record = model::proxy::PhysicsDataProxy::decodeExperiment(bytes);
    } catch (const platform::lang::Error&) {
        return 0;
    }
    if (!record) return 0;
    auto picture = popups::view::ExperimentView::pictureOf(*record);
    if (!picture) return 0;
    const auto& stored = record->bitmapDataByteArray();
    if (!stored || uint64_t(stored->length()) != uint64_t(picture->width()) * uint64_t(picture->height()) * 4)
        __builtin_trap();
    auto back = picture->getPixels(picture->rect());
    if (back->data() != stored->data()) __builtin_trap();
    return 0;
}
