#pragma once

namespace ui::core {

// The four paddings of a control or layout, and the accessors every padded
// class offers under the same names. The sides are set through the owner's own
// setters (setPaddingTop ...), which decide what a change invalidates or
// announces; `setPadding` sets all four through them, top first.
template <typename Owner> class Padded {
  public:
    // Reads the top; writes all four.
    double padding() const { return mPadding.top; }
    void setPadding(double value) {
        Owner& owner = static_cast<Owner&>(*this);
        owner.setPaddingTop(value);
        owner.setPaddingRight(value);
        owner.setPaddingBottom(value);
        owner.setPaddingLeft(value);
    }
    double paddingTop() const { return mPadding.top; }
    double paddingRight() const { return mPadding.right; }
    double paddingBottom() const { return mPadding.bottom; }
    double paddingLeft() const { return mPadding.left; }

  protected:
    struct Sides {
        double top = 0;
        double right = 0;
        double bottom = 0;
        double left = 0;
    };
    Sides mPadding;
};

} // namespace ui::core
