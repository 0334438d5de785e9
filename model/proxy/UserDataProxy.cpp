/*
 * Treats the user file as the only store: nothing is cached here but currentUserId, so each lookup
 * reads the file afresh and each change reads it, edits the object and writes the whole of it
 * back. The constructor, setUserData, getUserData and loginOutCurrentUser all go through getData,
 * and the ones that change something finish in setData. The read has to come first, since it moves
 * an undecodable file out of the way of the write that follows.
 */
#include "model/proxy/UserDataProxy.h"

#include "platform/Trace.h"
#include "platform/filesystem/File.h"
#include "platform/filesystem/FileStream.h"
#include "platform/lang/ClassInfo.h"
#include "platform/lang/Error.h"
#include "platform/lang/Object.h"

namespace model::proxy {

using platform::filesystem::File;
using platform::filesystem::FileMode;
using platform::filesystem::FileStream;
using platform::lang::Value;

namespace {

platform::filesystem::FilePtr userFile() {
    return File::applicationStorageDirectory()->resolvePath(UserDataProxy::FILE_NAME);
}

// Keeps an undecodable file beside the one the next write makes, under the
// first free name (userData.bad, userData.1.bad, ...): each one may be the only
// copy of someone's data.
void keepAside(const File& file, const std::string& why) {
    // The limit keeps the search finite: n runs from 0 to 999, and names already taken are
    // skipped. The first free name ends it whether or not the move works, as the return below
    // follows both outcomes.
    for (int n = 0; n < 1000; ++n) {
        auto bad = File::make(file.nativePath() + (n == 0 ? "" : "." + std::to_string(n)) + ".bad");
        if (bad->exists()) continue;
        try {
            file.moveTo(*bad, false);
            platform::trace("the user file cannot be read (" + why + "); it is kept as " + bad->nativePath());
        } catch (const platform::lang::Error& e) {
            platform::trace("the user file cannot be read (" + why + ") nor kept aside: " + e.message());
        }
        return;
    }
    platform::trace("the user file cannot be read (" + why + ") nor kept aside: too many kept already");
}

} // namespace

UserDataProxy::UserDataProxy(Value data) : shell::mvc::Proxy(std::string(NAME)) {
    // The base constructor cannot reach this class's setData.
    if (!data.isNullish()) setData(std::move(data));
    // Read back even when data was just written, so currentUserId comes from the file in both
    // cases. A missing or zero id leaves the default of -1.
    Value stored = getData();
    if (stored.isObject()) {
        Value id = stored.asObject()->get("currentUserId");
        if (!id.isUndefined() && id.toNumber() != 0) currentUserId = id.toInt32();
    }
}

platform::lang::ClassInfo& UserDataProxy::staticClassInfo() {
    static platform::lang::ClassInfo info("cn.com.zelvor.physics.model::UserDataProxy",
                                          &shell::mvc::Proxy::staticClassInfo());
    return info;
}

Value UserDataProxy::getData() {
    auto file = userFile();
    if (!file->exists()) return Value::null();
    Value value;
    // The size check throws inside this block, so an oversized file takes the same way out as a
    // failed decode: kept aside and read as null. Shifting kMaxFileBytes right by 20 turns bytes
    // into MiB, here 64.
    try {
        FileStream stream;
        stream.open(*file, FileMode::READ);
        // Far over any real one: a larger file is refused before it is read.
        if (stream.bytesAvailable() > kMaxFileBytes)
            throw platform::lang::IOError("it is larger than " + std::to_string(kMaxFileBytes >> 20) +
                                          " MiB");
        value = stream.readObject();
        stream.close();
    } catch (const platform::lang::Error& e) {
        keepAside(*file, e.message());
        return Value::null();
    }
    // A file that decodes to null or undefined counts as empty and stays where it is; only a value
    // of another kind, such as a bare number or text, is kept aside below.
    if (value.isNullish()) return Value::null();
    if (!value.isObject()) {
        keepAside(*file, "it holds no object");
        return Value::null();
    }
    return value;
}

void UserDataProxy::setData(Value data) {
    Value stored = data;
    if (data.isObject()) {
        // The live records keep their keys; the file gets copies without.
        auto copy = platform::lang::Object::make();
        // Members that are no UserData, such as the number under "currentUserId", go into the copy
        // as they are.
        for (const auto& [name, member] : data.asObject()->members()) {
            if (auto record = member.asNative<data::UserData>())
                copy->set(name, Value(record->storedCopy()));
            else
                copy->set(name, member);
        }
        stored = Value(copy);
    }
    FileStream stream;
    stream.open(*userFile(), FileMode::WRITE);
    stream.writeObject(stored);
    stream.close();
}

void UserDataProxy::setUserData(const std::shared_ptr<data::UserData>& userData) {
    Value stored = getData();
    auto data = stored.isObject() ? stored.asObject() : platform::lang::Object::make();
    // The member name is the id in decimal, so user 42 is stored under "42" and a second sign-in
    // replaces the earlier record. The record must not be null, as it is read here without a
    // check.
    data->set(std::to_string(userData->userid()), Value(userData));
    currentUserId = userData->userid();
    data->set("currentUserId", Value(userData->userid()));
    setData(Value(data));
}

std::shared_ptr<data::UserData> UserDataProxy::getUserData(int32_t userId) {
    Value stored = getData();
    if (!stored.isObject()) return nullptr;
    return stored.asObject()->get(std::to_string(userId)).asNative<data::UserData>();
}

void UserDataProxy::loginOutCurrentUser() {
    Value stored = getData();
    if (!stored.isObject()) return;
    auto data = stored.asObject();
    Value id = data->get("currentUserId");
    // Only the mark of who is current goes; the user's record stays in the file under its id and
    // getUserData can still find it.
    if (!id.isUndefined() && id.toNumber() != 0) {
        data->remove("currentUserId");
        currentUserId = -1;
        data::UserData::setInstance(nullptr);
    }
    setData(Value(data));
}

} // namespace model::proxy
