#pragma once

namespace circuit::experimentalapparatus::data {

// The fields of science an apparatus can belong to (its `subject`); each value
// is its own name. Only `electricity` is ever assigned.
class subjectType {
  public:
    static constexpr const char* general = "general";
    static constexpr const char* acoustics = "acoustics";
    static constexpr const char* optics = "optics";
    static constexpr const char* electricity = "electricity";
    static constexpr const char* electromagnetism = "electromagnetism";
    static constexpr const char* mechanics = "mechanics";
    static constexpr const char* calorifics = "calorifics";
};

} // namespace circuit::experimentalapparatus::data
