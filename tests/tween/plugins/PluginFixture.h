#pragma once

#include "tween/TweenFixture.h"

#include "tween/FullTween.h"
#include "tween/core/PropTween.h"

namespace tween::test {

// A fresh engine with the standard plugins activated.
class PluginFixture : public TweenFixture {
  protected:
    void SetUp() override {
        TweenFixture::SetUp();
        FullTween::_classInit();
    }
    static Value linear() { return Value(std::make_shared<easing::Ease>()); }
    // The plugin of the given class that a tween installed, or null.
    template <typename P> static P* pluginOf(const BasicTweenPtr& tween) {
        for (auto* pt = tween->_firstPT.get(); pt; pt = pt->_next.get())
            if (auto* p = pt->pg ? dynamic_cast<P*>(pt->plugin()) : nullptr) return p;
        return nullptr;
    }
    static bool hasPlugin(const BasicTweenPtr& tween) {
        for (auto* pt = tween->_firstPT.get(); pt; pt = pt->_next.get())
            if (pt->pg) return true;
        return false;
    }
};

} // namespace tween::test
