#pragma once

#include <string>

namespace util {

// Writes a double the way the scripting runtime prints numbers: the shortest
// decimal text that reads back as the same double, plain from 1e-6 up to below
// 1e21 and in exponent notation otherwise ("0.5", "1e-7", "1e+21", "NaN").
// FIXME: fold into platform::lang's number conversion once that has landed.
class NumberText {
public:
    static std::string format(double value);
    static void appendTo(std::string& out, double value);
};

}
