/*
 * Keeps the program's one user record and an index of the apparatus catalogue by class name. Both
 * sit in function-local statics and are dropped together by the reset that getInstance enrolls,
 * which also clears the login flag. The first lookup builds the index: each element under a menu
 * becomes an object holding its attributes, filed under its definitionName. The record is
 * described member by member for by-name access, and storedCopy derives the form that goes to the
 * file.
 */
#include "model/data/UserData.h"

#include "model/proxy/PhysicsDataProxy.h"
#include "platform/display/BitmapData.h"
#include "platform/lang/ClassInfo.h"
#include "platform/lang/Object.h"
#include "platform/lang/XMLList.h"
#include "shell/SingletonReset.h"
#include "util/data/HashMap.h"

namespace model::data {

namespace {

std::shared_ptr<UserData>& instance() {
    static std::shared_ptr<UserData> record;
    return record;
}

// Null means not built yet, which differs from an index that was built and is empty.
std::shared_ptr<util::data::HashMap>& index() {
    static std::shared_ptr<util::data::HashMap> hash;
    return hash;
}

} // namespace

platform::lang::ClassInfo& UserData::staticClassInfo() {
    static platform::lang::ClassInfo info(ALIAS, &NativeObject::staticClassInfo());
    return info;
}

void UserData::registerClass() {
    // Declared order: it is the order of the members in the user-data file.
    staticClassInfo()
        .setFactory([] { return std::make_shared<UserData>(); })
        .property<UserData>("zhiwei", &UserData::zhiwei, &UserData::setZhiwei)
        .property<UserData>("gender", &UserData::gender, &UserData::setGender)
        .property<UserData>("userid", &UserData::userid, &UserData::setUserid)
        .property<UserData>("groupname", &UserData::groupname, &UserData::setGroupname)
        .property<UserData>("rank", &UserData::rank, &UserData::setRank)
        .property<UserData>("groupname_en", &UserData::groupname_en, &UserData::setGroupname_en)
        .property<UserData>("rank_en", &UserData::rank_en, &UserData::setRank_en)
        .property<UserData>("usericon", &UserData::usericon, &UserData::setUsericon)
        .property<UserData>("schoolname", &UserData::schoolname, &UserData::setSchoolname)
        .property<UserData>("userkey", &UserData::userkey, &UserData::setUserkey)
        .property<UserData>("username", &UserData::username, &UserData::setUsername)
        .property<UserData>("nickname", &UserData::nickname, &UserData::setNickname)
        .property<UserData>("platform", &UserData::platform, &UserData::setPlatform)
        .property<UserData>("userIconBitmapData", &UserData::userIconBitmapData,
                            &UserData::setUserIconBitmapData)
        .property<UserData>("email", &UserData::email, &UserData::setEmail);
}

std::shared_ptr<UserData> UserData::getInstance() {
    static bool enrolled = false;
    if (!enrolled) {
        enrolled = true;
        shell::SingletonReset::enroll([] {
            instance().reset();
            index().reset();
            isLogin = false;
            // Clearing the flag lets the next getInstance call enroll the reset again.
            enrolled = false;
        });
    }
    if (!instance()) instance() = std::make_shared<UserData>();
    return instance();
}

// Code that still holds the earlier pointer keeps the old record; later getInstance calls return
// the new one.
void UserData::setInstance(std::shared_ptr<UserData> value) {
    instance() = std::move(value);
}

std::shared_ptr<UserData> UserData::storedCopy() const {
    // Only the copy is changed, so the live record keeps its key and picture.
    auto copy = std::make_shared<UserData>(*this);
    // Empty rather than unset: an unset text would be written as null, while this one is written
    // as an empty text.
    copy->_userkey = std::string();
    copy->_userIconBitmapData = nullptr;
    return copy;
}

platform::lang::XMLPtr UserData::EXPERIMENT_XML() {
    return model::proxy::PhysicsDataProxy::EXPERIMENT_XML();
}

const std::shared_ptr<util::data::HashMap>& UserData::classHash() {
    return index();
}

void UserData::check_init_classHash() {
    if (index()) return;
    // Made before the catalogue is read: a failure below leaves an empty index,
    // and the index is never rebuilt.
    index() = std::make_shared<util::data::HashMap>();
    getInstance(); // enrolls the reset that forgets the index
    auto catalogue = model::proxy::PhysicsDataProxy::EXPERIMENT_XML();
    // Without a catalogue the index stays empty, and lookups then return null.
    if (!catalogue) return;
    // Each list is held by name: a range over a temporary's target would dangle.
    const auto menus = catalogue->child("menu");
    for (const auto& menu : *menus) {
        const auto items = menu->elements();
        for (const auto& item : *items) {
            auto entry = platform::lang::Object::make();
            const auto attributes = item->attributes();
            for (const auto& attribute : *attributes)
                entry->set(attribute->localName(), platform::lang::Value(attribute->toString()));
            // Set after the attributes, so the element's own name wins over an attribute that is
            // also called nodeName.
            entry->set("nodeName", platform::lang::Value(item->localName()));
            index()->put(platform::lang::Value(item->attributeValue("definitionName")),
                         platform::lang::Value(entry));
        }
    }
}

platform::lang::ObjectPtr UserData::getXmlDataFromClassType(std::string_view classType_) {
    check_init_classHash();
    platform::lang::Value found = index()->get(platform::lang::Value(std::string(classType_)));
    // A lookup that yields no object becomes a null pointer, so callers must check the result.
    return found.isObject() ? found.asObject() : nullptr;
}

// Works only when the value's text form equals the definitionName in the catalogue, since that
// text is the key.
platform::lang::ObjectPtr UserData::getXmlDataFromClass(const platform::lang::Value& classObj_) {
    return getXmlDataFromClassType(classObj_.toString());
}

} // namespace model::data
