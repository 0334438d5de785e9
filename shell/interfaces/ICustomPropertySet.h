#pragma once

#include <string>

namespace shell::interfaces {

// An apparatus that wants its own property panel instead of the default one.
class ICustomPropertySet {
  public:
    virtual ~ICustomPropertySet() = default;

    // The panel class's qualified name, as the lookup by name accepts it.
    virtual std::string getPropertySetClassName() = 0;
};

} // namespace shell::interfaces
