#pragma once

#include "model/data/RecordText.h"
#include "platform/display/Forward.h"
#include "platform/lang/NativeObject.h"
#include "platform/lang/XML.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace util::data {
class HashMap;
}

namespace model::data {

// The one user the program knows at a time: the student signed in to the
// account server, or nobody (user id 0). Filled from the server's user data by
// member name, read by the account client (id and key sign every request) and
// by the experiment store (the folder of the user's experiments).
//
// It also keeps the index of the apparatus catalogue by class name.
class UserData : public platform::lang::NativeObject {
  public:
    using Text = std::optional<std::string>;

    static constexpr const char* ALIAS = "cn.com.zelvor.physics.data::UserData";

    UserData() = default;
    static platform::lang::ClassInfo& staticClassInfo();
    // Fills the by-name table; called once by the layer's class list.
    static void registerClass();
    const platform::lang::ClassInfo& classInfo() const override { return staticClassInfo(); }

    // The record, made empty on the first call and after setInstance(null).
    static std::shared_ptr<UserData> getInstance();
    static void setInstance(std::shared_ptr<UserData> value);

    // Whether a user is signed in; the header's mediator keeps it.
    static inline bool isLogin = false;

    // The catalogue (a copy each time) and its index by class name.
    static platform::lang::XMLPtr EXPERIMENT_XML();
    // The index entry of an apparatus class: one member per attribute of its
    // catalogue item and "nodeName" ("free" or "paid"); null when none.
    static platform::lang::ObjectPtr getXmlDataFromClassType(std::string_view classType_);
    static platform::lang::ObjectPtr getXmlDataFromClass(const platform::lang::Value& classObj_);
    // Null until the first lookup.
    static const std::shared_ptr<util::data::HashMap>& classHash();

    // What the user-data file keeps of this record: the same members, but the
    // user key blank (it lives only in memory) and no picture (a loaded bitmap
    // has no stored form; it is loaded again from `usericon`).
    std::shared_ptr<UserData> storedCopy() const;

    const Text& zhiwei() const { return _zhiwei; }
    void setZhiwei(Text v) { _zhiwei = std::move(v); }
    int32_t gender() const { return _gender; }
    void setGender(int32_t v) { _gender = v; }
    int32_t userid() const { return _userid; }
    void setUserid(int32_t v) { _userid = v; }
    const Text& groupname() const { return _groupname; }
    void setGroupname(Text v) { _groupname = std::move(v); }
    const Text& rank() const { return _rank; }
    void setRank(Text v) { _rank = std::move(v); }
    const Text& groupname_en() const { return _groupname_en; }
    void setGroupname_en(Text v) { _groupname_en = std::move(v); }
    const Text& rank_en() const { return _rank_en; }
    void setRank_en(Text v) { _rank_en = std::move(v); }
    const Text& usericon() const { return _usericon; }
    void setUsericon(Text v) { _usericon = std::move(v); }
    const Text& schoolname() const { return _schoolname; }
    void setSchoolname(Text v) { _schoolname = std::move(v); }
    const Text& userkey() const { return _userkey; }
    void setUserkey(Text v) { _userkey = std::move(v); }
    const Text& username() const { return _username; }
    void setUsername(Text v) { _username = std::move(v); }
    const Text& nickname() const { return _nickname; }
    void setNickname(Text v) { _nickname = std::move(v); }
    int32_t platform() const { return _platform; }
    void setPlatform(int32_t v) { _platform = v; }
    const platform::display::BitmapDataPtr& userIconBitmapData() const { return _userIconBitmapData; }
    void setUserIconBitmapData(platform::display::BitmapDataPtr v) { _userIconBitmapData = std::move(v); }
    const Text& email() const { return _email; }
    void setEmail(Text v) { _email = std::move(v); }

  private:
    static void check_init_classHash();

    Text _zhiwei;
    int32_t _gender = 0;
    int32_t _userid = 0;
    Text _groupname;
    Text _rank;
    Text _groupname_en;
    Text _rank_en;
    Text _usericon;
    Text _schoolname;
    Text _userkey;
    Text _username;
    Text _nickname;
    int32_t _platform = 0;
    platform::display::BitmapDataPtr _userIconBitmapData;
    Text _email;
};

} // namespace model::data
