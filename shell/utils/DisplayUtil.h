#pragma once

#include "platform/display/Forward.h"
#include "platform/geom/Point.h"
#include "platform/lang/Forward.h"
#include "platform/lang/Value.h"
#include "platform/text/Forward.h"

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <string_view>

namespace shell::utils {

// Helpers over the classic display list and plain objects. (Another package
// has an unrelated DisplayUtil; this one is always named shell::utils::DisplayUtil.)
//
// The functions that take a Value for a display object (removeAll, cleanSub,
// toTop, toBottom, toBeffore, isMouseHit) work on either display tree: the
// classic list and any object offering the members by name, and the scene
// graph's containers directly.
class DisplayUtil {
  public:
    DisplayUtil() = delete;

    // Luminance weights of the grey-out filter.
    static constexpr double rLum = 0.2225;
    static constexpr double gLum = 0.7169;
    static constexpr double bLum = 0.0606;
    // The grey-out colour matrix, 4 rows of 5.
    static constexpr std::array<double, 20> greyMatrix = {
        rLum, gLum, bLum, 0, 0, rLum, gLum, bLum, 0, 0, rLum, gLum, bLum, 0, 0, 0, 0, 0, 1, 0,
    };

    // A deep copy of `source` (see DeepCopy). It registers no class alias:
    // copying never changes how other objects are serialised.
    static platform::lang::Value cloneObject(const platform::lang::Value& source);

    // A new object of the source's class with its transform, filters, caching
    // hints and nine-slice grid; with `isAdd`, put on top of the source's parent.
    // ArgumentError for a class that cannot be made without arguments.
    static platform::display::DisplayObjectPtr
    duplicateDisplayObject(const platform::display::DisplayObjectPtr& source, bool isAdd = false);
    // The source's look drawn into a new bitmap of its size (white where it is
    // transparent): that bitmap data for a BitmapData, a Bitmap showing it for a
    // Bitmap, a Sprite holding such a Bitmap for a Sprite, undefined otherwise.
    static platform::lang::Value duplicateShowDisplayObject(const platform::lang::Value& source);

    // Takes the mouse again and drops every filter.
    static void mouseEnabled(const std::shared_ptr<platform::display::InteractiveObject>& obj);
    // Refuses the mouse and greys the object out, replacing its filters.
    static void mouseDisabled(const std::shared_ptr<platform::display::InteractiveObject>& obj);

    // Removes every child; null is left alone.
    static void removeAll(const platform::lang::Value& dis_);
    // Removes every child, bottom first, handing each to `cleanCbk` when given.
    static void cleanSub(const platform::lang::Value& sp,
                         const platform::lang::FunctionPtr& cleanCbk = nullptr);
    // Whether the stage's mouse position is inside the rectangle that starts at
    // `left_top_point_` (default: the object's position) in its parent's
    // coordinates and is `hitWidth` by `hitHeight` (default, when either is 0
    // or NaN: the object's size). False for an object not on a stage.
    static bool isMouseHit(const platform::lang::Value& mc_,
                           const std::optional<platform::geom::Point>& left_top_point_ = std::nullopt,
                           double hitWidth = 0, double hitHeight = 0);
    static void toTop(const platform::lang::Value& parentMC, const platform::lang::Value& mcA);
    static void toBottom(const platform::lang::Value& parentMC, const platform::lang::Value& mcA);
    // Gives `mcA` the index `mcB` has now.
    static void toBeffore(const platform::lang::Value& parentMC, const platform::lang::Value& mcA,
                          const platform::lang::Value& mcB);

    // Whether `clickDis` or one of its ancestors matches; false at once for a
    // value that is not an interactive object of the classic display list.
    static bool checkParenClass(const platform::lang::Value& clickDis,
                                const platform::lang::ClassInfo& class_);
    static bool checkParenName(const platform::lang::Value& clickDis, std::string_view name_);
    // A member of that name (declared or dynamic) loosely equal to `value_`.
    static bool checkParenProperty(const platform::lang::Value& clickDis, std::string_view property_,
                                   const platform::lang::Value& value_);
    static bool checkParenDis(const platform::lang::Value& clickDis, const platform::lang::Value& pareDis_);

    // Replaces the drawing with one w × h rectangle at (0, 0), filled with
    // `color` (0xRRGGBB, red by default) at `alpha`.
    static void drawRect(const std::shared_ptr<platform::display::Graphics>& graphics, int32_t w, int32_t h,
                         double alpha = 1.0, int32_t color = 0xFF0000);
    // A field that cannot be selected, `w` wide and then widened to show its
    // whole first line plus 5 pixels, and as high as its text plus 10.
    static platform::text::TextFieldPtr makeTextField(std::string_view str, int32_t w,
                                                      const platform::text::TextFormatPtr& format = nullptr,
                                                      bool multiline = false, bool wordWrap = false,
                                                      bool border = false, bool background = false);

    // A w × h bitmap from 4 bytes a pixel (A, R, G, B), read from the start.
    // Fewer than 4 × w × h bytes throw EOFError #2030 before anything is made.
    static platform::display::BitmapDataPtr
    bytesToBmd(const std::shared_ptr<platform::utils::ByteArray>& bytes, uint32_t w, uint32_t h);
    // A bitmap record: "byte" (the pixels as bytesToBmd reads them, zlib
    // compressed when asked), "w" and "h".
    static platform::lang::ObjectPtr bmdToObject(const platform::display::BitmapDataPtr& bmd,
                                                 bool isCompress = false);
    // The bitmap cut to its pixels that are not fully transparent; null when all are.
    static platform::display::BitmapDataPtr getRealBMD(const platform::display::BitmapDataPtr& bmd_);
};

} // namespace shell::utils
