#pragma once

#include "circuit/experimentalapparatus/interfaces/ICircuitSolver.h"

namespace solvertest {

// The solver a test kit hands the apparatus it places: it passes every call on
// to the solver the test seats in it, and drops it while none is seated, so a
// test may change solvers after its apparatus are placed.
class SolverSeat : public circuit::experimentalapparatus::interfaces::ICircuitSolver {
  public:
    void checkAllChanged(circuit::experimentalapparatus::BASEElectricity* changed) override {
        if (solver) solver->checkAllChanged(changed);
    }
    void update_power(circuit::experimentalapparatus::BASEElectricity* source,
                      bool hasSetCoilPower) override {
        if (solver) solver->update_power(source, hasSetCoilPower);
    }
    void hold() override {
        if (solver) solver->hold();
    }
    void release() override {
        if (solver) solver->release();
    }
    bool solving() const override { return solver && solver->solving(); }

    circuit::experimentalapparatus::interfaces::ICircuitSolver* solver = nullptr;
};

} // namespace solvertest
