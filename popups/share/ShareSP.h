#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>

namespace platform::display {
class BitmapData;
}
namespace platform::net {
class URLLoader;
}
namespace platform::utils {
class ByteArray;
}

namespace popups::share {

// Uploads a picture for sharing: JPEG at quality 50, posted as the bare body
// to the maker's web server, which answers with the stored picture's address.
// Exactly one of the two callbacks answers every upload: `completeFunc` with
// the address, or `errorFunc` for everything else (no connection, an HTTP
// error, a refused request, a reply that is no JSON or no success).
class ShareSP : public std::enable_shared_from_this<ShareSP> {
  public:
    // The endpoint's path on the maker's web host (a setting).
    static constexpr const char* UPLOAD_PATH = "/shareimg/upload.php";

    ShareSP();
    ~ShareSP();

    std::function<void(const std::string&)> completeFunc;
    std::function<void()> errorFunc;
    std::string uploadURL;
    std::string picTitle;
    std::string fileWebPath;
    std::shared_ptr<platform::display::BitmapData> upBMD;

    // Encodes and sends 10 ms later; the picture is read then, so of two calls
    // within those 10 ms both send the later picture.
    void startUpload(const std::shared_ptr<platform::display::BitmapData>& bmd_);
    void uploadIMG2Server(const std::string& uploadURL_,
                          const std::shared_ptr<platform::utils::ByteArray>& data_);

    // The reply's picture address: `success` loosely 1 and a non-empty
    // `imgurl`; nothing for any other text.
    static std::optional<std::string> pictureAddress(const std::string& replyText);

  private:
    void fail();
    std::shared_ptr<platform::net::URLLoader> mLoader;
};

} // namespace popups::share
