#pragma once

namespace model::proxy {

// A class with nothing in it: the model start-up command makes one and drops
// it before it registers the proxies.
class ClassRegisterManager {
  public:
    ClassRegisterManager() = default;
};

} // namespace model::proxy
