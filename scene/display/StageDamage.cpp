#include "scene/display/StageDamage.h"

#include "platform/lang/NativeObject.h"
#include "scene/display/DisplayObject.h"
#include "scene/display/DisplayObjectContainer.h"
#include "scene/display/Stage.h"
#include "scene/filters/FragmentFilter.h"
#include "scene/utils/RectangleUtil.h"

#include <algorithm>
#include <cmath>

namespace scene::display {

using platform::geom::Matrix;
using platform::geom::Rectangle;

namespace {

bool finite(const Rectangle& r) {
    return std::isfinite(r.x) && std::isfinite(r.y) && std::isfinite(r.width) && std::isfinite(r.height) &&
           r.width >= 0 && r.height >= 0;
}

// Unlike Rectangle::unionWith, a rectangle without area still counts: a line
// of no height may be drawn with a stroke or a pixel of smoothing.
Rectangle span(const Rectangle& a, const Rectangle& b) {
    const double left = std::min(a.x, b.x), top = std::min(a.y, b.y);
    return {left, top, std::max(a.right(), b.right()) - left, std::max(a.bottom(), b.bottom()) - top};
}

double areaSize(const Rectangle& r) {
    return r.width * r.height;
}

} // namespace

bool StageDamage::mayReach(DisplayObject& object, Stage& stage, const Matrix& toStage, const Rectangle& cut) {
    return reach(object, stage, toStage, cut) != Reach::OUTSIDE;
}

StageDamage::Reach StageDamage::reach(DisplayObject& object, Stage& stage, const Matrix& toStage,
                                      const Rectangle& cut) {
    if (!object.hasVisibleArea()) return Reach::NOTHING;
    Reach result = Reach::NOTHING;
    // A part that is not a finite area may lie anywhere.
    auto inside = [&](const Rectangle& r) {
        if (!finite(r)) return true;
        result = Reach::OUTSIDE;
        return !(r.right() < cut.x || r.x > cut.right() || r.bottom() < cut.y || r.y > cut.bottom());
    };
    Rectangle own, area;
    if (object.ownDrawnBounds(own) && inside(utils::RectangleUtil::getBounds(own, toStage, area)))
        return Reach::INSIDE;
    if (const auto& filter = object.filter()) {
        // What an owner draws aside is on no stage: a filter measures it
        // where it lies, not where it is drawn.
        if (object.stage() != &stage || inside(filter->drawnArea(object, stage, area))) return Reach::INSIDE;
    }
    auto* container = dynamic_cast<DisplayObjectContainer*>(&object);
    if (!container) return result;
    const std::vector<DisplayObjectPtr>& children = container->children();
    for (size_t i = 0; i < children.size(); ++i) {
        const DisplayObjectPtr child = children[i];
        Matrix toStageOfChild = child->transformationMatrix();
        toStageOfChild.concat(toStage);
        switch (reach(*child, stage, toStageOfChild, cut)) {
        case Reach::INSIDE:
            return Reach::INSIDE;
        case Reach::OUTSIDE:
            result = Reach::OUTSIDE;
            break;
        case Reach::NOTHING:
            break;
        }
    }
    return result;
}

StageDamage::Area StageDamage::areaOf(DisplayObject& object, Stage& stage, Rectangle& result) {
    Matrix toStage;
    object.getTransformationMatrix(&stage, toStage);
    bool found = false;
    gather(object, stage, toStage, result, found);
    if (!found) return Area::NONE;
    return finite(result) ? Area::FOUND : Area::UNMEASURED;
}

void StageDamage::measure(DisplayObject& object, Stage& stage) {
    Rectangle area;
    switch (areaOf(object, stage, area)) {
    case Area::FOUND:
        take(area);
        break;
    case Area::UNMEASURED:
        mUnmeasured = true;
        break;
    case Area::NONE:
        break;
    }
}

void StageDamage::gather(DisplayObject& object, Stage& stage, const Matrix& toStage, Rectangle& result,
                         bool& found) {
    // What is not drawn covers nothing; it says so before it shows again.
    if (!object.hasVisibleArea()) return;
    auto take = [&](const Rectangle& area) {
        result = found ? span(result, area) : area;
        found = true;
    };
    Rectangle own, area;
    // Each object's own drawing and each child's, rather than the bounds of
    // the whole: a control's bounds are its box, which children may overhang.
    if (object.ownDrawnBounds(own)) take(utils::RectangleUtil::getBounds(own, toStage, area));
    if (const auto& filter = object.filter()) take(filter->drawnArea(object, stage, area));
    auto* container = dynamic_cast<DisplayObjectContainer*>(&object);
    if (!container) return;
    // The list drawn, not the one a control presents; by index and held, as
    // measuring may lay a text out again.
    const std::vector<DisplayObjectPtr>& children = container->children();
    for (size_t i = 0; i < children.size(); ++i) {
        const DisplayObjectPtr child = children[i];
        Matrix toStageOfChild = child->transformationMatrix();
        toStageOfChild.concat(toStage);
        gather(*child, stage, toStageOfChild, result, found);
    }
}

void StageDamage::add(DisplayObject& object, Stage& stage) {
    if (mOverflowed) return;
    if (mObjects.size() >= MAX_OBJECTS) {
        clear(stage);
        mOverflowed = mUnmeasured = true;
        return;
    }
    mObjects.push_back({&object, object.weak_from_this()});
    object.mDamagedOn = &stage;
    measure(object, stage);
}

bool StageDamage::collect(Stage& stage) {
    // By index: measuring may lay out a text, whose new parts list themselves.
    for (size_t i = 0; i < mObjects.size(); ++i) {
        const Entry entry = mObjects[i];
        const auto alive = entry.life.lock();
        if (!alive || entry.object->mDamagedOn != &stage || entry.object->stage() != &stage) continue;
        measure(*entry.object, stage);
    }
    return !mUnmeasured;
}

void StageDamage::clear(const Stage& stage) {
    // An object listed on another stage since stays listed there.
    for (const Entry& entry : mObjects)
        if (const auto alive = entry.life.lock(); alive && entry.object->mDamagedOn == &stage)
            entry.object->mDamagedOn = nullptr;
    mObjects.clear();
    mAreas.clear();
    mUnmeasured = mOverflowed = false;
}

void StageDamage::take(const Rectangle& area) {
    // An area that overlaps one kept joins it; far apart animations stay apart
    // until there are too many, then the pair that grows least by it merges.
    for (Rectangle& kept : mAreas)
        if (kept.intersects(area) || kept.containsRect(area)) {
            kept = span(kept, area);
            return;
        }
    mAreas.push_back(area);
    if (mAreas.size() <= MAX_AREAS) return;
    size_t bestA = 0, bestB = 1;
    double bestGrowth = INFINITY;
    for (size_t a = 0; a < mAreas.size(); ++a)
        for (size_t b = a + 1; b < mAreas.size(); ++b) {
            const double growth =
                areaSize(span(mAreas[a], mAreas[b])) - areaSize(mAreas[a]) - areaSize(mAreas[b]);
            if (growth < bestGrowth) {
                bestGrowth = growth;
                bestA = a;
                bestB = b;
            }
        }
    mAreas[bestA] = span(mAreas[bestA], mAreas[bestB]);
    mAreas.erase(mAreas.begin() + static_cast<std::ptrdiff_t>(bestB));
}

} // namespace scene::display
