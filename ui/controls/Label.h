#pragma once

#include "platform/geom/Point.h"
#include "platform/lang/Function.h"
#include "platform/lang/Value.h"
#include "ui/core/ITextBaselineControl.h"
#include "ui/core/ITextRenderer.h"
#include "ui/core/PropertyProxy.h"
#include "ui/core/UIControl.h"

#include <memory>
#include <optional>
#include <string>

namespace ui::controls {

// Shows one string through one text renderer, made by a factory: passes it the
// text, the word wrap, the enabled state and a bag of properties copied by name,
// and sizes itself to the renderer's text unless its size is set.
class Label : public core::UIControl, public core::ITextBaselineControl {
  public:
    static constexpr const char* ALTERNATE_NAME_HEADING = "ui-heading-label";
    static constexpr const char* ALTERNATE_NAME_DETAIL = "ui-detail-label";
    static inline std::shared_ptr<skins::IStyleProvider> globalStyleProvider;

    Label();
    ~Label() override;

    const platform::lang::ClassInfo& classInfo() const override { return staticClassInfo(); }
    static platform::lang::ClassInfo& staticClassInfo();
    static void registerClass();

    const std::optional<std::string>& text() const { return _text; }
    void setText(std::optional<std::string> value);
    bool wordWrap() const { return _wordWrap; }
    void setWordWrap(bool value);
    // The renderer's baseline in the label's coordinates; 0 without a renderer.
    double baseline() const override;
    // Null: the control base's default factory.
    const platform::lang::FunctionPtr& textRendererFactory() const { return _textRendererFactory; }
    void setTextRendererFactory(platform::lang::FunctionPtr value);
    // Made, empty, at the first read.
    const core::PropertyProxyPtr& textRendererProperties();
    // A plain object becomes a bag; null stops the copying (values already
    // copied stay on the renderer).
    void setTextRendererProperties(const platform::lang::Value& value);

    // Null until the first validation.
    const std::shared_ptr<core::ITextRenderer>& textRenderer() const { return mTextRenderer; }

  protected:
    std::shared_ptr<skins::IStyleProvider> defaultStyleProvider() const override {
        return globalStyleProvider;
    }
    void draw() override;
    virtual bool autoSizeIfNeeded();
    virtual void createTextRenderer();
    virtual void refreshEnabled();
    virtual void refreshTextRendererData();
    virtual void refreshTextRendererStyles();
    virtual void layout();
    void textRendererProperties_onChange(const core::PropertyProxyPtr& proxy, const std::string& name);

    std::optional<std::string> _text;
    bool _wordWrap = false;
    platform::lang::FunctionPtr _textRendererFactory;
    core::PropertyProxyPtr _textRendererProperties;

  private:
    core::UIControl& rendererControl() const;

    // The renderer as its contract and as the control it is; both null or both set.
    std::shared_ptr<core::ITextRenderer> mTextRenderer;
    std::shared_ptr<core::UIControl> mTextRendererControl;
    platform::lang::FunctionPtr mPropertiesChangeHandler;
};

using LabelPtr = std::shared_ptr<Label>;

} // namespace ui::controls
