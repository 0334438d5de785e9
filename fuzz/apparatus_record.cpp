// Any bytes as the saved record of an apparatus (a damaged or foreign
// experiment file): every electrical kind the class table knows is made, put
// in a shell on a bench and restored as the bench restores it (the option
// list, the record, a re-solve), then saved and restored once more into a
// fresh one. Nothing may crash, nothing may throw out of a restore, and no
// number the solver reads (resistances, source voltages, the kinds' fields)
// may be NaN or infinite when the solver is asked to recompute.
//
// Run with LAB_FUZZ_WRITE_SEEDS=<folder> it first writes the saved records of
// fresh apparatus there, one file per kind and one bench of them all: the
// seeds in fuzz/seeds/apparatus_record.
#include "circuit/CircuitClasses.h"
#include "circuit/experimentalapparatus/BASEElectricity.h"
#include "circuit/experimentalapparatus/interfaces/ICircuitSolver.h"
#include "circuit/experimentalapparatus/interfaces/IEquipmentShell.h"
#include "platform/Runtime.h"
#include "platform/Trace.h"
#include "platform/display/Stage.h"
#include "platform/display3D/Context3D.h"
#include "platform/display3D/GlBackend.h"
#include "platform/display3D/ManualStage3DHost.h"
#include "platform/display3D/Stage3D.h"
#include "platform/filesystem/File.h"
#include "platform/geom/Rectangle.h"
#include "platform/lang/Array.h"
#include "platform/lang/ClassInfo.h"
#include "platform/lang/ClassRegistry.h"
#include "platform/lang/Error.h"
#include "platform/lang/Object.h"
#include "platform/utils/ByteArray.h"
#include "scene/core/SceneDriver.h"
#include "scene/display/Sprite.h"
#include "scene/display/Stage.h"
#include "shell/assets/EmbeddedAsset.h"
#include "shell/manager/RManager.h"

#include <SDL.h>

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

namespace {

using circuit::experimentalapparatus::BASEElectricity;
using circuit::experimentalapparatus::EABasePtr;
using platform::lang::Value;
using Field = BASEElectricity::Field;

constexpr std::string_view kPrefix = "experimentalApparatus.Electricity::";
// A saved bench holds one record per shell; a few are enough to reach every path.
constexpr uint32_t kMaxRecords = 4;

[[noreturn]] void fail(const BASEElectricity& e, const std::string& what) {
    std::fprintf(stderr, "apparatus_record: %s: %s\n", e.classType().c_str(), what.c_str());
    std::fflush(stderr);
    __builtin_trap();
}

// Every number the solver takes from an apparatus must be a real number.
void checkSolverInputs(const BASEElectricity& e, int depth = 0) {
    if (!std::isfinite(e.Resistance)) fail(e, "Resistance " + std::to_string(e.Resistance));
    if (!std::isfinite(e.Power)) fail(e, "Power " + std::to_string(e.Power));
    // The capacitor's target and the gates' branch resistances are written by
    // the solver itself before it reads them (NaN until then): no inputs.
    for (Field field : {Field::isElecTwo, Field::resMin, Field::resMax, Field::mode, Field::type, Field::myR,
                        Field::power_mode})
        if (e.declaresField(field) && !std::isfinite(e.field(field)))
            fail(e,
                 "field " + std::to_string(static_cast<int>(field)) + " " + std::to_string(e.field(field)));
    if (const auto* links = e.link_resistanceArr())
        for (double r : *links)
            if (!std::isfinite(r)) fail(e, "link resistance " + std::to_string(r));
    if (depth < 2 && e.isZuHe())
        for (const BASEElectricity* part : e.zuheCompArr())
            if (part) checkSolverInputs(*part, depth + 1);
}

class CheckingSolver : public circuit::experimentalapparatus::interfaces::ICircuitSolver {
  public:
    void checkAllChanged(BASEElectricity* changed) override {
        if (changed) checkSolverInputs(*changed);
    }
    void update_power(BASEElectricity* source, bool) override {
        if (source) checkSolverInputs(*source);
    }
};

class Shell : public scene::display::Sprite,
              public circuit::experimentalapparatus::interfaces::IEquipmentShell {
  public:
    explicit Shell(EABasePtr held) : held(std::move(held)) {}
    EABasePtr component() const override { return held; }
    PropertySetData* propertySetData() override { return &panel; }
    void deassignData(const Value&) override {}
    EABasePtr held;
    PropertySetData panel;
};

class LoopHost : public platform::display3d::ManualStage3DHost {
  public:
    LoopHost()
        : ManualStage3DHost([](std::string_view profile, platform::display3d::Stage3DHost& host) {
              return std::make_shared<platform::display3d::Context3D>(
                  std::make_shared<platform::display3d::GlBackend>(), std::string(profile), &host);
          }) {}
    void post(std::function<void()> task) override {
        platform::Runtime::current().setTimeout(std::move(task), 0);
    }
};

// The driver's root: an empty sprite, given its factory with the layers' classes.
platform::lang::ClassInfo& emptyRootClass() {
    static platform::lang::ClassInfo info("fuzz::EmptyRoot", &scene::display::Sprite::staticClassInfo());
    return info;
}

platform::Runtime::Options manualClock() {
    platform::Runtime::Options o;
    o.manualClock = true;
    return o;
}

void makeGlContext() {
    if (!SDL_getenv("SDL_VIDEODRIVER")) SDL_setenv("SDL_VIDEODRIVER", "offscreen", 1);
    if (!SDL_getenv("SDL_AUDIODRIVER")) SDL_setenv("SDL_AUDIODRIVER", "dummy", 1);
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        std::fprintf(stderr, "SDL video: %s\n", SDL_GetError());
        std::abort();
    }
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
    SDL_Window* window = SDL_CreateWindow("fuzz", 0, 0, 128, 128, SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN);
    SDL_GLContext context = window ? SDL_GL_CreateContext(window) : nullptr;
    if (!context) {
        std::fprintf(stderr, "OpenGL ES 3.0 context: %s\n", SDL_GetError());
        std::abort();
    }
    SDL_GL_MakeCurrent(window, context);
}

// What the apparatus need around them, made once: a GL context under a current
// scene driver on a manual clock, the bundle's assets, and a bench on the stage
// that hands what it places the checking solver (which reads no bench).
struct Bench {
    Bench() {
        circuit::registerCircuitClasses();
        emptyRootClass().setFactory([] { return std::make_shared<scene::display::Sprite>(); });
        // The kinds trace as they save; a fuzz run would drown in it.
        platform::setTraceOutput([](std::string_view) {});
        makeGlContext();
        stage3D = std::make_shared<platform::display3d::Stage3D>(host);
        driver = std::make_shared<scene::core::SceneDriver>(
            &emptyRootClass(), nativeStage(), std::make_shared<platform::geom::Rectangle>(0, 0, 512, 512),
            stage3D, "auto", Value("baseline"));
        runtime.advanceTime(2);
        platform::filesystem::File::setApplicationDirectory(LAB_BUNDLE_DIR);
        using shell::assets::EmbeddedAsset;
        shell::manager::RManager::getInstance().addBitmapFont("SYSTEM_FONT",
                                                              Value(EmbeddedAsset::get("SystemFont_0_png")),
                                                              Value(EmbeddedAsset::get("SystemFont_fnt")));
        driver->stage()->addChild(bench);
        // Every electrical kind the class table holds, so kinds added later are covered too.
        for (const platform::lang::ClassInfo* info : platform::lang::ClassRegistry::instance().classes())
            if (info->name().starts_with(kPrefix) && info->factory() &&
                info->isSubclassOf(BASEElectricity::staticClassInfo()))
                kinds.push_back(info->name());
    }

    static std::shared_ptr<platform::display::Stage> nativeStage() {
        auto stage = std::make_shared<platform::display::Stage>();
        stage->setSize(512, 512, 1.0);
        return stage;
    }

    std::shared_ptr<BASEElectricity> make(const std::string& kind) {
        auto made =
            std::dynamic_pointer_cast<BASEElectricity>(circuit::experimentalapparatus::EABase::create(kind));
        if (!made) {
            std::fprintf(stderr, "apparatus_record: %s cannot be made\n", kind.c_str());
            __builtin_trap();
        }
        return made;
    }

    std::shared_ptr<Shell> place(const std::shared_ptr<BASEElectricity>& apparatus) {
        auto shell = std::make_shared<Shell>(apparatus);
        shell->addChild(apparatus);
        apparatus->setContainer(bench);
        apparatus->setRealer(shell);
        apparatus->setSolver(&solver);
        bench->addChild(shell);
        return shell;
    }

    // As the bench rebuilds a shell from a saved item: the option list when
    // the item has one, the record, then a re-solve.
    void restore(BASEElectricity& apparatus, const Value& item) {
        try {
            if (item.isObject() && item.has("numerical")) apparatus.restoreNumerical(item.get("numerical"));
            apparatus.setData(item);
            apparatus.update_res();
        } catch (const std::exception& e) {
            fail(apparatus, std::string("the restore threw: ") + e.what());
        }
        checkSolverInputs(apparatus);
    }

    // The bench's saved item: the record and the option list.
    static Value item(BASEElectricity& apparatus) {
        auto record = apparatus.getData();
        record->set("x", Value(0));
        record->set("y", Value(0));
        record->set("numerical", apparatus.numericalSnapshot());
        return Value(record);
    }

    // Frames and timers run, so that restored state is drawn and steps once.
    void settle() {
        for (int i = 0; i < 3; ++i) {
            runtime.advanceTime(1000.0 / 60);
            driver->stage()->advanceTime(1.0 / 60);
        }
    }

    // What a solve over the restored apparatus hands back to it, with
    // ordinary numbers: the restored state is then used, not only held.
    void solved(BASEElectricity& apparatus) {
        using Member = BASEElectricity::Member;
        try {
            if (apparatus.declares(Member::setWorkPower)) apparatus.setWorkPower(1.5);
            if (apparatus.declares(Member::setWorkElec)) apparatus.setWorkElec(0.2);
            if (apparatus.declares(Member::setWorkEnergy)) apparatus.setWorkEnergy(1e-6);
        } catch (const std::exception& e) {
            fail(apparatus, std::string("a solve's result threw: ") + e.what());
        }
        settle();
    }

    void roundTrip(const std::string& kind, const Value& record) {
        auto first = make(kind);
        auto firstShell = place(first);
        restore(*first, record);
        settle();
        const Value saved = item(*first);
        auto second = make(kind);
        auto secondShell = place(second);
        restore(*second, saved);
        settle();
        solved(*first);
        solved(*second);
        checkSolverInputs(*first);
        checkSolverInputs(*second);
        (void)second->getData();
        bench->removeChildren();
    }

    void writeSeeds(const std::string& folder) {
        auto all = platform::lang::Array::make();
        for (const std::string& kind : kinds) {
            auto apparatus = make(kind);
            auto shell = place(apparatus);
            const Value saved = item(*apparatus);
            all->push(saved);
            write(folder + "/" + kind.substr(kPrefix.size()) + ".amf", saved);
            bench->removeChildren();
        }
        write(folder + "/bench.amf", Value(all));
    }

    static void write(const std::string& path, const Value& value) {
        platform::utils::ByteArray bytes;
        bytes.writeObject(value);
        std::ofstream out(path, std::ios::binary);
        out.write(reinterpret_cast<const char*>(bytes.data().data()),
                  static_cast<std::streamsize>(bytes.data().size()));
    }

    platform::Runtime runtime{manualClock()};
    LoopHost host;
    std::shared_ptr<platform::display3d::Stage3D> stage3D;
    std::shared_ptr<scene::core::SceneDriver> driver;
    CheckingSolver solver;
    std::shared_ptr<scene::display::Sprite> bench = std::make_shared<scene::display::Sprite>();
    std::vector<std::string> kinds;
};

// Made on first use and never destroyed: the process ends with the fuzzer.
Bench& theBench() {
    static Bench* bench = new Bench();
    return *bench;
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    Bench& bench = theBench();
    if (const char* folder = std::getenv("LAB_FUZZ_WRITE_SEEDS")) bench.writeSeeds(folder);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    Bench& bench = theBench();
    platform::utils::ByteArray bytes(std::vector<uint8_t>(data, data + size));
    Value value;
    try {
        value = bytes.readObject();
    } catch (const platform::lang::Error&) {
        return 0;
    }
    std::vector<Value> records{value};
    if (value.isArray())
        for (uint32_t i = 0; i < value.asArray()->length() && i < kMaxRecords; ++i)
            records.push_back(value.asArray()->get(i));
    for (const std::string& kind : bench.kinds)
        for (const Value& record : records)
            bench.roundTrip(kind, record);
    return 0;
}
