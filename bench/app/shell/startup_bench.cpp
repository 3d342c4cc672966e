// The program's start-up as a user sees it, beside AbiWord's, a small GTK word processor: from the
// moment the executable is started until its main window shows on the screen (mapped) and until
// the window's pixels are drawn and stay put (painted). Both run on an X server of the benchmark's
// own (Xvfb, 1280 x 1024 x 24, no TCP), which is read through Xlib, one after the other in the same
// rounds; each start gets a fresh base folder, HOME, XDG_CONFIG_HOME, XDG_RUNTIME_DIR and TMPDIR, so
// that every start is a first start. One round warms the caches up, five are counted. At the
// painted moment the benchmark reads the process's CPU time and resident memory. Beside the
// windows, the start that only prints the version ("scrivlo /version", "abiword --version") is
// timed to its end.
//
// Every figure is a benchmark of one iteration whose time is the figure (the median or the maximum
// of the counted starts), so that the table of peers sets ours beside AbiWord's. Without Xvfb
// nothing is measured; without AbiWord ours are still printed.

#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <strings.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "bench/support/peer_table.h"

// Xlib last: its macros (None, Status, Bool) would rename what follows.
#include <X11/Xlib.h>
#include <X11/Xutil.h>

extern char** environ;

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

constexpr const char* kScreen = "1280x1024x24";
constexpr auto kPollInterval = std::chrono::milliseconds(10);
/// How long the window's pixels must stay the same to count as painted.
constexpr auto kSettled = std::chrono::milliseconds(100);
/// A start that takes longer than this failed.
constexpr auto kGiveUp = std::chrono::seconds(60);
constexpr int kCountedRuns = 5;
/// The CPU time to the first paint that ours should stay within, in milliseconds.
constexpr double kCpuGoalMs = 200;

/// A program whose start is measured, and how its main window is told from other windows.
struct Program {
    const char* pszName;
    std::vector<std::string> start;
    std::vector<std::string> version;
    /// The main window's title; when empty, its class (WM_CLASS) is compared without regard to case.
    const char* pszTitle;
    const char* pszClass;
};

const Program& Scrivlo()
{
    static const Program program { "scrivlo", { SCRIVLO_EXECUTABLE }, { SCRIVLO_EXECUTABLE, "/version" },
                                   "Textverarbeitung", "" };
    return program;
}

const Program& AbiWord()
{
    static const Program program { "abiword", { "abiword" }, { "abiword", "--version" }, "", "abiword" };
    return program;
}

double Milliseconds(Clock::duration duration)
{
    return std::chrono::duration<double, std::milli>(duration).count();
}

/// Whether a program of that name is on the PATH.
bool OnPath(const char* pszProgram)
{
    const char* pszPath = std::getenv("PATH");
    std::string path = pszPath != nullptr ? pszPath : "";
    size_t start = 0;
    while (start <= path.size()) {
        const size_t end = std::min(path.find(':', start), path.size());
        const fs::path candidate = fs::path(path.substr(start, end - start)) / pszProgram;
        if (access(candidate.c_str(), X_OK) == 0)
            return true;
        start = end + 1;
    }
    return false;
}

/// Starts a program with arguments and environment, in a folder; the process id, or -1.
pid_t Spawn(const std::vector<std::string>& args, const std::vector<std::string>& env, const std::string& strFolder,
            int nKeepFd = -1)
{
    std::vector<char*> argv;
    for (const std::string& arg : args)
        argv.push_back(const_cast<char*>(arg.c_str()));
    argv.push_back(nullptr);
    std::vector<char*> envp;
    for (const std::string& value : env)
        envp.push_back(const_cast<char*>(value.c_str()));
    envp.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    if (!strFolder.empty())
        posix_spawn_file_actions_addchdir_np(&actions, strFolder.c_str());
    const int nNull = open("/dev/null", O_WRONLY | O_CLOEXEC);
    posix_spawn_file_actions_adddup2(&actions, nNull, STDOUT_FILENO);
    posix_spawn_file_actions_adddup2(&actions, nNull, STDERR_FILENO);
    if (nKeepFd >= 0)
        posix_spawn_file_actions_adddup2(&actions, nKeepFd, nKeepFd);
    pid_t pid = -1;
    if (posix_spawnp(&pid, argv[0], &actions, nullptr, argv.data(), envp.data()) != 0)
        pid = -1;
    posix_spawn_file_actions_destroy(&actions);
    close(nNull);
    return pid;
}

void Stop(pid_t pid)
{
    if (pid <= 0)
        return;
    kill(pid, SIGKILL);
    waitpid(pid, nullptr, 0);
}

/// The benchmark's own X server, for the whole process.
class PrivateXServer {
public:
    PrivateXServer()
    {
        int fds[2];
        if (pipe(fds) != 0)
            return;
        m_pid = Spawn({"Xvfb", "-displayfd", std::to_string(fds[1]), "-screen", "0", kScreen, "-nolisten", "tcp"},
                      {}, "", fds[1]);
        close(fds[1]);
        std::string number;
        char c = 0;
        while (m_pid > 0 && read(fds[0], &c, 1) == 1 && c != '\n')
            number += c;
        close(fds[0]);
        if (number.empty())
            return;
        m_strDisplay = ":" + number;
        m_pDisplay = XOpenDisplay(m_strDisplay.c_str());
    }
    ~PrivateXServer()
    {
        if (m_pDisplay != nullptr)
            XCloseDisplay(m_pDisplay);
        Stop(m_pid);
    }

    Display* display() const { return m_pDisplay; }
    const std::string& name() const { return m_strDisplay; }

private:
    pid_t m_pid = -1;
    std::string m_strDisplay;
    Display* m_pDisplay = nullptr;
};

/// Whether a top-level window is the program's main window, by its title or its class.
bool IsMainWindow(Display* pDisplay, Window window, const Program& program)
{
    bool matches = false;
    if (program.pszTitle[0] != '\0') {
        char* pszName = nullptr;
        if (XFetchName(pDisplay, window, &pszName) != 0 && pszName != nullptr) {
            matches = std::strcmp(pszName, program.pszTitle) == 0;
            XFree(pszName);
        }
        return matches;
    }
    XClassHint hint { nullptr, nullptr };
    if (XGetClassHint(pDisplay, window, &hint) != 0) {
        matches = hint.res_class != nullptr && strcasecmp(hint.res_class, program.pszClass) == 0;
        XFree(hint.res_name);
        XFree(hint.res_class);
    }
    return matches;
}

/// The viewable top-level window of the program, or 0.
Window FindMainWindow(Display* pDisplay, const Program& program)
{
    Window root = 0;
    Window parent = 0;
    Window* pChildren = nullptr;
    unsigned int nChildren = 0;
    if (XQueryTree(pDisplay, DefaultRootWindow(pDisplay), &root, &parent, &pChildren, &nChildren) == 0)
        return 0;
    Window found = 0;
    for (unsigned int i = 0; i < nChildren && found == 0; ++i) {
        XWindowAttributes attributes;
        if (XGetWindowAttributes(pDisplay, pChildren[i], &attributes) == 0 || attributes.map_state != IsViewable)
            continue;
        if (IsMainWindow(pDisplay, pChildren[i], program))
            found = pChildren[i];
    }
    if (pChildren != nullptr)
        XFree(pChildren);
    return found;
}

/// The window's pixels, or nothing when it cannot be read (it is gone or not yet mapped).
std::optional<std::vector<char>> Capture(Display* pDisplay, Window window)
{
    XWindowAttributes attributes;
    if (XGetWindowAttributes(pDisplay, window, &attributes) == 0 || attributes.map_state != IsViewable)
        return std::nullopt;
    XImage* pImage = XGetImage(pDisplay, window, 0, 0, unsigned(attributes.width), unsigned(attributes.height),
                               AllPlanes, ZPixmap);
    if (pImage == nullptr)
        return std::nullopt;
    std::vector<char> pixels(pImage->data, pImage->data + size_t(pImage->bytes_per_line) * size_t(pImage->height));
    XDestroyImage(pImage);
    return pixels;
}

/// Whether every pixel is the same: nothing drawn yet.
bool Blank(const std::vector<char>& pixels)
{
    constexpr size_t kPixel = 4;
    for (size_t i = kPixel; i + kPixel <= pixels.size(); i += kPixel) {
        if (std::memcmp(&pixels[i], &pixels[0], kPixel) != 0)
            return false;
    }
    return true;
}

/// What the process has used so far: CPU time (user and system) and resident memory.
struct ProcessUse {
    double cpuMs = 0;
    double residentMb = 0;
};

ProcessUse ReadProcessUse(pid_t pid)
{
    ProcessUse use;
    std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
    std::string line;
    if (std::getline(stat, line)) {
        // The fields after the command name, which is in parentheses and may hold spaces: state is
        // the 3rd field, utime the 14th and stime the 15th.
        const size_t close = line.rfind(')');
        if (close != std::string::npos) {
            std::vector<std::string> fields;
            size_t at = close + 2;
            while (at < line.size() && fields.size() < 13) {
                const size_t end = std::min(line.find(' ', at), line.size());
                fields.push_back(line.substr(at, end - at));
                at = end + 1;
            }
            if (fields.size() == 13) {
                const double ticks = std::strtod(fields[11].c_str(), nullptr) + std::strtod(fields[12].c_str(), nullptr);
                use.cpuMs = ticks * 1000.0 / double(sysconf(_SC_CLK_TCK));
            }
        }
    }
    std::ifstream status("/proc/" + std::to_string(pid) + "/status");
    while (std::getline(status, line)) {
        if (line.rfind("VmRSS:", 0) == 0) {
            use.residentMb = std::strtod(line.c_str() + 6, nullptr) / 1024.0;
            break;
        }
    }
    return use;
}

/// Fresh folders for one start, removed with the object, and the environment that names them.
class FreshFolders {
public:
    explicit FreshFolders(const std::string& strDisplay)
    {
        char szTemplate[] = "/tmp/scrivlo-startup-bench-XXXXXX";
        if (mkdtemp(szTemplate) == nullptr)
            return;
        m_work = szTemplate;
        for (const char* pszFolder : {"base", "home", "config", "runtime", "tmp"})
            fs::create_directory(m_work / pszFolder);
        fs::permissions(m_work / "runtime", fs::perms::owner_all);
        m_env = {
            "DISPLAY=" + strDisplay,
            "HOME=" + (m_work / "home").string(),
            "XDG_CONFIG_HOME=" + (m_work / "config").string(),
            "XDG_RUNTIME_DIR=" + (m_work / "runtime").string(),
            "TMPDIR=" + (m_work / "tmp").string(),
            "LANG=de_DE.UTF-8",
            "NO_AT_BRIDGE=1",
        };
        if (const char* pszPath = std::getenv("PATH"))
            m_env.push_back(std::string("PATH=") + pszPath);
        // Both programs draw with the benchmarks' fonts, as the other figures are measured.
        if (const char* pszFonts = std::getenv("FONTCONFIG_FILE"))
            m_env.push_back(std::string("FONTCONFIG_FILE=") + pszFonts);
    }
    ~FreshFolders()
    {
        std::error_code ignored;
        if (!m_work.empty())
            fs::remove_all(m_work, ignored);
    }
    FreshFolders(const FreshFolders&) = delete;
    FreshFolders& operator=(const FreshFolders&) = delete;

    bool made() const { return !m_work.empty(); }
    std::string base() const { return (m_work / "base").string(); }
    const std::vector<std::string>& env() const { return m_env; }

private:
    fs::path m_work;
    std::vector<std::string> m_env;
};

/// One start as measured: times from the start in milliseconds, and what the process had used at
/// the painted moment.
struct StartupFigures {
    double mapped = 0;
    double painted = 0;
    ProcessUse use;
};

/// One first start in fresh folders; nothing when the window did not show in time.
std::optional<StartupFigures> MeasureStart(Display* pDisplay, const std::string& strDisplay, const Program& program)
{
    const FreshFolders folders(strDisplay);
    if (!folders.made())
        return std::nullopt;
    std::optional<StartupFigures> figures;
    const Clock::time_point start = Clock::now();
    const pid_t pid = Spawn(program.start, folders.env(), folders.base());
    Window window = 0;
    std::optional<std::vector<char>> last;
    Clock::time_point changed;
    StartupFigures measured;
    while (pid > 0 && Clock::now() - start < kGiveUp) {
        std::this_thread::sleep_for(kPollInterval);
        const Clock::time_point now = Clock::now();
        if (window == 0) {
            window = FindMainWindow(pDisplay, program);
            if (window == 0)
                continue;
            measured.mapped = Milliseconds(now - start);
        }
        std::optional<std::vector<char>> pixels = Capture(pDisplay, window);
        if (!pixels) {
            window = 0;
            last.reset();
            continue;
        }
        if (!last || *pixels != *last) {
            last = std::move(pixels);
            changed = now;
            // The process as it was when its pixels last changed: at the painted moment.
            measured.use = ReadProcessUse(pid);
            continue;
        }
        if (!Blank(*last) && now - changed >= kSettled) {
            measured.painted = Milliseconds(changed - start);
            figures = measured;
            break;
        }
    }
    Stop(pid);
    return figures;
}

/// The time from the start to the end of a start that prints the version; nothing on failure.
std::optional<double> MeasureVersion(const std::string& strDisplay, const Program& program)
{
    const FreshFolders folders(strDisplay);
    if (!folders.made())
        return std::nullopt;
    const Clock::time_point start = Clock::now();
    const pid_t pid = Spawn(program.version, folders.env(), folders.base());
    int status = 0;
    if (pid <= 0 || waitpid(pid, &status, 0) != pid || !WIFEXITED(status) || WEXITSTATUS(status) != 0)
        return std::nullopt;
    return Milliseconds(Clock::now() - start);
}

/// The counted starts of one program; empty when it could not be measured, with the reason.
struct Series {
    std::vector<StartupFigures> starts;
    std::vector<double> versions;
    std::string failure;
};

struct Measurements {
    Series ours;
    Series peer;
};

/// Measures one round's start of a program into its series, unless it already failed.
void MeasureRound(Display* pDisplay, const std::string& strDisplay, const Program& program, Series& series,
                  bool counted)
{
    if (!series.failure.empty())
        return;
    const std::optional<StartupFigures> figures = MeasureStart(pDisplay, strDisplay, program);
    const std::optional<double> version = MeasureVersion(strDisplay, program);
    if (!figures)
        series.failure = std::string("the main window of ") + program.pszName + " did not show";
    else if (!version)
        series.failure = std::string("the version of ") + program.pszName + " could not be printed";
    else if (counted) {
        series.starts.push_back(*figures);
        series.versions.push_back(*version);
    }
}

/// All starts, measured once for every figure: ours and the peer's alternate in each round, so
/// that a change in the machine's load reaches both.
const Measurements& Measured()
{
    static const Measurements measurements = [] {
        Measurements result;
        static PrivateXServer server;
        if (!OnPath("Xvfb"))
            result.ours.failure = "Xvfb is not installed: the start-up is not measured";
        else if (server.display() == nullptr)
            result.ours.failure = "the benchmark's Xvfb could not be started";
        if (!result.ours.failure.empty()) {
            result.peer.failure = result.ours.failure;
            return result;
        }
        if (!OnPath("abiword"))
            result.peer.failure = "abiword is not installed (scripts/install-deps --bench): the peer is not measured";
        for (int round = 0; round <= kCountedRuns; ++round) {
            MeasureRound(server.display(), server.name(), Scrivlo(), result.ours, round > 0);
            MeasureRound(server.display(), server.name(), AbiWord(), result.peer, round > 0);
        }
        return result;
    }();
    return measurements;
}

double Median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    const size_t n = values.size();
    return n % 2 == 1 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

double Maximum(std::vector<double> values)
{
    return *std::max_element(values.begin(), values.end());
}

/// One figure of a series: the values of its counted starts, and which of their statistics.
struct Figure {
    const char* pszName;
    std::function<std::vector<double>(const Series&)> values;
    double (*statistic)(std::vector<double>);
    /// The ratio to the peer's that ours should stay within; 0 for none.
    double goal;
};

std::vector<double> StartValues(const Series& series, double StartupFigures::*field)
{
    std::vector<double> values;
    for (const StartupFigures& figures : series.starts)
        values.push_back(figures.*field);
    return values;
}

std::vector<double> UseValues(const Series& series, double ProcessUse::*field)
{
    std::vector<double> values;
    for (const StartupFigures& figures : series.starts)
        values.push_back(figures.use.*field);
    return values;
}

/// The figure's value (milliseconds; megabytes for memory) as the time of a benchmark's one
/// iteration, beside the figure's other values as counters.
void ReportFigure(benchmark::State& state, const Figure& figure, bool ours)
{
    const Measurements& measured = Measured();
    const Series& series = ours ? measured.ours : measured.peer;
    if (!series.failure.empty()) {
        state.SkipWithError(series.failure.c_str());
        return;
    }
    const double value = figure.statistic(figure.values(series));
    for (auto _ : state)
        state.SetIterationTime(value / 1000.0);
    if (ours && std::strcmp(figure.pszName, "cpu_to_paint") == 0)
        state.counters["goal_ms"] = kCpuGoalMs;
}

/// Registers ours and the peer's benchmark of every figure and their line in the table of peers.
bool RegisterFigures()
{
    static const Figure figures[] = {
        { "painted", [](const Series& s) { return StartValues(s, &StartupFigures::painted); }, Median, 1.0 },
        { "painted_max", [](const Series& s) { return StartValues(s, &StartupFigures::painted); }, Maximum, 0 },
        { "mapped", [](const Series& s) { return StartValues(s, &StartupFigures::mapped); }, Median, 1.0 },
        { "mapped_max", [](const Series& s) { return StartValues(s, &StartupFigures::mapped); }, Maximum, 0 },
        { "cpu_to_paint", [](const Series& s) { return UseValues(s, &ProcessUse::cpuMs); }, Median, 0 },
        // Megabytes, shown in the column of milliseconds.
        { "resident_mb_at_paint", [](const Series& s) { return UseValues(s, &ProcessUse::residentMb); }, Median, 1.0 },
        { "version_only", [](const Series& s) { return s.versions; }, Median, 0 },
    };
    static std::vector<std::string> names;
    names.reserve(2 * std::size(figures));
    for (const Figure& figure : figures) {
        for (const bool ours : {true, false}) {
            names.push_back(std::string("BM_Startup_") + figure.pszName + (ours ? "_scrivlo" : "_abiword"));
            benchmark::RegisterBenchmark(names.back().c_str(),
                                         [&figure, ours](benchmark::State& state) { ReportFigure(state, figure, ours); })
                ->Iterations(1)
                ->UseManualTime()
                ->Unit(benchmark::kMillisecond);
        }
        const std::string& peer = names.back();
        const std::string& ourName = names[names.size() - 2];
        bench::ComparePeers((std::string("start-up ") + figure.pszName).c_str(), ourName.c_str(), peer.c_str(),
                            figure.goal);
    }
    return true;
}

const bool registered = RegisterFigures();

} // namespace
