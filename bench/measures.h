#pragma once

// One function per measure; each prints one JSON object as its last line and
// returns the process's exit code. argv holds the measure's own arguments.

namespace orlo_bench {

int RunMux(int argc, char** argv);
int RunRecord(int argc, char** argv);
int RunPreview(int argc, char** argv);
int RunPreviewWindow(int argc, char** argv);
int RunStartup(int argc, char** argv);
int RunScreenshot(int argc, char** argv);
int RunMd5(int argc, char** argv);

}  // namespace orlo_bench
