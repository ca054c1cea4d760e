// orlo-bench MEASURE [--option value ...]: runs one measure by name.
#include <QCoreApplication>

#include <cstdio>
#include <cstring>

#include "main/camera_services_wiring.h"
#include "measures.h"

namespace {

struct Measure {
    const char* name;
    const char* usage;
    int (*run)(int argc, char** argv);
};

const Measure kMeasures[] = {
    {"mux", "--out FILE [--seconds 4] [--size 3840x2160] [--fps 30]", orlo_bench::RunMux},
    {"record", "[--seconds 8] [--preview-seconds 5] [--size 1920x1080] [--recording-dir .]", orlo_bench::RunRecord},
    {"preview", "[--seconds 10] [--size 1920x1080] [--fps 30] [--source sim|FILE] [--gui-delay-ms 0]",
     orlo_bench::RunPreview},
    {"screenshot", "[--shots 5] [--size 1920x1080] [--fps 30] [--capture-dir DIR]", orlo_bench::RunScreenshot},
    {"md5", "--file FILE [--size-mib 256] [--rounds 3]", orlo_bench::RunMd5},
};

int Usage() {
    std::fprintf(stderr, "usage: orlo-bench MEASURE [options]\n");
    for (const auto& measure : kMeasures) std::fprintf(stderr, "  orlo-bench %s %s\n", measure.name, measure.usage);
    return 2;
}

}  // namespace

int main(int argc, char** argv) {
    // The previewer reaches the controller's current camera as in the program.
    Webcam::WireCameraServices();
    QCoreApplication app(argc, argv);
    if (argc < 2) return Usage();
    for (const auto& measure : kMeasures) {
        if (std::strcmp(argv[1], measure.name) == 0) return measure.run(argc - 2, argv + 2);
    }
    return Usage();
}
