// Processor time of the program in a real window: the application, started
// under a virtual X server of 1280 x 800 on two cores (the software
// rasteriser with two threads), driven by mouse as a student drives it, its
// processor time read from the kernel over ten seconds (every thread, the
// rasteriser's included). At rest on an empty bench, with one empty lamp
// holder tapped out of the toolbox (its install hint loops), and with the
// household bench opened from the experiment list, its meter's disc turning
// on the alternating output.
//
// Each step is checked on the screen before it is measured (the holder came
// and its hint moves, the household bench came and its disc moves): a step
// that did not take is not measured, and its goal is not met. Everything runs
// under time bounds; the X server listens on no network port, and the
// program is started without an account server.
#include "bench/BenchScene.h"
#include "bench/HouseholdLayout.h"
#include "circuit/Elect_Update.h"
#include "laboratory/LaboratoryClasses.h"
#include "laboratory/view/BodyView.h"
#include "model/data/ExperimentData.h"
#include "model/proxy/PhysicsDataProxy.h"
#include "platform/Trace.h"
#include "platform/display3D/Stage3D.h"
#include "platform/filesystem/File.h"
#include "platform/lang/Array.h"
#include "platform/lang/Error.h"
#include "platform/lang/Function.h"
#include "platform/utils/ByteArray.h"
#include "scene/DriverTestKit.h"
#include "scene/display/Quad.h"
#include "scene/display/Stage.h"
#include "shell/AppStr.h"
#include "shell/SingletonReset.h"
#include "shell/assets/EmbeddedAsset.h"
#include "shell/events/PreLoadEvent.h"
#include "shell/manager/RManager.h"
#include "support/BoundedChild.h"
#include "support/ManualRuntime.h"
#include "support/TempFolder.h"
#include "support/gpu/GlLoopHost.h"
#include "support/gpu/HeadlessGl.h"
#include "tween/TweenEngine.h"

#include <fcntl.h>
#include <poll.h>
#include <sched.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

constexpr int WIDTH = 1280, HEIGHT = 800;
constexpr double MEASURE_SECONDS = 10;
constexpr double HOLDER_GOAL = 10;    // per cent of a core
constexpr double HOUSEHOLD_GOAL = 25; // per cent of a core
// The whole run, start-up and every step included, never takes longer.
constexpr unsigned WATCHDOG_SECONDS = 240;
// Where a 1280 x 800 window in English shows what the walk taps: the lamp
// holder's tile in the toolbox's first tab, the tool bar's open button, and
// the first experiment of the list.
constexpr int HOLDER_TILE_X = 1202, HOLDER_TILE_Y = 430;
constexpr int OPEN_BUTTON_X = 627, OPEN_BUTTON_Y = 740;
constexpr int FIRST_EXPERIMENT_X = 428, FIRST_EXPERIMENT_Y = 265;
constexpr const char* SPLASH_GONE = "[PhysicsMain] The splash is gone.";
constexpr const char* EXPERIMENT_NAME = "1797000000000";

// The children the watchdog ends if the run overstays.
volatile pid_t gServer = 0, gProgram = 0;

void onWatchdog(int) {
    if (gProgram > 0) ::kill(gProgram, SIGKILL);
    if (gServer > 0) ::kill(gServer, SIGKILL);
    const char text[] = "the run overstayed its time bound: NO\n";
    (void)!::write(STDOUT_FILENO, text, sizeof text - 1);
    ::_exit(1);
}

std::optional<std::string> onPath(const std::string& name) {
    const char* path = std::getenv("PATH");
    std::stringstream folders(path ? path : "/usr/bin:/bin");
    for (std::string folder; std::getline(folders, folder, ':');) {
        const std::string candidate = folder + "/" + name;
        if (::access(candidate.c_str(), X_OK) == 0) return candidate;
    }
    return std::nullopt;
}

void pinToTwoCores() {
    cpu_set_t cores;
    CPU_ZERO(&cores);
    CPU_SET(0, &cores);
    CPU_SET(1, &cores);
    ::sched_setaffinity(0, sizeof cores, &cores);
}

std::vector<char*> argvOf(std::vector<std::string>& args) {
    std::vector<char*> argv;
    for (auto& a : args)
        argv.push_back(a.data());
    argv.push_back(nullptr);
    return argv;
}

// Waits for `pid` at most `seconds`, then kills it; its exit status, or -1.
int reap(pid_t pid, double seconds) {
    const auto deadline = Clock::now() + std::chrono::duration<double>(seconds);
    int status = 0;
    while (Clock::now() < deadline) {
        const pid_t done = ::waitpid(pid, &status, WNOHANG);
        if (done == pid) return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        if (done < 0) return -1;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    ::kill(pid, SIGKILL);
    ::waitpid(pid, &status, 0);
    return -1;
}

// A helper tool run to its end, its standard output kept; none when it
// failed or outstayed `seconds`.
std::optional<std::string> runTool(std::vector<std::string> args, const std::string& display,
                                   double seconds = 10) {
    int out[2];
    if (::pipe(out) != 0) return std::nullopt;
    std::fflush(stdout);
    const pid_t pid = ::fork();
    if (pid < 0) return std::nullopt;
    if (pid == 0) {
        ::setenv("DISPLAY", display.c_str(), 1);
        ::dup2(out[1], STDOUT_FILENO);
        const int null = ::open("/dev/null", O_WRONLY);
        ::dup2(null, STDERR_FILENO);
        ::close(out[0]);
        auto argv = argvOf(args);
        ::execv(argv[0], argv.data());
        ::_exit(127);
    }
    ::close(out[1]);
    std::string output;
    const auto deadline = Clock::now() + std::chrono::duration<double>(seconds);
    char buffer[65536];
    for (;;) {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now());
        if (left.count() <= 0) break;
        pollfd p{out[0], POLLIN, 0};
        if (::poll(&p, 1, int(left.count())) <= 0) break;
        const ssize_t n = ::read(out[0], buffer, sizeof buffer);
        if (n <= 0) break;
        output.append(buffer, size_t(n));
    }
    ::close(out[0]);
    if (reap(pid, std::max(0.0, std::chrono::duration<double>(deadline - Clock::now()).count())) != 0)
        return std::nullopt;
    return output;
}

// Processor seconds from a /proc "stat" file: of a process, every thread
// counted, or of one thread (".../task/<id>/stat"); negative when it is gone.
double cpuSeconds(const std::string& statFile) {
    std::ifstream file(statFile);
    std::string stat((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    // The command name may hold spaces: the fields are counted after it.
    const size_t close = stat.rfind(')');
    if (close == std::string::npos) return -1;
    std::istringstream fields(stat.substr(close + 2));
    std::string field;
    double user = -1, system = -1;
    // The state is the third field; user and system time the 14th and 15th.
    for (int i = 3; i <= 15 && fields >> field; ++i) {
        if (i == 14) user = std::stod(field);
        if (i == 15) system = std::stod(field);
    }
    if (user < 0 || system < 0) return -1;
    return (user + system) / double(::sysconf(_SC_CLK_TCK));
}

// Per cent of one core over a stretch of time: the whole program, its main
// thread (the rest is mostly the rasteriser's threads), and the X server
// that shows its window; negative where one died.
struct Usage {
    double program = -1, mainThread = -1, server = -1;

    static Usage over(pid_t program, pid_t server, double seconds) {
        const std::string process = "/proc/" + std::to_string(program);
        const std::string files[] = {process + "/stat",
                                     process + "/task/" + std::to_string(program) + "/stat",
                                     "/proc/" + std::to_string(server) + "/stat"};
        double before[3], after[3];
        for (int i = 0; i < 3; ++i)
            before[i] = cpuSeconds(files[i]);
        const auto start = Clock::now();
        std::this_thread::sleep_for(std::chrono::duration<double>(seconds));
        for (int i = 0; i < 3; ++i)
            after[i] = cpuSeconds(files[i]);
        const double wall = std::chrono::duration<double>(Clock::now() - start).count();
        const auto percent = [&](int i) {
            return before[i] < 0 || after[i] < 0 ? -1 : (after[i] - before[i]) / wall * 100;
        };
        return {percent(0), percent(1), percent(2)};
    }
};

// The household bench laid out as the headless benchmarks lay it, saved as
// the one experiment of the storage folder's signed-out student. In a child:
// its GL context and singletons stay out of the runs that follow. Empty, or
// what went wrong.
std::string writeHouseholdExperiment(const std::string& storage) {
    const std::string why = storage + "/layout-error.txt";
    const int status = test::BoundedChild::run(
        [&storage, &why] {
            try {
                setenv("SDL_VIDEODRIVER", "offscreen", 1);
                platform::setTraceOutput([](std::string_view) {});
                test::HeadlessGl::ensure();
                shell::SingletonReset::resetAll();
                tween::TweenEngine::reset();
                test::ManualRuntime runtime;
                test::GlLoopHost host;
                auto stage3D = std::make_shared<platform::display3d::Stage3D>(host);
                auto driver = scene_test::driverOn(host, stage3D, WIDTH, HEIGHT);
                runtime.advanceTime(2);
                if (!bench::loadBundle(runtime, LAB_BUNDLE_DIR)) return 2;
                using shell::assets::EmbeddedAsset;
                shell::manager::RManager::getInstance().addBitmapFont(
                    "SYSTEM_FONT", platform::lang::Value(EmbeddedAsset::get("SystemFont_0_png")),
                    platform::lang::Value(EmbeddedAsset::get("SystemFont_fnt")));
                // The stage the program sets for its 1280 x 800 window.
                const int stageHeight = shell::AppStr::W * HEIGHT / WIDTH;
                shell::AppStr::H = stageHeight;
                auto& stage = *driver->stage();
                stage.setStageWidth(shell::AppStr::W);
                stage.setStageHeight(stageHeight);
                circuit::Elect_Update solver;
                auto body =
                    std::make_shared<laboratory::view::BodyView>(laboratory::view::BodyView::BenchOnly{});
                body->setSolver(&solver);
                stage.addChild(body);
                bench::HouseholdLayout layout(*body, stage, {});
                if (!layout.problem.empty()) return 3;
                for (int i = 0; i < 240; ++i) {
                    layout.swingWires();
                    stage.advanceTime(1.0 / 60);
                }
                platform::filesystem::File::setApplicationStorageDirectory(storage);
                auto record = std::make_shared<model::data::ExperimentData>();
                model::data::ExperimentData::NAME() = EXPERIMENT_NAME;
                record->setName(EXPERIMENT_NAME);
                record->setTitle("Household on AC");
                record->setContent("The meter's disc turns.");
                record->setDate("2026-12-19");
                constexpr int pictureWidth = 350, pictureHeight = 200;
                auto picture = platform::utils::ByteArray::make();
                for (int i = 0; i < pictureWidth * pictureHeight; ++i)
                    picture->writeUnsignedInt(0xFF2B3440);
                record->setBitmapDataByteArray(picture);
                record->setBitmapWidth(pictureWidth);
                record->setBitmapHeight(pictureHeight);
                const auto snapshot = body->getEquipmentShellDataArray();
                record->setEquipmentShellDataArray(snapshot);
                record->undoArray()->push(platform::lang::Value(snapshot));
                std::make_shared<model::proxy::PhysicsDataProxy>()->saveExperimentData(record, 0);
                body->equipmentRemoveChildren();
                return std::filesystem::exists(storage + "/0/" + EXPERIMENT_NAME + ".noteVO") ? 0 : 4;
            } catch (const platform::lang::Error& e) {
                test::TempFolder::write(why, e.message());
            } catch (const std::exception& e) {
                test::TempFolder::write(why, e.what());
            }
            return 5;
        },
        60);
    switch (status) {
    case 0:
        return "";
    case 2:
        return "the bundle did not load";
    case 3:
        return "the household bench could not be laid";
    case 4:
        return "the household experiment was not written";
    case 5:
        return "laying the household bench failed: " + test::TempFolder::read(why);
    case test::BoundedChild::kHung:
        return "laying the household bench took too long";
    default:
        return "laying the household bench failed (status " + std::to_string(status) + ")";
    }
}

// A virtual X server of the window's size: on the display named by
// LAB_BENCH_DISPLAY (a number), else on the first free one it finds itself.
struct Server {
    pid_t pid = 0;
    std::string display;

    bool start(const std::string& program) {
        int ready[2];
        if (::pipe(ready) != 0) return false;
        const char* wanted = std::getenv("LAB_BENCH_DISPLAY");
        std::vector<std::string> args{program};
        if (wanted && *wanted)
            args.push_back(std::string(":") + wanted);
        else
            args.insert(args.end(), {"-displayfd", std::to_string(ready[1])});
        args.insert(args.end(), {"-screen", "0", std::to_string(WIDTH) + "x" + std::to_string(HEIGHT) + "x24",
                                 "-nolisten", "tcp", "-noreset"});
        std::fflush(stdout);
        pid = ::fork();
        if (pid < 0) return false;
        if (pid == 0) {
            pinToTwoCores();
            const int null = ::open("/dev/null", O_RDWR);
            ::dup2(null, STDIN_FILENO);
            ::dup2(null, STDOUT_FILENO);
            ::dup2(null, STDERR_FILENO);
            ::close(ready[0]);
            auto argv = argvOf(args);
            ::execv(argv[0], argv.data());
            ::_exit(127);
        }
        gServer = pid;
        ::close(ready[1]);
        if (wanted && *wanted) {
            display = std::string(":") + wanted;
            const std::string socket = std::string("/tmp/.X11-unix/X") + wanted;
            for (int i = 0; i < 200 && !std::filesystem::exists(socket); ++i)
                std::this_thread::sleep_for(std::chrono::milliseconds(50));
            ::close(ready[0]);
            // The socket comes a moment before the server answers on it.
            std::this_thread::sleep_for(std::chrono::milliseconds(500));
            return std::filesystem::exists(socket);
        }
        std::string number;
        pollfd p{ready[0], POLLIN, 0};
        char c = 0;
        while (::poll(&p, 1, 10000) > 0 && ::read(ready[0], &c, 1) == 1 && c != '\n')
            number += c;
        ::close(ready[0]);
        display = ":" + number;
        return !number.empty();
    }
    ~Server() {
        if (pid <= 0) return;
        ::kill(pid, SIGTERM);
        reap(pid, 5);
        gServer = 0;
    }
};

// The application in its window, its traces read as they come.
struct Program {
    pid_t pid = 0;
    std::atomic<bool> splashGone{false};
    std::thread reader;

    bool start(const std::string& display, const std::string& storage) {
        int out[2];
        if (::pipe(out) != 0) return false;
        std::fflush(stdout);
        pid = ::fork();
        if (pid < 0) return false;
        if (pid == 0) {
            pinToTwoCores();
            ::setenv("DISPLAY", display.c_str(), 1);
            ::setenv("LP_NUM_THREADS", "2", 1);
            ::setenv("SDL_AUDIODRIVER", "dummy", 1);
            ::unsetenv("SDL_VIDEODRIVER");
            ::unsetenv("PHYSICSLAB_SERVER");
            ::dup2(out[1], STDOUT_FILENO);
            const int null = ::open("/dev/null", O_RDWR);
            ::dup2(null, STDIN_FILENO);
            ::dup2(null, STDERR_FILENO);
            ::close(out[0]);
            ::execl(LAB_APP_PATH, LAB_APP_PATH, "--lang", "en_US", "--storage", storage.c_str(), "--trace",
                    static_cast<char*>(nullptr));
            ::_exit(127);
        }
        gProgram = pid;
        ::close(out[1]);
        // Read to the end, or the program would stop on a full pipe.
        reader = std::thread([this, fd = out[0]] {
            std::string pending;
            char buffer[4096];
            for (ssize_t n; (n = ::read(fd, buffer, sizeof buffer)) > 0;) {
                pending.append(buffer, size_t(n));
                if (pending.find(SPLASH_GONE) != std::string::npos) splashGone = true;
                if (pending.size() > 4096) pending.erase(0, pending.size() - 256);
            }
            ::close(fd);
        });
        return true;
    }
    bool waitForLaboratory(double seconds) {
        const auto deadline = Clock::now() + std::chrono::duration<double>(seconds);
        while (!splashGone && Clock::now() < deadline && alive())
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        return splashGone;
    }
    bool alive() const { return ::waitpid(pid, nullptr, WNOHANG) == 0; }
    ~Program() {
        if (pid > 0) {
            ::kill(pid, SIGTERM);
            reap(pid, 5);
            gProgram = 0;
        }
        if (reader.joinable()) reader.join();
    }
};

struct Walk {
    std::string display, xdotool, import;

    void pause(double seconds) const { std::this_thread::sleep_for(std::chrono::duration<double>(seconds)); }
    // A press and a release a moment apart, as a finger taps.
    bool tap(int x, int y) const {
        const std::string sx = std::to_string(x), sy = std::to_string(y);
        bool ok = runTool({xdotool, "mousemove", sx, sy}, display).has_value();
        pause(0.2);
        ok = ok && runTool({xdotool, "mousedown", "1"}, display).has_value();
        pause(0.12);
        ok = ok && runTool({xdotool, "mouseup", "1"}, display).has_value();
        return ok;
    }
    // The screen's pixels, as the X server holds them.
    std::string picture() const {
        return runTool({import, "-window", "root", "-depth", "8", "rgb:-"}, display, 20).value_or("");
    }
    // Share of the pixels that differ between two pictures of the screen.
    static double changed(const std::string& a, const std::string& b) {
        if (a.empty() || a.size() != b.size()) return -1;
        size_t differing = 0;
        for (size_t i = 0; i + 2 < a.size(); i += 3)
            if (a[i] != b[i] || a[i + 1] != b[i + 1] || a[i + 2] != b[i + 2]) ++differing;
        return double(differing) / double(a.size() / 3);
    }
    // Whether anything on the screen moves: pictures a tenth of a second apart.
    bool moving(const std::string& first) const {
        for (int i = 0; i < 8; ++i) {
            pause(0.1);
            if (changed(first, picture()) > 0) return true;
        }
        return false;
    }
};

void goal(const char* what, double percent, double goalPercent, const std::string& notMeasured) {
    if (!notMeasured.empty()) {
        std::printf("%s: not measured (%s): NO\n", what, notMeasured.c_str());
        return;
    }
    std::printf("%s: %.1f %% of a core (goal at most %.0f %%): %s\n", what, percent, goalPercent,
                percent >= 0 && percent <= goalPercent ? "yes" : "NO");
}

} // namespace

int main() {
    const char* holderLine = "the program at rest with one empty lamp holder, in a window";
    const char* householdLine = "the program with the household bench turning, in a window";
    const auto xvfb = onPath("Xvfb"), xdotool = onPath("xdotool"), import = onPath("import");
    if (!xvfb || !xdotool || !import) {
        const std::string missing = "Xvfb, xdotool and ImageMagick's import are needed";
        goal(holderLine, -1, HOLDER_GOAL, missing);
        goal(householdLine, -1, HOUSEHOLD_GOAL, missing);
        return 1;
    }
    laboratory::registerLaboratoryClasses();
    scene_test::registerDriverTestClasses();
    ::signal(SIGALRM, onWatchdog);
    ::alarm(WATCHDOG_SECONDS);

    test::TempFolder storage;
    std::string holderProblem, householdProblem;
    Usage atRest, holder, household;
    {
        householdProblem = writeHouseholdExperiment(storage.path());
        Server server;
        if (!server.start(*xvfb)) {
            goal(holderLine, -1, HOLDER_GOAL, "the X server did not start");
            goal(householdLine, -1, HOUSEHOLD_GOAL, "the X server did not start");
            return 1;
        }
        Program program;
        const Walk walk{server.display, *xdotool, *import};
        if (!program.start(server.display, storage.path()) || !program.waitForLaboratory(60)) {
            goal(holderLine, -1, HOLDER_GOAL, "the laboratory did not come up");
            goal(householdLine, -1, HOUSEHOLD_GOAL, "the laboratory did not come up");
            return 1;
        }
        // The splash's fade and the first frames of the laboratory over.
        walk.pause(3);
        atRest = Usage::over(program.pid, server.pid, MEASURE_SECONDS);

        const std::string empty = walk.picture();
        walk.tap(HOLDER_TILE_X, HOLDER_TILE_Y);
        walk.pause(2);
        const std::string withHolder = walk.picture();
        if (Walk::changed(empty, withHolder) <= 0)
            holderProblem = "no holder came on the bench";
        else if (!walk.moving(withHolder))
            holderProblem = "the holder's install hint does not move";
        else
            holder = Usage::over(program.pid, server.pid, MEASURE_SECONDS);

        if (householdProblem.empty()) {
            walk.tap(OPEN_BUTTON_X, OPEN_BUTTON_Y);
            walk.pause(2);
            walk.tap(FIRST_EXPERIMENT_X, FIRST_EXPERIMENT_Y);
            // The bench rebuilt and solved, the list gone.
            walk.pause(4);
            const std::string opened = walk.picture();
            // The supply, the meter, three lamps, three switches and their wires
            // against one small holder: much of the bench is new.
            if (Walk::changed(withHolder, opened) < 0.02)
                householdProblem = "the household bench did not open";
            else if (!walk.moving(opened))
                householdProblem = "the meter's disc does not turn";
            else
                household = Usage::over(program.pid, server.pid, MEASURE_SECONDS);
        }
        if (!program.alive()) holderProblem = householdProblem = "the program ended on the way";
    }
    ::alarm(0);

    std::printf("processor time in a %d x %d window on two cores over %.0f s, %% of a core:\n", WIDTH, HEIGHT,
                MEASURE_SECONDS);
    std::printf("%-28s %9s %12s %9s\n", "", "program", "main thread", "X server");
    const auto row = [](const char* name, const Usage& u) {
        if (u.program >= 0)
            std::printf("%-28s %9.1f %12.1f %9.1f\n", name, u.program, u.mainThread, u.server);
    };
    row("at rest, empty bench", atRest);
    row("one empty lamp holder", holder);
    row("household bench turning", household);
    std::printf("program: every thread, the rasteriser's included; X server: showing the window\n");
    goal(holderLine, holder.program, HOLDER_GOAL, holderProblem);
    goal(householdLine, household.program, HOUSEHOLD_GOAL, householdProblem);
    return 0;
}
