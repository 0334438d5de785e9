#pragma once

// A bench on a real headless GL context: a bench container that hands what it
// places a seat for the solver, a solver that records its calls seated there,
// shells that hold apparatus, and stand-in apparatus with terminals at chosen
// places.
#include "circuit/experimentalapparatus/BASEElectricity.h"
#include "circuit/experimentalapparatus/electricity/Terminal.h"
#include "circuit/experimentalapparatus/interfaces/ICircuitSolver.h"
#include "circuit/experimentalapparatus/interfaces/IEquipmentShell.h"
#include "circuit/experimentalapparatus/utils/DynamicMovieClip.h"
#include "circuit/experimentalapparatus/utils/DynamicSprite.h"
#include "platform/lang/Array.h"
#include "platform/lang/Object.h"
#include "scene/display/Stage.h"
#include "shell/AppStr.h"
#include "shell/assets/EmbeddedAsset.h"
#include "shell/manager/RManager.h"
#include "shell/manager/ResourceTestKit.h"
#include "support/circuit/ShellBench.h"
#include "support/circuit/SolverSeat.h"

#include <initializer_list>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace apparatustest {

using circuit::experimentalapparatus::BASEElectricity;
using circuit::experimentalapparatus::EABasePtr;
using circuit::experimentalapparatus::electricity::Terminal;

// The solver seam: every call, in order, with the apparatus it came from.
class RecordingSolver : public circuit::experimentalapparatus::interfaces::ICircuitSolver {
  public:
    void checkAllChanged(BASEElectricity* changed) override {
        calls.push_back(changed);
        if (onSolve) onSolve(changed);
    }
    void update_power(BASEElectricity* source, bool hasSetCoilPower) override {
        powerCalls.emplace_back(source, hasSetCoilPower);
    }
    std::vector<BASEElectricity*> calls;
    std::vector<std::pair<BASEElectricity*, bool>> powerCalls;
    std::function<void(BASEElectricity*)> onSolve;
};

using solvertest::ShellBench;
using solvertest::SolverSeat;

// A bench shell holding one apparatus.
class TestShell : public scene::display::Sprite,
                  public circuit::experimentalapparatus::interfaces::IEquipmentShell {
  public:
    explicit TestShell(EABasePtr held) : held(std::move(held)) {}
    EABasePtr component() const override { return held; }
    PropertySetData* propertySetData() override { return &panel; }
    void deassignData(const platform::lang::Value& dat) override { assigned.push_back(dat); }
    EABasePtr held;
    PropertySetData panel;
    std::vector<platform::lang::Value> assigned;
};

// An electrical apparatus with terminal sprites where the test puts them; it
// records the wire ends bound to it.
class PostApparatus : public BASEElectricity {
  public:
    explicit PostApparatus(const std::vector<platform::geom::Point>& posts = {{20, 20}, {80, 20}}) {
        for (size_t i = 0; i < posts.size(); ++i) {
            auto sprite = std::make_shared<circuit::experimentalapparatus::utils::DynamicSprite>();
            sprite->setName("bposter" + std::to_string(i));
            sprite->setX(posts[i].x);
            sprite->setY(posts[i].y);
            addChild(sprite);
            sprite->bindinger = addBinPoster(sprite, sprite->name());
            sprites.push_back(sprite);
        }
    }
    PosterMember posterMember(std::string_view name) const override {
        for (const auto& s : sprites)
            if (s->name() == name) return {true, s};
        return BASEElectricity::posterMember(name);
    }
    LayoutMember layoutMember(std::string_view name) override {
        for (const auto& s : sprites)
            if (s->name() == name) return {true, s.get(), nullptr};
        return BASEElectricity::layoutMember(name);
    }
    void bindWire(Terminal* bindPoster, circuit::experimentalapparatus::utils::DynamicMovieClip*) override {
        bound.push_back(bindPoster);
    }
    Terminal& terminal(size_t i) { return *bPsArr.at(i); }
    // Exposed for the tests of the protected base operations.
    using BASEElectricity::addBinPoster;
    using BASEElectricity::dataIndex;
    void setLayout(std::string text) {
        xyMessage = std::move(text);
        updateXY();
    }

    std::vector<std::shared_ptr<circuit::experimentalapparatus::utils::DynamicSprite>> sprites;
    std::vector<Terminal*> bound;
};

class BenchFixture : public resourcetest::ResourceFixture {
  protected:
    explicit BenchFixture(int width = 512, int height = 512)
        : ResourceFixture(width, height, resourcetest::StartUpLoad::Shared) {
        seat.solver = &solver;
        bench->solver = &seat;
        driver->stage()->addChild(bench);
        shell::AppStr::H = 1536;
        // Apparatus labels draw in the program's font.
        using shell::assets::EmbeddedAsset;
        shell::manager::RManager::getInstance().addBitmapFont(
            "SYSTEM_FONT", platform::lang::Value(EmbeddedAsset::get("SystemFont_0_png")),
            platform::lang::Value(EmbeddedAsset::get("SystemFont_fnt")));
    }
    ~BenchFixture() override {
        // Taking the bench down re-solves; a test's solve hook may reach into
        // its own body's locals, which are gone by now.
        solver.onSolve = nullptr;
        shell::AppStr::VOLUME = 1.0;
        shell::AppStr::H = 0;
        bench->removeFromParent();
    }

    // Wraps the apparatus in a shell at (x, y) on top of the bench.
    std::shared_ptr<TestShell> place(const EABasePtr& apparatus, double x = 0, double y = 0) {
        auto shell = std::make_shared<TestShell>(apparatus);
        shell->setX(x);
        shell->setY(y);
        shell->addChild(apparatus);
        apparatus->setContainer(bench);
        apparatus->setRealer(shell);
        bench->handOver(*apparatus);
        bench->addChild(shell);
        return shell;
    }

    void frames(int n) {
        for (int i = 0; i < n; ++i)
            driver->stage()->advanceTime(1.0 / 60);
    }

    RecordingSolver solver;
    SolverSeat seat;
    std::shared_ptr<ShellBench> bench = std::make_shared<ShellBench>();
};

// Lays a wire's `end` at point `at` of the stage, as the touch that lets it go
// there does (`wire` is the end's wire); whether a terminal was near enough
// to bind it.
inline bool layWireEnd(const scene::display::DisplayObject& wire,
                       circuit::experimentalapparatus::utils::DynamicMovieClip& end,
                       const platform::geom::Point& at) {
    const auto local = wire.globalToLocal(at);
    end.setX(local.x);
    end.setY(local.y);
    end.isNearToBinding = end.bindinger.lock()->nearToBinding();
    return *end.isNearToBinding;
}

// The same on the middle of terminal `post` of `target` (the wire on the stage).
inline bool layWireEnd(const scene::display::DisplayObject& wire,
                       circuit::experimentalapparatus::utils::DynamicMovieClip& end,
                       const BASEElectricity& target, std::string_view post) {
    const auto b = target.posterMember(post).sprite->getBounds(wire.stage());
    return layWireEnd(wire, end, platform::geom::Point(b.x + b.width / 2, b.y + b.height / 2));
}

// An energy meter's saved record: `laps` turns counted, its counter showing
// `digits`.
inline platform::lang::Value energyCounterRecord(double laps, std::initializer_list<const char*> digits) {
    auto record = platform::lang::Object::make();
    record->set("lap_n", platform::lang::Value(laps));
    auto texts = platform::lang::Array::make();
    for (const char* d : digits)
        texts->push(platform::lang::Value(d));
    record->set("labelTextArray", platform::lang::Value(texts));
    return platform::lang::Value(record);
}

} // namespace apparatustest
