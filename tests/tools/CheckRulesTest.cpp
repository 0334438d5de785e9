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

} // namespace
