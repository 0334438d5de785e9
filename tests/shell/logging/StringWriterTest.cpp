/*
 * Checks the two ways the writer keeps what it is given: as one growing string, with errors apart
 * or mixed in, and as an array of chunks whose length is bounded by `wrapLength` only between
 * entries, never inside one.
 */
#include "shell/logging/StringWriter.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using shell::logging::StringWriter;

TEST(StringWriter, StringModeRunsEntriesTogetherAndKeepsErrorsApart) {
    StringWriter writer;
    const platform::lang::Value x[] = {"x"}, y[] = {"y", 2}, e[] = {"e"};
    writer.print(x);
    writer.print(y);
    // An empty list adds nothing, not even a separator.
    writer.print({});
    writer.errorPrint(e);
    writer.errorPrint(e);
    EXPECT_EQ(writer.output, "xy,2");
    EXPECT_EQ(writer.errorOutput, "e\re\r");

    StringWriter mixed("String", false);
    // With false as second argument errors join the normal output, and lose the "\r" that ends
    // them in `errorOutput`.
    mixed.errorPrint(e);
    mixed.errorPrint({});
    mixed.print(x);
    EXPECT_EQ(mixed.output, "ex");
    EXPECT_EQ(mixed.errorOutput, "");
}

TEST(StringWriter, ArrayModeStartsAChunkOnceTheCurrentOneIsFull) {
    StringWriter writer("Array");
    writer.wrapLength = 4;
    const platform::lang::Value abc[] = {"abc"}, de[] = {"de"}, f[] = {"f"}, g[] = {"g"}, h[] = {"h"};
    writer.print(abc); // three characters: one short of full
    writer.print(de);  // still taken whole
    writer.print(f);   // the chunk is full: a new one
    EXPECT_EQ(writer.outArray, (std::vector<std::string>{"abcde", "f"}));
    writer.print(g);
    // "f" fills one of four places, so "g" still joins it.
    EXPECT_EQ(writer.outArray.back(), "fg");

    writer.clear();
    EXPECT_TRUE(writer.outArray.empty());
    writer.print(h);
    EXPECT_EQ(writer.outArray, (std::vector<std::string>{"h"}))
        << "after clear the next entry goes to chunk 0";
    EXPECT_EQ(writer.output, "");
}
