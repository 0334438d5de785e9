#pragma once

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <string_view>
#include <unistd.h>
#include <vector>

namespace bench {

// The command line handed to the benchmark library. The library colours its
// table whenever TERM names a colour terminal, even into a pipe or a file, where
// the codes are noise; unless asked otherwise, colour goes to a terminal only.
// Benchmarks play no sound: without an audio device the sound library would
// print its complaints between the tables, so it is given the silent driver.
class BenchArguments {
  public:
    BenchArguments(int argc, char** argv) : mArgs(argv, argv + argc) {
        ::setenv("SDL_AUDIODRIVER", "dummy", 0);
        bool chosen = false;
        mColour = ::isatty(STDOUT_FILENO);
        for (std::string_view arg : mArgs) {
            if (!arg.starts_with("--benchmark_color")) continue;
            chosen = true;
            std::string_view value = arg.substr(std::string_view("--benchmark_color").size());
            mColour = value != "=false" && value != "=no" && value != "=0";
        }
        if (!chosen && !mColour) mArgs.push_back(const_cast<char*>("--benchmark_color=false"));
        mArgc = static_cast<int>(mArgs.size());
        mArgs.push_back(nullptr);
    }

    // For benchmark::Initialize, which takes out the arguments it knows.
    int* argc() { return &mArgc; }
    char** argv() { return mArgs.data(); }
    // For a console reporter made by the benchmark itself: the library's flag
    // reaches only the reporter it makes.
    benchmark::ConsoleReporter::OutputOptions consoleOptions() const {
        return mColour ? benchmark::ConsoleReporter::OO_Defaults : benchmark::ConsoleReporter::OO_Tabular;
    }

  private:
    std::vector<char*> mArgs;
    int mArgc = 0;
    bool mColour = false;
};

} // namespace bench
