#pragma once

namespace model::model {

// A class with nothing in it, kept because the program's vocabulary names it;
// nothing makes one.
class ClassRegister {
  public:
    ClassRegister() = default;
};

} // namespace model::model
