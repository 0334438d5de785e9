/*
 * Sends a bitmap as a JPEG to the upload address and turns the reply into a callback.
 * startUpload() keeps the bitmap and, from a timer, encodes it and calls uploadIMG2Server(), which
 * wires a loader and starts it; the reply text then goes through pictureAddress(), whose result
 * decides between completeFunc and fail(). The timer and the loader's listeners hold the sharer
 * weakly, so it must be owned by a shared pointer while an upload runs, and dropping it silences
 * the callbacks.
 */
#include "popups/share/ShareSP.h"

#include "model/utils/UrlPathStr.h"
#include "platform/Trace.h"
#include "platform/display/BitmapData.h"
#include "platform/lang/Error.h"
#include "platform/lang/Function.h"
#include "platform/lang/JSON.h"
#include "platform/net/URLLoader.h"
#include "platform/net/URLRequest.h"
#include "platform/net/URLRequestHeader.h"
#include "platform/system/Settings.h"
#include "platform/utils/ByteArray.h"
#include "platform/utils/Timing.h"
#include "util/images/JPGEncoder.h"

#include <optional>

namespace popups::share {

using platform::lang::Value;

ShareSP::ShareSP() {
    const auto& host = platform::system::Settings::current().webHost;
    // No host set: no address, and every upload fails rather than going to a bare path.
    uploadURL = host.empty() ? std::string() : model::utils::UrlPathStr::trimBase(host) + UPLOAD_PATH;
    picTitle = "physics_lab_share";
}

ShareSP::~ShareSP() {
    // Stops a transfer still under way when its sharer goes.
    if (mLoader) mLoader->close();
}

void ShareSP::startUpload(const std::shared_ptr<platform::display::BitmapData>& bmd_) {
    upBMD = bmd_;
    std::weak_ptr<ShareSP> weak = weak_from_this();
    platform::utils::setTimeout(
        [weak] {
            auto self = weak.lock();
            if (!self || !self->upBMD) return;
            util::images::JPGEncoder encoder(50);
            self->uploadIMG2Server(self->uploadURL, encoder.encode(self->upBMD));
        },
        10);
}

void ShareSP::uploadIMG2Server(const std::string& uploadURL_,
                               const std::shared_ptr<platform::utils::ByteArray>& data_) {
    auto request = platform::net::URLRequest::make(uploadURL_);
    request->setMethod("POST");
    request->requestHeaders().push_back(
        platform::net::URLRequestHeader::make("Content-type", "multipart/form-data"));
    request->setData(Value(data_));
    auto loader = platform::net::URLLoader::make();
    // Asks for the reply as raw bytes, which the complete listener copies into a text as they are.
    loader->setDataFormat("binary");
    std::weak_ptr<ShareSP> weak = weak_from_this();
    // The loader keeps its listeners, so a strong pointer to it in one of them would be a cycle.
    std::weak_ptr<platform::net::URLLoader> weakLoader = loader;
    loader->addEventListener(
        "complete", platform::lang::Function::fromLambda([weak, weakLoader](Value) {
            auto self = weak.lock();
            auto loader = weakLoader.lock();
            if (!self || !loader) return;
            auto bytes = loader->data().asByteArray();
            std::string text =
                bytes ? std::string(bytes->data().begin(), bytes->data().end()) : loader->data().toString();
            // A finished transfer is not yet a success: a reply without an address counts as a
            // failure.
            if (auto address = pictureAddress(text)) {
                if (self->completeFunc) self->completeFunc(*address);
            } else {
                platform::trace("share picture upload: the server did not store the picture");
                self->fail();
            }
        }));
    for (const char* type : {"securityError", "ioError"}) {
        const std::string prefix = std::string("后台保存jpg图片---") +
                                   (type[0] == 's' ? "securityErrorHandler: " : "ioErrorHandler: ");
        loader->addEventListener(type, platform::lang::Function::fromLambda([weak, prefix](Value event) {
                                     platform::trace(prefix + event.toString());
                                     if (auto self = weak.lock()) self->fail();
                                 }));
    }
    // Held as a member so that the loader outlives this call.
    mLoader = loader;
    try {
        // Thrown inside the try so that a missing address takes the same way out as a refused
        // load.
        if (uploadURL_.empty()) throw platform::lang::ArgumentError("no upload address is set");
        loader->load(request);
    } catch (const platform::lang::Error& e) {
        // A refused start would otherwise leave the sharer waiting for ever.
        platform::trace(std::string("share picture upload refused: ") + e.message());
        fail();
    }
}

// For example {"success":"1","imgurl":"a.jpg"} gives a.jpg, since the text 1 converts to the
// number 1; the same reply with success 0, or without imgurl, gives nothing.
std::optional<std::string> ShareSP::pictureAddress(const std::string& replyText) {
    Value reply;
    try {
        reply = platform::lang::JSON::parse(replyText);
    } catch (const platform::lang::Error&) {
        return std::nullopt;
    }
    // Valid JSON may still be a bare number or text, which has no fields to read.
    if (!reply.isObject()) return std::nullopt;
    Value success = reply.get("success");
    // Loosely 1: the number, the text "1" or true.
    bool ok = success.isBoolean() ? success.toBoolean()
                                  : (!success.isNull() && !success.isUndefined() && success.toNumber() == 1);
    if (!ok) return std::nullopt;
    Value url = reply.get("imgurl");
    if (url.isNull() || url.isUndefined()) return std::nullopt;
    std::string text = url.toString();
    if (text.empty()) return std::nullopt;
    return text;
}

void ShareSP::fail() {
    if (errorFunc) errorFunc();
}

} // namespace popups::share
