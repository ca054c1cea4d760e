// orlo-bench MEASURE [--option value ...]: runs one measure by name.
#include <QCoreApplication>

#include <cstdio>
#include <cstring>
#include <vector>

#include "main/camera_services_wiring.h"
#include "measures.h"

namespace {

// One row of the command table. The arguments given to run start after the measure's name, so argc
// there is two less than the process's.
struct Measure {
    const char* name;
    const char* usage;
    int (*run)(int argc, char** argv);
};

// Both the dispatch loop in main and the usage text read this table. The startup row serves only
// the usage text, because main handles that name before it reaches the loop.
const Measure kMeasures[] = {
    {"mux", "--out FILE [--seconds 4] [--size 3840x2160] [--fps 30]", orlo_bench::RunMux},
    {"record", "[--seconds 8] [--preview-seconds 5] [--size 1920x1080] [--recording-dir .]", orlo_bench::RunRecord},
    {"preview",
     "[--seconds 10 | --minutes N] [--size 1920x1080] [--fps 30] [--source sim|FILE] [--gui-delay-ms 0]\n"
     "      orlo-bench preview --present window --source FILE [--seconds 10 | --minutes N] [--warmup-ms 2000]",
     orlo_bench::RunPreview},
    {"startup", "[--warm-runs 3] [--program PATH] [--timeout-ms 30000]", orlo_bench::RunStartup},
    {"screenshot", "[--shots 5] [--size 1920x1080] [--fps 30] [--capture-dir DIR]", orlo_bench::RunScreenshot},
    {"md5", "--file FILE [--size-mib 256] [--rounds 3]", orlo_bench::RunMd5},
};

int Usage() {
    std::fprintf(stderr, "usage: orlo-bench MEASURE [options]\n");
    for (const auto& measure : kMeasures) std::fprintf(stderr, "  orlo-bench %s %s\n", measure.name, measure.usage);
    return 2;
}

// "preview --present window": the program's own start-up makes the application object.
bool PresentsInWindow(int argc, char** argv) {
    // Starts after the program and measure names; the bound keeps argv[i + 1] a real argument.
    for (int i = 2; i + 1 < argc; ++i) {
        if (std::strcmp(argv[i], "--present") == 0 && std::strcmp(argv[i + 1], "window") == 0) return true;
    }
    return false;
}

// The measure's arguments without "--present window".
std::vector<char*> WithoutPresent(int argc, char** argv) {
    // Drops each "--present" with its value, whatever that is: "preview --present window --source
    // a.mp4" leaves "--source a.mp4". The kept pointers still refer to argv's strings.
    std::vector<char*> kept;
    for (int i = 2; i < argc; ++i) {
        if (std::strcmp(argv[i], "--present") == 0 && i + 1 < argc) {
            ++i;
            continue;
        }
        kept.push_back(argv[i]);
    }
    return kept;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2) return Usage();
    // Runs before the camera wiring and the application object below, so this measure starts with
    // neither.
    if (std::strcmp(argv[1], "startup") == 0) return orlo_bench::RunStartup(argc - 2, argv + 2);
    if (std::strcmp(argv[1], "preview") == 0 && PresentsInWindow(argc, argv)) {
        // This vector owns the array passed on as argv, so it has to live until the measure
        // returns.
        std::vector<char*> rest = WithoutPresent(argc, argv);
        return orlo_bench::RunPreviewWindow(static_cast<int>(rest.size()), rest.data());
    }
    // The previewer reaches the controller's current camera as in the program.
    Webcam::WireCameraServices();
    QCoreApplication app(argc, argv);
    for (const auto& measure : kMeasures) {
        if (std::strcmp(argv[1], measure.name) == 0) return measure.run(argc - 2, argv + 2);
    }
    // Reached when no row has the given name; the exit code is 2, as for bad options.
    return Usage();
}
