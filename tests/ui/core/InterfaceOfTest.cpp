/*
 * Checks that interfaceOf gives the same answer as dynamic_cast for classes with and without an
 * interface. One mixed list of objects is asked in three rounds, so later answers are given after
 * many misses have gone before.
 */
#include "ui/core/interfaceOf.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace {

using ui::core::interfaceOf;

struct Base {
    virtual ~Base() = default;
};
struct Face {
    virtual ~Face() = default;
    int mark = 7;
};
template <int N> struct Without : Base {};
// Face is the second base, so its address inside the object normally differs from that of Base;
// reading mark through the result shows that the pointer was adjusted.
template <int N> struct With : Base, Face {};
// Reaches Face only through its parent class.
struct Deeper : With<0> {};

// Misses are remembered per class, never per object: a class with the
// interface answers through it however many classes without it came before,
// even after those filled every remembered slot.
TEST(InterfaceOfTest, AnswersAsTheCastDoesWhateverWasAskedBefore) {
    // Ten distinct classes miss. With<1> comes before them, Deeper after the first and With<2>
    // after the last.
    std::vector<std::unique_ptr<Base>> objects;
    objects.push_back(std::make_unique<With<1>>());
    objects.push_back(std::make_unique<Without<0>>());
    objects.push_back(std::make_unique<Deeper>());
    objects.push_back(std::make_unique<Without<1>>());
    objects.push_back(std::make_unique<Without<2>>());
    objects.push_back(std::make_unique<Without<3>>());
    objects.push_back(std::make_unique<Without<4>>());
    objects.push_back(std::make_unique<Without<5>>());
    objects.push_back(std::make_unique<Without<6>>());
    objects.push_back(std::make_unique<Without<7>>());
    objects.push_back(std::make_unique<Without<8>>());
    objects.push_back(std::make_unique<Without<9>>());
    objects.push_back(std::make_unique<With<2>>());
    for (int round = 0; round < 3; ++round)
        for (const auto& object : objects) {
            Face* expected = dynamic_cast<Face*>(object.get());
            EXPECT_EQ(interfaceOf<Face>(object.get()), expected) << round;
            const Base* constant = object.get();
            EXPECT_EQ(interfaceOf<const Face>(constant), expected) << round;
            if (expected) {
                EXPECT_EQ(interfaceOf<Face>(object.get())->mark, 7);
            }
        }
    // The cast gives the null pointer a static type for the template to deduce.
    EXPECT_EQ(interfaceOf<Face>(static_cast<Base*>(nullptr)), nullptr);
}

} // namespace
