#include "platform/net/URLVariables.h"
#include "platform/lang/Array.h"
#include "platform/lang/Error.h"

#include <gtest/gtest.h>

using platform::lang::Array;
using platform::lang::Value;
using platform::net::URLVariables;

TEST(URLVariables, EncodesFieldsInOrderAsAUtf8Form) {
    auto v = URLVariables::make();
    v->set("b", Value("x y"));
    v->set("a", Value("中&=+%/?#~"));
    v->set("list", Value(Array::make({Value(1), Value("two")})));
    v->set("n", Value(0.5));
    v->set("none", Value::null());
    v->setProperty("byName", Value(true));
    EXPECT_EQ(v->toString(),
              "b=x+y&a=%E4%B8%AD%26%3D%2B%25%2F%3F%23%7E&list=1&list=two&n=0.5&none=null&byName=true");
    EXPECT_EQ(URLVariables::encodeComponent("AZaz09*-._"), "AZaz09*-._");
}

TEST(URLVariables, DecodesWhatItEncodesAndGathersRepeatedNames) {
    auto v = URLVariables::make("x=1&&y=a+b%20c&x=2&x=3&empty=&bad=%zz%4");
    EXPECT_EQ(v->get("y").toString(), "a b c");
    ASSERT_TRUE(v->get("x").isArray());
    EXPECT_EQ(v->get("x").toString(), "1,2,3");
    EXPECT_EQ(v->get("empty").toString(), "");
    EXPECT_EQ(v->get("bad").toString(), "%zz%4");

    auto round = URLVariables::make();
    round->set("k", Value("张 三 & 100%"));
    EXPECT_EQ(URLVariables::make(round->toString())->get("k").toString(), "张 三 & 100%");
}

TEST(URLVariables, DecodeRefusesTextThatIsNotPairs) {
    for (const char* bad : {"novalue", "a=1&=2", "a=1&b"})
        EXPECT_THROW(URLVariables::make(bad), platform::lang::Error) << bad;
    EXPECT_TRUE(URLVariables::make("")->toString().empty());
}
