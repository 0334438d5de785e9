#pragma once

namespace shell::base {

// Something the bench may draw over the wires lying on it (`Raised`), or in
// its place where an apparatus in front of its own covers it.
class Raisable {
  public:
    virtual ~Raisable() = default;

    // Drawn in its place instead while false.
    void setRaised(bool value) { mRaised = value; }
    bool raised() const { return mRaised; }

  private:
    bool mRaised = true;
};

} // namespace shell::base
