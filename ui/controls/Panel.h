#pragma once

#include "platform/lang/Function.h"
#include "platform/lang/Value.h"
#include "ui/controls/ScrollContainer.h"
#include "ui/core/IFocusExtras.h"
#include "ui/core/PropertyProxy.h"

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace ui::controls {

// A scroll container with a header above the scrolled area and an optional
// footer below it. Both come from replaceable factories and live among the
// container's own children, outside the content; the panel reserves their
// measured heights in the view-port offsets, so the content scrolls between them.
//
// Header and footer are any controls: the panel only sizes, validates and places
// them and listens to their "resize". Their property bags reach them through
// their class tables.
class Panel : public ScrollContainer, public core::IFocusExtras {
  public:
    static constexpr std::string_view DEFAULT_CHILD_NAME_HEADER = "ui-panel-header";
    static constexpr std::string_view DEFAULT_CHILD_NAME_FOOTER = "ui-panel-footer";
    static constexpr std::string_view INVALIDATION_FLAG_HEADER_FACTORY = "headerFactory";
    static constexpr std::string_view INVALIDATION_FLAG_FOOTER_FACTORY = "footerFactory";
    // The class the default factory makes, found in the class registry: the
    // header is a control of its own that this class does not depend on.
    static constexpr std::string_view HEADER_CLASS_NAME = "ui.controls::Header";

    static inline std::shared_ptr<skins::IStyleProvider> globalStyleProvider;

    // A new Header, made through its registry entry.
    static const platform::lang::FunctionPtr& defaultHeaderFactory();

    Panel();
    ~Panel() override;

    const platform::lang::ClassInfo& classInfo() const override { return staticClassInfo(); }
    static platform::lang::ClassInfo& staticClassInfo();
    static void registerClass();

    // Null means the default factory.
    const platform::lang::FunctionPtr& headerFactory() const { return _headerFactory; }
    void setHeaderFactory(platform::lang::FunctionPtr value);
    // Empty means none: the header gets headerName.
    const std::string& customHeaderName() const { return _customHeaderName; }
    void setCustomHeaderName(std::string_view value);
    // Made on first read.
    const core::PropertyProxyPtr& headerProperties();
    // Null gives an empty bag; a plain object is copied name by name.
    void setHeaderProperties(const platform::lang::Value& value);

    // Null means no footer.
    const platform::lang::FunctionPtr& footerFactory() const { return _footerFactory; }
    void setFooterFactory(platform::lang::FunctionPtr value);
    const std::string& customFooterName() const { return _customFooterName; }
    void setCustomFooterName(std::string_view value);
    const core::PropertyProxyPtr& footerProperties();
    void setFooterProperties(const platform::lang::Value& value);

    const std::vector<scene::display::DisplayObjectPtr>& focusExtrasBefore() const override {
        return _focusExtrasBefore;
    }
    const std::vector<scene::display::DisplayObjectPtr>& focusExtrasAfter() const override {
        return _focusExtrasAfter;
    }

    double outerPadding() const { return _outerPaddingTop; }
    void setOuterPadding(double value);
    double outerPaddingTop() const { return _outerPaddingTop; }
    void setOuterPaddingTop(double value);
    double outerPaddingRight() const { return _outerPaddingRight; }
    void setOuterPaddingRight(double value);
    double outerPaddingBottom() const { return _outerPaddingBottom; }
    void setOuterPaddingBottom(double value);
    double outerPaddingLeft() const { return _outerPaddingLeft; }
    void setOuterPaddingLeft(double value);

    // The current header and footer (null before the first validation, and the
    // footer while there is no footer factory).
    const core::UIControlPtr& headerInstance() const { return header; }
    const core::UIControlPtr& footerInstance() const { return footer; }

  protected:
    std::shared_ptr<skins::IStyleProvider> defaultStyleProvider() const override {
        return globalStyleProvider;
    }
    void draw() override;
    bool autoSizeIfNeeded() override;
    void calculateViewPortOffsets(bool forceScrollBars = false, bool useActualBounds = false) override;
    void layoutChildren() override;

    virtual void createHeader();
    virtual void createFooter();
    virtual void refreshHeaderStyles();
    virtual void refreshFooterStyles();
    virtual void header_resizeHandler(const scene::events::EventPtr& event);
    virtual void footer_resizeHandler(const scene::events::EventPtr& event);

    core::UIControlPtr header;
    core::UIControlPtr footer;
    std::string headerName{DEFAULT_CHILD_NAME_HEADER};
    std::string footerName{DEFAULT_CHILD_NAME_FOOTER};
    platform::lang::FunctionPtr _headerFactory;
    std::string _customHeaderName;
    core::PropertyProxyPtr _headerProperties;
    platform::lang::FunctionPtr _footerFactory;
    std::string _customFooterName;
    core::PropertyProxyPtr _footerProperties;
    std::vector<scene::display::DisplayObjectPtr> _focusExtrasBefore;
    std::vector<scene::display::DisplayObjectPtr> _focusExtrasAfter;
    double _outerPaddingTop = 0;
    double _outerPaddingRight = 0;
    double _outerPaddingBottom = 0;
    double _outerPaddingLeft = 0;
    bool _ignoreHeaderResizing = false;
    bool _ignoreFooterResizing = false;

  private:
    // What the header or the footer is: the one code behind both twins.
    struct Part {
        core::UIControlPtr& control;
        std::vector<scene::display::DisplayObjectPtr>& focusExtras;
        const platform::lang::FunctionPtr& handler;
        bool& ignoreResizing;
    };
    Part headerPart() { return {header, _focusExtrasBefore, mHeaderResizeHandler, _ignoreHeaderResizing}; }
    Part footerPart() { return {footer, _focusExtrasAfter, mFooterResizeHandler, _ignoreFooterResizing}; }
    // Makes the new part first, so that a factory that makes no control leaves
    // the old one in place.
    void replacePart(Part part, const platform::lang::FunctionPtr& factory, std::string_view factoryName,
                     const std::string& styleName);
    void removePart(Part part);
    // Measures the part at `width` (NaN: its own width) and puts its size back.
    // Returns the measured height.
    void measurePart(Part part, double width, double maxWidth, double& measuredWidth, double& measuredHeight);
    core::PropertyProxyPtr proxyFrom(const platform::lang::Value& value,
                                     const core::PropertyProxyPtr& current);
    void setOuterPaddingSide(double& side, double value);

    platform::lang::FunctionPtr mHeaderResizeHandler;
    platform::lang::FunctionPtr mFooterResizeHandler;
    platform::lang::FunctionPtr mPropertiesChange;
};

using PanelPtr = std::shared_ptr<Panel>;

} // namespace ui::controls
