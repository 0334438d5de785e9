#pragma once

#include "platform/lang/Function.h"
#include "platform/lang/NativeObject.h"
#include "platform/lang/Value.h"

#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace ui::core {

class PropertyProxy;
using PropertyProxyPtr = std::shared_ptr<PropertyProxy>;

// A bag of named values behind a control's sub-component properties. Every write
// and deletion is reported to the change callbacks as callback(bag, name); the
// owning control then invalidates itself and, when it draws, copies the bag onto
// the sub-component (applyTo) in the order the names were first stored.
//
// Nested bags (subProxy) let a value of a value be set before the sub-component
// exists; a change inside one reaches this bag's callbacks under the name that
// holds the nested bag.
class PropertyProxy : public platform::lang::NativeObject {
  public:
    using Callback = platform::lang::FunctionPtr;

    explicit PropertyProxy(Callback onChangeCallback = nullptr);
    ~PropertyProxy() override;

    const platform::lang::ClassInfo& classInfo() const override { return staticClassInfo(); }
    static platform::lang::ClassInfo& staticClassInfo();

    // Every enumerable name and value of `source` (a plain object or another bag),
    // each written through setProperty, so the callback runs once per name.
    static PropertyProxyPtr fromObject(const platform::lang::Value& source,
                                       Callback onChangeCallback = nullptr);

    // Reading a name that is not stored gives undefined.
    platform::lang::Value getProperty(std::string_view name) const override;
    // Stores and reports, also when the value is the one already stored.
    bool setProperty(std::string_view name, const platform::lang::Value& value) override;
    bool hasProperty(std::string_view name) const override;
    // Always succeeds and reports, also for a name that is not stored.
    bool deleteProperty(std::string_view name);

    // The nested bag stored under `name`, made, stored and reported when absent.
    // Whatever else was stored under the name is returned as it is.
    platform::lang::Value subProxy(std::string_view name);

    // The stored names in the order each was first stored.
    const std::vector<std::string>& names() const { return _names; }

    void addOnChangeCallback(Callback callback);
    void removeOnChangeCallback(const Callback& callback);

    // Writes every name and value onto `target` through its class table, in order.
    // A nested bag is written into the object the target holds under its name.
    // ReferenceError naming the property and the class when the target has no
    // writable member of that name.
    void applyTo(platform::lang::NativeObject& target) const;

    std::string toString() const override;

  private:
    void fireOnChangeCallback(const std::string& forName);
    void subProxy_onChange(const PropertyProxyPtr& proxy, const std::string& name);

    std::string _subProxyName;
    std::vector<Callback> _onChangeCallbacks;
    std::vector<std::string> _names;
    std::unordered_map<std::string, platform::lang::Value> _storage;
};

} // namespace ui::core
