#pragma once

#include "model/data/UserData.h"
#include "shell/mvc/Proxy.h"

#include <cstdint>
#include <memory>

namespace model::proxy {

// The records of every user who signed in on this machine and the id of the
// current one, kept in the file "userData" in the storage folder. Its data is
// the file: getData reads it, setData writes it.
//
// The stored records never hold the user key. A file that cannot be decoded
// reads as absent and is kept beside as "userData.bad" (then "userData.1.bad",
// ...), so no later write destroys what may still be recovered from it. A file
// larger than kMaxFileBytes, or anything but a regular file, counts as
// undecodable and is not read.
class UserDataProxy : public shell::mvc::Proxy {
  public:
    static constexpr const char* NAME = "UserDataProxy";
    static constexpr const char* FILE_NAME = "userData";
    static constexpr uint32_t kMaxFileBytes = uint32_t(64) << 20;

    explicit UserDataProxy(platform::lang::Value data = platform::lang::Value::null());
    static platform::lang::ClassInfo& staticClassInfo();
    const platform::lang::ClassInfo& classInfo() const override { return staticClassInfo(); }

    // The id of the current user; -1 when there is none.
    int32_t currentUserId = -1;

    // The file's value; null when there is no file or it cannot be decoded.
    platform::lang::Value getData() override;
    // `data` as the file's whole content, each UserData member stored without
    // its key and picture. Written aside and renamed over the file, so a failed
    // write (IOError, to the caller) leaves the old file whole.
    void setData(platform::lang::Value data) override;
    // Stores the record under its user id and makes it the current user.
    void setUserData(const std::shared_ptr<data::UserData>& userData);
    // The stored record of that user, or null.
    std::shared_ptr<data::UserData> getUserData(int32_t userId);
    // Forgets the current user: removes "currentUserId" from the file and
    // clears the record singleton. The file is left alone when there is none.
    void loginOutCurrentUser();
};

} // namespace model::proxy
