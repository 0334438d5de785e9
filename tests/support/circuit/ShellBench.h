#pragma once

#include "circuit/experimentalapparatus/BASEElectricity.h"
#include "circuit/experimentalapparatus/BenchWalker.h"
#include "circuit/experimentalapparatus/interfaces/IApparatusBench.h"
#include "platform/lang/Verify.h"
#include "scene/display/Sprite.h"

#include <memory>

namespace solvertest {

// A bench without the laboratory: a container (a plain sprite, or the
// application's bench container where its drawing matters) of shells that each
// hold one apparatus. It hands what is placed on it the bench and `solver`, as
// the laboratory's bench does, and the solver reads it topmost first.
template <typename Container = scene::display::Sprite>
class ShellBenchOf : public Container, public circuit::experimentalapparatus::interfaces::IApparatusBench {
  public:
    // Gives `apparatus` (whose shell goes into this container) the bench and
    // the solver; anything but an electrical apparatus is left as it is.
    void handOver(circuit::experimentalapparatus::EABase& apparatus) {
        auto* e = dynamic_cast<circuit::experimentalapparatus::BASEElectricity*>(&apparatus);
        if (!e) return;
        // The apparatus keep the bench weakly: it must be owned to be handed.
        auto self = std::dynamic_pointer_cast<ShellBenchOf>(this->weak_from_this().lock());
        VERIFY(self);
        e->setSolver(solver);
        e->setBench(self);
    }

    // Read through the walker the laboratory's bench and the terminals use,
    // so the tests run on the bench logic the program runs.
    int apparatusCount() const override { return walker().places(); }
    circuit::experimentalapparatus::BASEElectricity* apparatusAt(int topmostFirst) const override {
        const circuit::experimentalapparatus::BenchWalker walk = walker();
        return walk.electricalAt(walk.fromTop(topmostFirst));
    }
    bool holds(const circuit::experimentalapparatus::BASEElectricity& apparatus) const override {
        return walker().holds(apparatus);
    }

    // None: the apparatus re-solve nothing.
    circuit::experimentalapparatus::interfaces::ICircuitSolver* solver = nullptr;

  private:
    circuit::experimentalapparatus::BenchWalker walker() const {
        return circuit::experimentalapparatus::BenchWalker(*this);
    }
};

using ShellBench = ShellBenchOf<>;

} // namespace solvertest
