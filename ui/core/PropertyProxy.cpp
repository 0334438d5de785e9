/*
 * Keeps an ordered bag of values and later replays it onto a real object. The values live in a
 * hash map, while a separate list of names remembers the order of first storage. Writes and
 * deletions end in fireOnChangeCallback, which tells each registered callback the name involved.
 * Nested bags made by subProxy are wired back to the bag that holds them, so a change at depth
 * travels up one level at a time. applyTo walks the names and assigns each value, descending where
 * both sides hold an object.
 */
#include "ui/core/PropertyProxy.h"

#include "platform/lang/ClassInfo.h"
#include "platform/lang/Error.h"
#include "platform/lang/Object.h"

#include <algorithm>

namespace ui::core {

using platform::lang::ClassInfo;
using platform::lang::Function;
using platform::lang::Value;

PropertyProxy::PropertyProxy(Callback onChangeCallback) {
    if (onChangeCallback) _onChangeCallbacks.push_back(std::move(onChangeCallback));
}

PropertyProxy::~PropertyProxy() = default;

ClassInfo& PropertyProxy::staticClassInfo() {
    static ClassInfo info("ui.core::PropertyProxy", &NativeObject::staticClassInfo());
    return info;
}

PropertyProxyPtr PropertyProxy::fromObject(const Value& source, Callback onChangeCallback) {
    auto bag = std::make_shared<PropertyProxy>(std::move(onChangeCallback));
    if (source.isObject()) {
        // A plain object's entries arrive in the order keys() lists them, and that becomes the
        // order applyTo uses later.
        for (const auto& key : source.asObject()->keys())
            bag->setProperty(key, source.asObject()->get(key));
    } else if (auto other = source.asNative<PropertyProxy>()) {
        // A copy of the names first: a callback may change the source meanwhile.
        const std::vector<std::string> names = other->_names;
        for (const std::string& name : names)
            bag->setProperty(name, other->getProperty(name));
    }
    return bag;
}

Value PropertyProxy::getProperty(std::string_view name) const {
    auto it = _storage.find(std::string(name));
    return it == _storage.end() ? Value() : it->second;
}

bool PropertyProxy::setProperty(std::string_view name, const Value& value) {
    std::string key(name);
    // insert_or_assign tells a new name from an overwritten one. Only a new name joins the list,
    // so storing "a", "b" and then "a" again leaves the order at "a", "b".
    auto [it, inserted] = _storage.insert_or_assign(key, value);
    (void)it;
    if (inserted) _names.push_back(key);
    fireOnChangeCallback(key);
    return true;
}

bool PropertyProxy::hasProperty(std::string_view name) const {
    return _storage.contains(std::string(name));
}

bool PropertyProxy::deleteProperty(std::string_view name) {
    std::string key(name);
    // The name must leave both containers: applyTo looks up each listed name with at(), which
    // throws for a name missing from the map. A property deleted and stored again moves to the end
    // of the order.
    auto position = std::find(_names.begin(), _names.end(), key);
    if (position != _names.end()) _names.erase(position);
    _storage.erase(key);
    fireOnChangeCallback(key);
    return true;
}

Value PropertyProxy::subProxy(std::string_view name) {
    std::string key(name);
    auto it = _storage.find(key);
    if (it != _storage.end()) return it->second;
    auto nested = std::make_shared<PropertyProxy>(Function::bind(this, &PropertyProxy::subProxy_onChange));
    // subProxy_onChange reads this name to translate the report: if the bag stored under "label"
    // changes its "color", the callbacks here hear "label", not "color".
    nested->_subProxyName = key;
    _storage.emplace(key, Value(nested));
    _names.push_back(key);
    fireOnChangeCallback(key);
    return Value(nested);
}

void PropertyProxy::addOnChangeCallback(Callback callback) {
    _onChangeCallbacks.push_back(std::move(callback));
}

void PropertyProxy::removeOnChangeCallback(const Callback& callback) {
    // Function::same decides equality, and one call takes out only the first match, so a callback
    // added twice needs two removals.
    auto it = std::find_if(_onChangeCallbacks.begin(), _onChangeCallbacks.end(),
                           [&](const Callback& c) { return Function::same(c, callback); });
    if (it != _onChangeCallbacks.end()) _onChangeCallbacks.erase(it);
}

void PropertyProxy::fireOnChangeCallback(const std::string& forName) {
    if (_onChangeCallbacks.empty()) return;
    // The list as it stood at the start: a callback added meanwhile waits for the
    // next firing, one removed meanwhile is skipped.
    const std::vector<Callback> callbacks = _onChangeCallbacks;
    // NOTE: a callback may drop the last owner of this bag; keep it for the firing.
    auto self = std::static_pointer_cast<PropertyProxy>(weak_from_this().lock());
    // A bag that no shared_ptr owns has nothing to lock, and its callbacks then receive null as
    // the first argument.
    const Value args[] = {self ? Value(self) : Value::null(), Value(forName)};
    for (const Callback& callback : callbacks) {
        const bool stillThere = std::any_of(_onChangeCallbacks.begin(), _onChangeCallbacks.end(),
                                            [&](const Callback& c) { return Function::same(c, callback); });
        if (!stillThere) continue;
        callback->call(args);
    }
}

void PropertyProxy::subProxy_onChange(const PropertyProxyPtr& proxy, const std::string&) {
    // A change deep inside is reported under the name that holds the nested bag.
    if (proxy) fireOnChangeCallback(proxy->_subProxyName);
}

void PropertyProxy::applyTo(platform::lang::NativeObject& target) const {
    for (const std::string& name : _names) {
        const Value& value = _storage.at(name);
        if (auto nested = value.asNative<PropertyProxy>()) {
            // The nested values go into the object the target already holds. When it holds none
            // under this name, control falls through and the bag itself is assigned as the value.
            const Value inner = target.getProperty(name);
            if (inner.isNative() && inner.asNative()) {
                nested->applyTo(*inner.asNative());
                continue;
            }
        }
        // The first refused name ends the walk; names written before it stay written on the
        // target.
        if (!target.setProperty(name, value))
            throw platform::lang::ReferenceError("Error #1056: Cannot create property " + name + " on " +
                                                     target.classInfo().name() + ".",
                                                 1056);
    }
}

std::string PropertyProxy::toString() const {
    std::string text = "[object PropertyProxy";
    for (const std::string& name : _names)
        text += " " + name;
    return text + "]";
}

} // namespace ui::core
