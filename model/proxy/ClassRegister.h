#pragma once

namespace model::proxy {

// A class with nothing in it, kept because the program's vocabulary names it;
// nothing makes one.
class ClassRegister {
  public:
    ClassRegister() = default;
};

} // namespace model::proxy
