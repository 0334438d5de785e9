/*
 * Checks which objects SceneDriverDispose::disposeAll disposes, and how often. Textures and
 * display objects that count their own dispose calls write into one map per test, keyed by name. A
 * name that was never disposed has no entry, so comparing the whole map shows missing, repeated
 * and unexpected calls at once.
 */
#include "shell/utils/SceneDriverDispose.h"

#include "platform/lang/Error.h"
#include "scene/display/Image.h"
#include "scene/display/Sprite.h"
#include "scene/textures/Texture.h"

#include <gtest/gtest.h>

#include <map>
#include <string>

using scene::display::DisplayObject;
using scene::display::Image;
using scene::display::Sprite;
using shell::utils::SceneDriverDispose;

namespace {

// Disposal counts by name, for textures and display objects alike.
using Counts = std::map<std::string, int>;

// A texture without any graphics memory: it has a fixed size, and dispose does nothing but count.
// The map is held by reference and must outlive the texture.
class CountingTexture : public scene::textures::Texture {
  public:
    CountingTexture(Counts& counts, std::string name) : mCounts(counts), mName(std::move(name)) {}
    void dispose() override { ++mCounts[mName]; }
    double width() const override { return 10; }
    double height() const override { return 10; }
    double nativeWidth() const override { return 10; }
    double nativeHeight() const override { return 10; }

  private:
    Counts& mCounts;
    std::string mName;
};

// Adds counting to any display class with a virtual dispose; further constructor arguments go on
// to that class.
template <typename Base> class Counting : public Base {
  public:
    template <typename... A>
    Counting(Counts& counts, std::string name, A&&... args)
        : Base(std::forward<A>(args)...), mCounts(counts), mName(std::move(name)) {}
    void dispose() override {
        // Counts first and then passes the call on, so the real clean-up still runs.
        ++mCounts[mName];
        Base::dispose();
    }

  private:
    Counts& mCounts;
    std::string mName;
};

// The image and its texture count under separate names, "a" and "a.tex", which shows whether both
// were disposed.
std::shared_ptr<Image> image(Counts& counts, const std::string& name) {
    return std::make_shared<Counting<Image>>(counts, name,
                                             std::make_shared<CountingTexture>(counts, name + ".tex"));
}

} // namespace

TEST(SceneDriverDispose, ContainerDisposesEverythingBelowOnceAndStaysWhole) {
    Counts counts;
    auto outer = std::make_shared<Counting<Sprite>>(counts, "outer");
    auto inner = std::make_shared<Counting<Sprite>>(counts, "inner");
    outer->addChild(image(counts, "a"));
    outer->addChild(inner);
    inner->addChild(image(counts, "b"));
    inner->addChild(image(counts, "c"));

    SceneDriverDispose::disposeAll(outer.get());
    // "outer" is absent: the container passed in is not disposed itself, while the nested
    // container is.
    EXPECT_EQ(counts,
              (Counts{{"a", 1}, {"a.tex", 1}, {"inner", 1}, {"b", 1}, {"b.tex", 1}, {"c", 1}, {"c.tex", 1}}));
    // Disposing does not detach anything, so both containers keep their children.
    EXPECT_EQ(outer->numChildren(), 2);
    EXPECT_EQ(inner->numChildren(), 2);
}

TEST(SceneDriverDispose, LeafDisposesItsTextureAndItself) {
    Counts counts;
    auto leaf = image(counts, "a");
    SceneDriverDispose::disposeAll(leaf.get());
    // Unlike a container, a leaf passed in directly is disposed itself, along with its texture.
    EXPECT_EQ(counts, (Counts{{"a", 1}, {"a.tex", 1}}));
    EXPECT_THROW(SceneDriverDispose::disposeAll(nullptr), platform::lang::TypeError);
}
