// The program's start-up as a user sees it: from the moment the executable is started until its
// main window shows on the screen (mapped) and until the window's pixels are drawn and stay put
// (painted). The program runs on an X server of the benchmark's own (Xvfb, 1280 x 1024 x 24, no
// TCP), which is read through Xlib; each run gets a fresh base folder, HOME, XDG_CONFIG_HOME,
// XDG_RUNTIME_DIR and TMPDIR, so that every run is a first start. One run warms the caches up,
// five are counted; the counters give the median and the maximum of both times in milliseconds.
// Without Xvfb the benchmark is skipped with a message.

#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <optional>
#include <string>
#include <thread>
#include <vector>

// Xlib last: its macros (None, Status, Bool) would rename what follows.
#include <X11/Xlib.h>
#include <X11/Xutil.h>

extern char** environ;

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

constexpr const char* kScreen = "1280x1024x24";
constexpr const char* kWindowTitle = "Textverarbeitung";
constexpr auto kPollInterval = std::chrono::milliseconds(10);
/// How long the window's pixels must stay the same to count as painted.
constexpr auto kSettled = std::chrono::milliseconds(100);
/// A start that takes longer than this failed.
constexpr auto kGiveUp = std::chrono::seconds(60);
constexpr int kCountedRuns = 5;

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

/// The viewable top-level window with the program's title, or 0.
Window FindMainWindow(Display* pDisplay)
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
        char* pszName = nullptr;
        if (XFetchName(pDisplay, pChildren[i], &pszName) != 0 && pszName != nullptr) {
            if (std::strcmp(pszName, kWindowTitle) == 0)
                found = pChildren[i];
            XFree(pszName);
        }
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

struct StartupTimes {
    double mapped = 0;
    double painted = 0;
};

/// One first start in fresh folders; nothing when the window did not show in time.
std::optional<StartupTimes> MeasureStart(Display* pDisplay, const std::string& strDisplay)
{
    char szTemplate[] = "/tmp/scrivlo-startup-bench-XXXXXX";
    if (mkdtemp(szTemplate) == nullptr)
        return std::nullopt;
    const fs::path work = szTemplate;
    for (const char* pszFolder : {"base", "home", "config", "runtime", "tmp"})
        fs::create_directory(work / pszFolder);
    fs::permissions(work / "runtime", fs::perms::owner_all);
    std::vector<std::string> env = {
        "DISPLAY=" + strDisplay,
        "HOME=" + (work / "home").string(),
        "XDG_CONFIG_HOME=" + (work / "config").string(),
        "XDG_RUNTIME_DIR=" + (work / "runtime").string(),
        "TMPDIR=" + (work / "tmp").string(),
        "LANG=de_DE.UTF-8",
        "NO_AT_BRIDGE=1",
    };
    if (const char* pszPath = std::getenv("PATH"))
        env.push_back(std::string("PATH=") + pszPath);
    // The program draws with the benchmarks' fonts, as the other figures are measured.
    if (const char* pszFonts = std::getenv("FONTCONFIG_FILE"))
        env.push_back(std::string("FONTCONFIG_FILE=") + pszFonts);

    std::optional<StartupTimes> times;
    const Clock::time_point start = Clock::now();
    const pid_t pid = Spawn({SCRIVLO_EXECUTABLE}, env, (work / "base").string());
    Window window = 0;
    std::optional<std::vector<char>> last;
    Clock::time_point changed;
    StartupTimes measured;
    while (pid > 0 && Clock::now() - start < kGiveUp) {
        std::this_thread::sleep_for(kPollInterval);
        const Clock::time_point now = Clock::now();
        if (window == 0) {
            window = FindMainWindow(pDisplay);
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
            continue;
        }
        if (!Blank(*last) && now - changed >= kSettled) {
            measured.painted = Milliseconds(changed - start);
            times = measured;
            break;
        }
    }
    Stop(pid);
    std::error_code ignored;
    fs::remove_all(work, ignored);
    return times;
}

double Median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    const size_t n = values.size();
    return n % 2 == 1 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

void BM_StartupToPaintedWindow(benchmark::State& state)
{
    if (!OnPath("Xvfb")) {
        state.SkipWithError("Xvfb is not installed: the start-up is not measured");
        return;
    }
    static PrivateXServer server;
    if (server.display() == nullptr) {
        state.SkipWithError("the benchmark's Xvfb could not be started");
        return;
    }
    if (!MeasureStart(server.display(), server.name())) {
        state.SkipWithError("the main window did not show");
        return;
    }
    std::vector<double> mapped;
    std::vector<double> painted;
    for (auto _ : state) {
        const std::optional<StartupTimes> times = MeasureStart(server.display(), server.name());
        if (!times) {
            state.SkipWithError("the main window did not show");
            return;
        }
        mapped.push_back(times->mapped);
        painted.push_back(times->painted);
        state.SetIterationTime(times->painted / 1000.0);
    }
    state.counters["mapped_median_ms"] = Median(mapped);
    state.counters["mapped_max_ms"] = *std::max_element(mapped.begin(), mapped.end());
    state.counters["painted_median_ms"] = Median(painted);
    state.counters["painted_max_ms"] = *std::max_element(painted.begin(), painted.end());
}
BENCHMARK(BM_StartupToPaintedWindow)->Iterations(kCountedRuns)->UseManualTime()->Unit(benchmark::kMillisecond);

} // namespace
