/*
 * Checks the vertex store, which keeps eight numbers per vertex in one flat array: x, y, red,
 * green, blue, alpha, u, v. Many tests read or write that array directly, so vertex n starts at
 * number 8 * n and its alpha is at 8 * n + 5. Colours are held either straight or multiplied by
 * alpha, and the setters, getters and conversions must agree on which. Range tests compare copies
 * taken before and after, to show that a refused call changes nothing.
 */
#include "scene/utils/VertexData.h"

#include "scene/SceneTestObjects.h"

#include <gtest/gtest.h>

#include <functional>
#include <vector>

using platform::geom::Matrix;
using platform::geom::Point;
using platform::geom::Rectangle;
using scene::utils::VertexData;
using scene_test::errorText;

namespace {

// Returns a copy, so a list taken before a change still holds the old numbers afterwards.
std::vector<double> numbers(const VertexData& data) {
    return {data.rawData().begin(), data.rawData().end()};
}

// A quad's four corners at (0, 0), (w, 0), (0, h), (w, h).
VertexData quadData(double w, double h, bool pma = false) {
    // Vertex 0 needs no call, because new vertices start at the origin.
    VertexData data(4, pma);
    data.setPosition(1, w, 0);
    data.setPosition(2, 0, h);
    data.setPosition(3, w, h);
    return data;
}

} // namespace

TEST(VertexData, NewVerticesAreOpaqueBlackAtTheOriginAndResizingKeepsTheRest) {
    VertexData data(3);
    std::vector<double> expected(24, 0.0);
    // The alphas of the three vertices: 5, 8 + 5 and 16 + 5.
    expected[5] = expected[13] = expected[21] = 1.0;
    EXPECT_EQ(numbers(data), expected);

    VertexData grown(4);
    // Every number is different and none is a default, so a shifted or reset value would be
    // noticed.
    for (int i = 0; i < 32; ++i)
        grown.rawData()[i] = i + 0.5;
    const std::vector<double> first = numbers(grown);
    // Growing from 4 to 6 vertices keeps the first 32 numbers and adds 16 with default values.
    grown.setNumVertices(6);
    ASSERT_EQ(grown.rawData().size(), 48u);
    EXPECT_EQ(std::vector<double>(grown.rawData().begin(), grown.rawData().begin() + 32), first);
    EXPECT_EQ(std::vector<double>(grown.rawData().begin() + 32, grown.rawData().end()),
              std::vector<double>({0, 0, 0, 0, 0, 1, 0, 0, 0, 0, 0, 0, 0, 1, 0, 0}));
    // Shrinking cuts from the end: two vertices are the first 16 numbers.
    grown.setNumVertices(2);
    EXPECT_EQ(numbers(grown), std::vector<double>(first.begin(), first.begin() + 16));
}

TEST(VertexData, PremultipliedColoursFollowTheAlpha) {
    VertexData data(1, true);
    // The colour is stored times the alpha in force, 1.0 * 0.5 = 0.5 for red, and getColor divides
    // by the alpha to get 0xFF0000 back.
    data.setAlpha(0, 0.5);
    data.setColor(0, 0xFF0000);
    EXPECT_EQ(numbers(data), std::vector<double>({0, 0, 0.5, 0, 0, 0.5, 0, 0}));
    EXPECT_EQ(data.getColor(0), 0xFF0000u);

    // With premultiplied colours an alpha of 0 is raised to 0.001. Multiplying by 0 would lose the
    // colour for good, while 1.0 * 0.001 can still be divided back.
    data.setColorAndAlpha(0, 0xFFFFFF, 0.0);
    EXPECT_EQ(numbers(data), std::vector<double>({0, 0, 0.001, 0.001, 0.001, 0.001, 0, 0}));

    // Writing the raw number gets round that minimum. With nothing to divide by, getColor answers
    // 0.
    data.rawData()[5] = 0.0;
    EXPECT_EQ(data.getColor(0), 0u);
}

TEST(VertexData, StraightAlphaIsStoredUnclampedExceptWithAColour) {
    VertexData data(1);
    data.setAlpha(0, 1.5);
    EXPECT_EQ(data.getAlpha(0), 1.5);
    data.setAlpha(0, -1);
    EXPECT_EQ(data.getAlpha(0), -1);
    // Setting colour and alpha together limits alpha to 1.0, unlike setAlpha above, which stored
    // 1.5 and -1 as given.
    data.setColorAndAlpha(0, 0x336699, 1.5);
    EXPECT_EQ(data.getAlpha(0), 1.0);
    EXPECT_EQ(data.getColor(0), 0x336699u);
}

TEST(VertexData, SwitchingPremultipliedAlphaConvertsEveryVertexThatCanBeDivided) {
    VertexData data(2);
    data.setColorAndAlpha(0, 0xFFFFFF, 0.5);
    data.setColor(1, 0xFFFFFF);
    data.rawData()[13] = 0.0; // vertex 1: alpha 0
    // Conversion multiplies each colour by its own alpha: vertex 0 goes from 1.0 to 0.5, vertex 1
    // from 1.0 to 0.
    data.setPremultipliedAlpha(true);
    EXPECT_EQ(std::vector<double>(data.rawData().begin() + 2, data.rawData().begin() + 6),
              std::vector<double>({0.5, 0.5, 0.5, 0.5}));
    EXPECT_EQ(std::vector<double>(data.rawData().begin() + 10, data.rawData().begin() + 13),
              std::vector<double>({0, 0, 0}));
    data.rawData()[10] = 0.25; // a vertex of alpha 0 cannot be divided: kept
    const std::vector<double> before = numbers(data);
    data.setPremultipliedAlpha(true); // same value: nothing
    EXPECT_EQ(numbers(data), before);
    // Vertex 0 is divided back, 0.5 / 0.5 = 1.0, while vertex 1 keeps the 0.25 written above.
    data.setPremultipliedAlpha(false);
    EXPECT_EQ(data.rawData()[2], 1.0);
    EXPECT_EQ(data.rawData()[10], 0.25);

    // Without the conversion the numbers stay, and only their meaning changes.
    data.setPremultipliedAlpha(true, false); // flag only
    EXPECT_TRUE(data.premultipliedAlpha());
    EXPECT_EQ(data.rawData()[2], 1.0);
}

TEST(VertexData, ScalingAlpha) {
    VertexData data(3, true);
    data.setColorAndAlpha(0, 0x7F3F1F, 0.7);
    const std::vector<double> before = numbers(data);
    // A count of -1 means all vertices from the given index to the end.
    data.scaleAlpha(0, 1.0, -1);
    EXPECT_EQ(numbers(data), before); // bit for bit: no round trip through 8 bits

    VertexData straight(3);
    straight.scaleAlpha(0, 0.5, -1);
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(straight.getAlpha(i), 0.5);
    // Only vertices 1 and 2 remain from index 1, so they drop to 0.5 * 0.5 = 0.25 and vertex 0
    // keeps 0.5.
    straight.scaleAlpha(1, 0.5, 100); // the count is cut to the end
    EXPECT_EQ(straight.getAlpha(0), 0.5);
    EXPECT_EQ(straight.getAlpha(2), 0.25);

    // A count of 1 must leave vertex 2 alone. Vertex 1 is black, so its red number, 8 + 2, is 0 at
    // any alpha.
    data.scaleAlpha(1, 0.5, 1);
    EXPECT_EQ(data.getAlpha(1), 0.5);
    EXPECT_EQ(data.rawData()[8 + 2], 0.0);
    EXPECT_EQ(data.getAlpha(2), 1.0);
}

TEST(VertexData, Bounds) {
    VertexData empty(0);
    EXPECT_TRUE(empty.getBounds().equals(Rectangle(0, 0, 0, 0)));
    Matrix shift(1, 0, 0, 1, 10, 20);
    // Without vertices the bounds are an empty rectangle at the origin, which the matrix still
    // moves.
    EXPECT_TRUE(empty.getBounds(&shift).equals(Rectangle(10, 20, 0, 0)));

    VertexData quad = quadData(100, 50);
    EXPECT_TRUE(quad.getBounds().equals(Rectangle(0, 0, 100, 50)));
    Matrix turn;
    turn.rotate(3.141592653589793 / 2);
    // The corner (100, 50) turns to (-50, 100), so x runs from -50 to 0 and y from 0 to 100.
    const Rectangle turned = quad.getBounds(&turn);
    EXPECT_NEAR(turned.x, -50, 1e-9);
    EXPECT_NEAR(turned.width, 50, 1e-9);
    EXPECT_NEAR(turned.height, 100, 1e-9);
    // Vertices 1 and 2 are opposite corners, (100, 0) and (0, 50), and so span the whole quad.
    EXPECT_TRUE(quad.getBounds(nullptr, 1, 2).equals(Rectangle(0, 0, 100, 50)));
    Rectangle result;
    // The caller's rectangle is filled and returned itself, not a copy. A single vertex has bounds
    // of size 0.
    EXPECT_EQ(&quad.getBounds(nullptr, 3, 1, result), &result);
    EXPECT_TRUE(result.equals(Rectangle(100, 50, 0, 0)));
}

TEST(VertexData, TintedOnceAnyColourOrAlphaIsNotOne) {
    VertexData data(2);
    // Anything but opaque white counts as tinted, so fresh black vertices do too.
    EXPECT_TRUE(data.tinted()); // black
    data.setUniformColor(0xFFFFFF);
    EXPECT_FALSE(data.tinted());
    data.setAlpha(1, 0.99);
    EXPECT_TRUE(data.tinted());
    EXPECT_FALSE(VertexData(0).tinted());
}

TEST(VertexData, CloningCopyingAndAppending) {
    VertexData source = quadData(4, 2);
    for (int i = 0; i < 4; ++i)
        source.setTexCoords(i, i, -i);
    // The arguments are first vertex and count: vertices 1 and 2 are the numbers 8 up to 24.
    const VertexData middle = source.clone(1, 2);
    ASSERT_EQ(middle.numVertices(), 2);
    EXPECT_EQ(numbers(middle),
              std::vector<double>(source.rawData().begin() + 8, source.rawData().begin() + 24));
    EXPECT_EQ(numbers(source.clone()), numbers(source));

    VertexData target(8);
    source.copyTo(target, 4);
    EXPECT_EQ(std::vector<double>(target.rawData().begin() + 32, target.rawData().end()), numbers(source));
    // The vertices before the target index must keep their defaults.
    EXPECT_EQ(numbers(target.clone(0, 4)), numbers(VertexData(4)));

    Matrix m(2, 0, 0, 3, 10, 20);
    // Vertex 3 is (4, 2), so x = 2 * 4 + 10 = 18 and y = 3 * 2 + 20 = 26. Texture coordinates are
    // copied without the matrix.
    source.copyTransformedTo(target, 0, &m);
    Point p;
    target.getPosition(3, p);
    EXPECT_EQ(p.x, 18);
    EXPECT_EQ(p.y, 26);
    target.getTexCoords(3, p);
    EXPECT_EQ(p.x, 3);

    VertexData pma(4, true);
    pma.setColorAndAlpha(0, 0xFFFFFF, 0.5);
    VertexData appended = quadData(4, 2);
    // Appending copies the numbers as they are: premultiplied colours are not converted, and the
    // receiver keeps its own flag.
    appended.append(pma);
    ASSERT_EQ(appended.numVertices(), 8);
    EXPECT_EQ(std::vector<double>(appended.rawData().begin() + 32, appended.rawData().end()), numbers(pma));
    EXPECT_FALSE(appended.premultipliedAlpha());
    // Here source and target are the same array, which grows during the call; the result must be 8
    // + 8 vertices.
    appended.append(appended);
    EXPECT_EQ(appended.numVertices(), 16);
}

TEST(VertexData, TransformingAndTranslatingPositions) {
    VertexData data = quadData(10, 10);
    data.setColor(1, 0x123456);
    Matrix skew(1, 0.5, 0.25, 1, 3, 4);
    // The count of 2 covers vertices 1 and 2. Vertex 1 at (10, 0) goes to x = 10 + 3 = 13 and y =
    // 0.5 * 10 + 4 = 9.
    data.transformVertex(1, skew, 2);
    Point p;
    data.getPosition(1, p);
    EXPECT_EQ(p.x, 13);
    EXPECT_EQ(p.y, 9);
    data.getPosition(3, p);
    EXPECT_EQ(p.x, 10); // not in the range
    EXPECT_EQ(data.getColor(1), 0x123456u);
    data.translateVertex(0, -1, 2);
    data.getPosition(0, p);
    EXPECT_EQ(p.x, -1);
    EXPECT_EQ(p.y, 2);
}

TEST(VertexData, AnIndexOutsideTheDataIsARangeErrorAndWritesNothing) {
    VertexData data(4);
    VertexData small(2);
    Point p;
    Matrix m;
    const std::vector<double> before = numbers(data);
    // Three kinds of misuse: an index below 0, an index at or past the end, and a range that
    // starts inside but runs out, such as two vertices from index 3 of 4.
    const std::vector<std::function<void()>> misuses = {
        [&] { data.setPosition(4, 1, 1); },
        [&] { data.setPosition(-1, 1, 1); },
        [&] { data.getPosition(4, p); },
        [&] { data.setColor(7, 0xFF); },
        [&] { data.getColor(-3); },
        [&] { data.setAlpha(4, 0.5); },
        [&] { data.getAlpha(4); },
        [&] { data.setColorAndAlpha(4, 0, 0.5); },
        [&] { data.setTexCoords(4, 1, 1); },
        [&] { data.getTexCoords(4, p); },
        [&] { data.translateVertex(4, 1, 1); },
        [&] { data.transformVertex(3, m, 2); },
        [&] { data.transformVertex(-1, m, 1); },
        [&] { data.copyTo(small, 0); },
        [&] { data.copyTo(small, 1, 0, 2); },
        [&] { data.clone(-1, 2); },
        [&] { data.scaleAlpha(-2, 0.5, 2); },
        [&] { data.setNumVertices(-1); },
    };
    for (size_t i = 0; i < misuses.size(); ++i) {
        const std::string text = errorText(misuses[i]);
        // Only the start of the text is compared, because the index named differs from case to
        // case.
        EXPECT_EQ(text.rfind("RangeError: Error #1125: The index ", 0), 0u) << "case " << i << ": " << text;
    }
    EXPECT_EQ(numbers(data), before);
    EXPECT_EQ(numbers(small), numbers(VertexData(2)));
    // The message counts numbers, not vertices: vertex 4 starts at 4 * 8 = 32, and four vertices
    // hold 32 numbers.
    EXPECT_EQ(errorText([&] { data.getColor(4); }),
              "RangeError: Error #1125: The index 32 is out of range 32.");
}

TEST(VertexData, TextForm) {
    EXPECT_EQ(VertexData(1).toString(), "[VertexData \n"
                                        "  [Vertex 0: x=0.0, y=0.0, rgb=0, a=1.00, u=0.0000, v=0.0000]\n"
                                        "]");
    VertexData two(2);
    two.setColor(1, 0x00ABCD);
    two.setPosition(1, 1.25, -2);
    // The tie 1.25 is rounded up to 1.3, where printf would usually give 1.2. Colours are
    // hexadecimal without leading zeros, and a comma follows each vertex but the last.
    EXPECT_EQ(two.toString(), "[VertexData \n"
                              "  [Vertex 0: x=0.0, y=0.0, rgb=0, a=1.00, u=0.0000, v=0.0000],\n"
                              "  [Vertex 1: x=1.3, y=-2.0, rgb=abcd, a=1.00, u=0.0000, v=0.0000]\n"
                              "]");
}
