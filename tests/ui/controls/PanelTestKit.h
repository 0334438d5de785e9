#pragma once

#include "platform/lang/ClassInfo.h"
#include "platform/lang/Function.h"
#include "ui/controls/Panel.h"
#include "ui/controls/ScrollTestKit.h"
#include "ui/core/UIControl.h"

#include <cmath>
#include <memory>
#include <string>
#include <vector>

namespace ui_test {

// A header stand-in: its natural size is 200 by 60 at any width (each title
// character adds 10 to the natural width); an explicit size wins. Properties
// set by name are logged in order.
class StubHeader : public ui::core::UIControl {
  public:
    static platform::lang::ClassInfo& staticClassInfo() {
        static platform::lang::ClassInfo info("ui_test::StubHeader", &UIControl::staticClassInfo());
        return info;
    }
    // Fills the table; called once, before the tests use the class.
    static void registerClass() {
        auto& info = staticClassInfo();
        info.addProperty(
            "title",
            [](const platform::lang::NativeObject& o) {
                return platform::lang::Value(static_cast<const StubHeader&>(o).title);
            },
            [](platform::lang::NativeObject& o, const platform::lang::Value& v) {
                auto& header = static_cast<StubHeader&>(o);
                header.assigned.push_back("title=" + v.toString());
                header.title = v.toString();
                header.invalidate(INVALIDATION_FLAG_SIZE);
            });
        info.addProperty(
            "gap", [](const platform::lang::NativeObject&) { return platform::lang::Value(); },
            [](platform::lang::NativeObject& o, const platform::lang::Value& v) {
                static_cast<StubHeader&>(o).assigned.push_back("gap=" + v.toString());
            });
    }
    const platform::lang::ClassInfo& classInfo() const override { return staticClassInfo(); }

    // A factory that makes a new stand-in each time and keeps the last one.
    static platform::lang::FunctionPtr factory(std::shared_ptr<StubHeader>* last = nullptr,
                                               double naturalHeight = 60) {
        return platform::lang::Function::make(0, [last, naturalHeight](auto) {
            auto header = std::make_shared<StubHeader>();
            header->naturalHeight = naturalHeight;
            if (last) *last = header;
            return platform::lang::Value(header);
        });
    }

    void setNaturalHeight(double value) {
        naturalHeight = value;
        invalidate(INVALIDATION_FLAG_SIZE);
    }
    bool disposed() const { return _isDisposed; }

    std::string title;
    double naturalHeight = 60;
    std::vector<std::string> assigned;
    int draws = 0;

  protected:
    void draw() override {
        ++draws;
        const double naturalWidth = 200 + 10 * static_cast<double>(title.size());
        setSizeInternal(std::isnan(explicitWidth) ? naturalWidth : explicitWidth,
                        std::isnan(explicitHeight) ? naturalHeight : explicitHeight, false);
    }
};

// A panel whose offsets and draws the tests may read.
class OpenPanel : public ui::controls::Panel {
  public:
    using Panel::_bottomViewPortOffset;
    using Panel::_leftViewPortOffset;
    using Panel::_rightViewPortOffset;
    using Panel::_topViewPortOffset;
    using Panel::isInvalid;
    int draws = 0;

  protected:
    void draw() override {
        ++draws;
        Panel::draw();
    }
};

} // namespace ui_test
