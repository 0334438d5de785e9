#pragma once

// Stand-in apparatus need the scene driver their base loads its pictures into.
#include "circuit/Elect_Update.h"
#include "shell/manager/ResourceTestKit.h"
#include "support/circuit/SolverStandIns.h"

namespace solvertest {

class SolverFixture : public resourcetest::ResourceFixture {
  protected:
    Bench b;
    circuit::Elect_Update s;
};

template <typename Param>
class SolverParamFixture : public SolverFixture, public ::testing::WithParamInterface<Param> {};

} // namespace solvertest
