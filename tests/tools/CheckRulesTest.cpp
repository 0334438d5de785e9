// The source-tree rules run on small fixture trees: the layer table is the
// project's own, so an include along an edge the table does not have is a fault.
#include "tools/ToolRunning.h"

#include <gtest/gtest.h>

#include <fstream>
#include <regex>
#include <set>
#include <sstream>

namespace {

std::string readFile(const std::string& path) {
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

void writeFile(const std::filesystem::path& path, const std::string& text) {
    std::filesystem::create_directories(path.parent_path());
    std::ofstream(path) << text;
}

// The lab_layer(...) lines of the project's build, as they stand.
std::string layerTable() {
    const std::string build = readFile(std::string(LAB_SOURCE_DIR) + "/CMakeLists.txt");
    std::string table;
    const std::regex line(R"(^lab_layer\([^)]*\)$)", std::regex::multiline);
    for (auto it = std::sregex_iterator(build.begin(), build.end(), line); it != std::sregex_iterator(); ++it)
        table += it->str() + "\n";
    return table;
}

// Runs one rule on the tree at `root`; the files it names, one per fault line.
std::set<std::string> faultyFiles(const std::filesystem::path& root, const std::string& rule) {
    const auto result = tools::support::ChildProcess::run(
        {"timeout", "120", "env", "LAB_RULES_ROOT=" + root.string(), "python3",
         std::string(LAB_SOURCE_DIR) + "/tools/check-rules", rule},
        true);
    std::set<std::string> files;
    std::istringstream lines(tooltest::text(result.output));
    for (std::string line; std::getline(lines, line);)
        files.insert(line.substr(0, line.find(':')));
    EXPECT_EQ(result.exitCode, files.empty() ? 0 : 1);
    return files;
}

TEST(CheckRules, LayersRejectAnIncludeAlongAnEdgeTheTableDoesNotHave) {
    struct Case {
        const char* from;
        const char* to;
        bool allowed;
    } cases[] = {
        // Edges the layers' code has.
        {"scene", "platform", true},
        {"solver", "util", true},
        {"ui", "scene", true},
        {"shell", "util", true},
        {"circuit", "tween", true},
        {"circuit", "ui", true},
        {"laboratory", "popups", true},
        {"account", "popups", true},
        {"account", "model", true},
        // Edges only the class lists once made.
        {"tween", "scene", false},
        {"util", "scene", false},
        {"solver", "scene", false},
        {"ui", "util", false},
        {"ui", "tween", false},
        {"shell", "tween", false},
        {"circuit", "popups", false},
        {"circuit", "model", false},
        {"account", "laboratory", false},
        {"laboratory", "account", false},
        // The tween engine's tests drive scene objects; its code may not.
        {"tests/tween", "scene", true},
        {"tests/util", "scene", false},
    };
    tooltest::ScratchFolder tree;
    writeFile(tree.path() / "CMakeLists.txt", layerTable());
    std::set<std::string> rejected;
    int n = 0;
    for (const Case& c : cases) {
        writeFile(tree.path() / c.to / "Probe.h", "#pragma once\n");
        const std::string file = std::string(c.from) + "/Case" + std::to_string(n++) + ".cpp";
        writeFile(tree.path() / file, std::string("#include \"") + c.to + "/Probe.h\"\n");
        if (!c.allowed) rejected.insert(file);
    }
    EXPECT_EQ(faultyFiles(tree.path(), "layers"), rejected);
}

// A class table is filled by its registerClass() alone, which the registry runs
// once from a class list (a test's or benchmark's own classes: from its main or
// a registration function); every other fill hides a missing registration.
TEST(CheckRules, RegistrationRejectsATableFilledWhereItsClassIsUsed) {
    struct Case {
        const char* file;
        const char* source;
        bool allowed;
    } cases[] = {
        // A fill that guards itself with a flag, called where the class is used:
        // from a member, from a derived class's fill, from another class.
        {"gesture/data/Gesture.cpp", R"(
void Gesture::registerClass() {
    static bool registered = false;
    if (registered) return;
    registered = true;
    staticClassInfo().addProperty("type", getType);
})",
         false},
        {"gesture/data/GestureSet.cpp", R"(
Gesture& Gesture::_set(std::string_view property, const Value& value) {
    registerClass();
    return *this;
})",
         false},
        {"gesture/data/PanGesture.cpp",
         "void PanGesture::registerClass() {\n    Gesture::registerClass();\n}\n", false},
        {"scene/animation/Juggler.cpp", R"(
TweenPtr Juggler::tween(const Value& target) {
    Tween::registerClass();
    return Tween::fromPool(target);
})",
         false},
        {"scene/animation/Once.cpp",
         "void Juggler::tween() {\n    std::call_once(once, &Tween::registerClass);\n}\n", false},
        // Entering is the list's: entered where it is used, it is filled there.
        {"scene/animation/Pool.cpp",
         "void Pool::take() {\n    ClassRegistry::instance().enter<animation::Tween>();\n}\n", false},
        // A table a function makes and fills as it is first asked for.
        {"model/vo/ButtonVO.cpp", R"(
ClassInfo& makeButtonInfo() {
    static ClassInfo info("model.vo::ButtonVO", &NativeObject::staticClassInfo());
    info.addProperty("label", label);
    return info;
}
ClassInfo& ButtonVO::staticClassInfo() {
    static ClassInfo& info = makeButtonInfo();
    return info;
})",
         false},
        // A test's or benchmark's own classes, filled where they are first used.
        {"tests/tween/FakeDisplay.h", R"(
static ClassInfo& staticClassInfo() {
    static ClassInfo info("tests::FakeDisplay", &NativeObject::staticClassInfo());
    static bool filled = false;
    if (!filled) {
        filled = true;
        info.property<FakeDisplay>("x", &FakeDisplay::getX, &FakeDisplay::setX);
    }
    return info;
})",
         false},
        {"tests/account/LaterMediatorTest.cpp", R"(
static const ClassInfo& table() {
    static ClassInfo info("test::LaterMediator", &Mediator::staticClassInfo());
    static bool filled = false;
    if (!filled) {
        filled = true;
        info.addMethod("hideLoading", hide);
    }
    return info;
})",
         false},
        {"tests/shell/MacroTest.cpp", "TEST_F(MacroTest, Runs) {\n    ThreeSteps::registerClass();\n}\n",
         false},
        {"bench/tween/TweenBench.cpp", R"(
void FrameUpdate(benchmark::State& state) {
    static bool registered = (Dot::registerClass(), true);
})",
         false},
        // Caught before: a lambda's flag beside the table, and two steps in a list.
        {"ui/core/Lazy.cpp", R"(
ClassInfo& Lazy::staticClassInfo() {
    static ClassInfo info("ui.core::Lazy", nullptr);
    static bool filled = [] { return true; }();
    return info;
})",
         false},
        {"ui/UiClasses.cpp", "void registerUiClasses() {\n    core::Lazy::registerClass();\n}\n", false},

        // The one way: a fill of its own, its declaration, the list's entry.
        {"scene/animation/Tween.cpp", R"(
ClassInfo& Tween::staticClassInfo() {
    static ClassInfo info("scene.animation::Tween", &EventDispatcher::staticClassInfo());
    return info;
}
void Tween::registerClass() {
    staticClassInfo().property<Tween>("delay", &Tween::delay, &Tween::setDelay);
})",
         true},
        {"scene/animation/Tween.h", "class Tween {\n    static void registerClass();\n};\n", true},
        {"scene/SceneClasses.cpp", R"(
void registerSceneClasses() {
    auto& registry = platform::lang::ClassRegistry::instance();
    registry.enter<animation::Tween>();
})",
         true},
        // Tests and benchmarks: from main, a registration function, or entered.
        {"tests/ui/TestMain.cpp", R"(
int main(int argc, char** argv) {
    ui_test::StubHeader::registerClass();
    return RUN_ALL_TESTS();
})",
         true},
        {"tests/ui/ScreensTest.cpp", R"(
void registerScreens() {
    static bool registered = false;
    if (registered) return;
    registered = true;
    NamedScreen<0>::registerClass();
}
TEST(Screens, Slide) {
    registerScreens();
    platform::lang::ClassRegistry::instance().enter<FakeSignal>();
})",
         true},
        {"bench/tween/DotBench.cpp", R"(
int main(int argc, char** argv) {
    platform::lang::ClassRegistry::instance().enter<Dot>();
})",
         true},
    };
    tooltest::ScratchFolder tree;
    std::set<std::string> rejected;
    for (const Case& c : cases) {
        writeFile(tree.path() / c.file, c.source);
        if (!c.allowed) rejected.insert(c.file);
    }
    EXPECT_EQ(faultyFiles(tree.path(), "registration"), rejected);
}

} // namespace
