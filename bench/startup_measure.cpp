// The program started as a user starts it, with the simulated camera, on the current X
// display: the time from the start to its main window on the screen and to the first
// camera picture in that window (read back from the screen), first with empty caches
// (cold: shaders compiled afresh) and then again with the caches that start left (warm).
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <thread>
#include <vector>

#include "bench_args.h"
#include "measures.h"
#include "process_tools.h"

namespace orlo_bench {
namespace {

// The pause between two looks at the screen; together with the time a look takes, it limits how
// finely the start times can be told apart.
constexpr int kPollMs = 5;
constexpr int kMinMainWindowWidth = 1000;
constexpr int kQuitWaitMs = 15000;

// A value of -1 means that the event was not seen before the program ended or the time ran out.
struct StartTimes {
    double window_mapped_ms = -1;
    double first_picture_ms = -1;
};

// Xlib's default handler ends the process on a protocol error. Windows can vanish between being
// listed and being asked about, so such errors are dropped and the failed calls are noticed by
// their return values.
int IgnoreXErrors(Display*, XErrorEvent*) { return 0; }

long WindowPid(Display* display, Window window, Atom pid_atom) {
    Atom type = None;
    int format = 0;
    unsigned long items = 0, after = 0;
    unsigned char* data = nullptr;
    long pid = -1;
    // Asks for a single CARDINAL. Xlib hands 32-bit items over as an array of long, even where
    // long has 64 bits, hence the cast to long below.
    if (XGetWindowProperty(display, window, pid_atom, 0, 1, False, XA_CARDINAL, &type, &format, &items, &after,
                           &data) == Success &&
        data && items == 1 && format == 32)
        pid = *reinterpret_cast<long*>(data);
    // Freed apart from the checks above, because data can be set even when the type or the item
    // count is not the expected one.
    if (data) XFree(data);
    return pid;
}

// The process's viewable window at least kMinMainWindowWidth wide (the main window).
Window FindMainWindow(Display* display, Window under, Atom pid_atom, pid_t pid) {
    Window root = 0, parent = 0, *children = nullptr;
    unsigned int count = 0;
    // A window that closed in the meantime yields 0, the same as no match.
    if (!XQueryTree(display, under, &root, &parent, &children, &count)) return 0;
    Window found = 0;
    for (unsigned int i = 0; i < count && !found; ++i) {
        XWindowAttributes attributes{};
        // The search goes down into each window that does not match, since a window manager may
        // put the program's window inside a frame of its own. The width test passes over smaller
        // windows of the same process, such as one 600 pixels wide.
        if (WindowPid(display, children[i], pid_atom) == pid && XGetWindowAttributes(display, children[i], &attributes) &&
            attributes.map_state == IsViewable && attributes.width >= kMinMainWindowWidth)
            found = children[i];
        else
            found = FindMainWindow(display, children[i], pid_atom, pid);
    }
    // Each level of the recursion owns its own list of children and frees it here, whether or not
    // a match was found.
    if (children) XFree(children);
    return found;
}

// Whether a row across the preview shows the simulated camera's test picture: strongly
// coloured pixels of at least three hues, which the program's own white, grey and one
// accent colour never give.
bool RowShowsPicture(Display* display, Window window, int width, int y) {
    XImage* image = XGetImage(display, window, 0, y, static_cast<unsigned>(width), 1, AllPlanes, ZPixmap);
    // No image can be had when, for example, the window has just been unmapped; this look then
    // counts as showing no picture.
    if (!image) return false;
    std::array<int, 6> hues{};
    for (int x = 0; x < width; ++x) {
        const unsigned long pixel = XGetPixel(image, x, 0);
        // The shifts rely on a display with 8 bits per colour, red in the highest of the three
        // bytes and blue in the lowest.
        const int r = static_cast<int>((pixel & image->red_mask) >> 16);
        const int g = static_cast<int>((pixel & image->green_mask) >> 8);
        const int b = static_cast<int>(pixel & image->blue_mask);
        const int high = std::max({r, g, b}), low = std::min({r, g, b});
        // Greys and pale colours have channels close together: (200, 190, 180) differs by 20 and
        // is passed over, (200, 40, 40) differs by 160 and is counted.
        if (high - low < 80) continue;
        const int top = high == r ? 0 : high == g ? 1 : 2;
        const int bottom = low == r ? 0 : low == g ? 1 : 2;
        ++hues[static_cast<std::size_t>(top * 2 + (bottom > top ? 1 : 0))];
    }
    XDestroyImage(image);
    // A group needs 16 pixels in the row to count, so a few stray coloured pixels do not pass for
    // a picture.
    return std::count_if(hues.begin(), hues.end(), [](int n) { return n >= 16; }) >= 3;
}

void Quit(pid_t child) { EndChild(child, kQuitWaitMs); }

// Starts the program once and polls until its picture shows, it ends or timeout_ms passes. The
// times found so far are returned in each case, so the window time can be set while the picture
// time is still -1.
StartTimes StartOnce(Display* display, const std::string& program, int timeout_ms) {
    StartTimes times;
    const Atom pid_atom = XInternAtom(display, "_NET_WM_PID", False);
    // Read before Spawn, so creating the process is part of both times.
    const double start = SteadyMs();
    const pid_t child = Spawn({program});
    if (child < 0) return times;
    Window window = 0;
    int width = 0, height = 0;
    while (SteadyMs() - start < timeout_ms) {
        int status = 0;
        // WNOHANG makes this return at once while the child runs. When it does match, the child
        // has been reaped, so the early return leaves out Quit.
        if (::waitpid(child, &status, WNOHANG) == child) {
            std::fprintf(stderr, "the program ended before its first picture\n");
            return times;
        }
        if (!window) {
            // Searched for only until found; the window and the size read here are then used for
            // the rest of the run.
            window = FindMainWindow(display, DefaultRootWindow(display), pid_atom, child);
            if (window) {
                times.window_mapped_ms = SteadyMs() - start;
                XWindowAttributes attributes{};
                XGetWindowAttributes(display, window, &attributes);
                width = attributes.width;
                height = attributes.height;
            }
        }
        // Two rows across the upper half of the window, where the preview is.
        if (window && (RowShowsPicture(display, window, width, height * 2 / 5) ||
                       RowShowsPicture(display, window, width, height / 2))) {
            // Reached when either row shows the picture; in a window 800 high these are rows 320
            // and 400. This can happen in the very pass that found the window.
            times.first_picture_ms = SteadyMs() - start;
            break;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(kPollMs));
    }
    // Reached with the picture seen or the time run out; the child has to be ended before the next
    // start is measured.
    Quit(child);
    return times;
}

// Takes the middle value of a sorted copy, or the upper of the two middle ones for an even count:
// index 1 of 3, index 2 of 4. Runs that saw nothing take part with their -1.
double Median(std::vector<double> values) {
    if (values.empty()) return -1;
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

std::string SiblingProgram() {
    char path[4096] = {};
    // readlink adds no terminating zero, so the string is built from the returned length.
    const ssize_t length = ::readlink("/proc/self/exe", path, sizeof(path) - 1);
    std::string self = length > 0 ? std::string(path, static_cast<std::size_t>(length)) : std::string();
    const std::size_t slash = self.rfind('/');
    // Swaps the last part of the bench's own path for the program's name; if the path could not be
    // read, the current folder is used.
    return (slash == std::string::npos ? std::string(".") : self.substr(0, slash)) + "/zentavix-orlo-controller";
}

}  // namespace

int RunStartup(int argc, char** argv) {
    BenchArgs args;
    if (!args.Parse(argc, argv)) return 2;
    const std::string program = args.Get("program", SiblingProgram());
    const int warm_runs = args.GetInt("warm-runs", 3);
    const int timeout_ms = args.GetInt("timeout-ms", 30000);
    if (::access(program.c_str(), X_OK) != 0) {
        std::fprintf(stderr, "cannot run %s (build the zentavix-orlo-controller target)\n", program.c_str());
        return 2;
    }
    Display* display = XOpenDisplay(nullptr);
    if (!display) {
        std::fprintf(stderr, "no X display: the program is measured on the screen it shows on\n");
        return 2;
    }
    // Set before the first window is queried, as the windows of other programs may come and go
    // during the search.
    XSetErrorHandler(&IgnoreXErrors);
    // One home serves all the starts, which is how the warm ones find the caches left by the cold
    // one.
    ProgramHome home;
    if (!home.ok()) return 1;
    ::setenv("ORLO_SIMULATED_CAMERA", "1", 1);

    // Done once only; clearing again inside the loop would turn the warm starts into cold ones.
    home.ClearCaches();
    const StartTimes cold = StartOnce(display, program, timeout_ms);
    std::vector<double> mapped, picture;
    for (int run = 0; run < warm_runs; ++run) {
        const StartTimes warm = StartOnce(display, program, timeout_ms);
        mapped.push_back(warm.window_mapped_ms);
        picture.push_back(warm.first_picture_ms);
        std::fprintf(stderr, "warm start %d: window %.0f ms, picture %.0f ms\n", run + 1, warm.window_mapped_ms,
                     warm.first_picture_ms);
    }
    XCloseDisplay(display);
    // none_of holds for an empty list, so with --warm-runs 0 the cold start alone decides the exit
    // code.
    const bool all = cold.first_picture_ms >= 0 &&
                     std::none_of(picture.begin(), picture.end(), [](double ms) { return ms < 0; });
    // With no warm runs the medians and the maximum are printed as -1; the maximum is tested
    // separately because there is no element to read in an empty list.
    std::printf(
        "{\"measure\": \"startup\", \"warm_runs\": %d, \"window_mapped_ms_cold\": %.0f, \"first_picture_ms_cold\": %.0f, "
        "\"window_mapped_ms\": %.0f, \"first_picture_ms\": %.0f, \"first_picture_ms_warm_max\": %.0f}\n",
        warm_runs, cold.window_mapped_ms, cold.first_picture_ms, Median(mapped), Median(picture),
        picture.empty() ? -1.0 : *std::max_element(picture.begin(), picture.end()));
    return all ? 0 : 1;
}

}  // namespace orlo_bench
