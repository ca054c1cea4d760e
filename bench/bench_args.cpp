/*
 * Stores "--name value" pairs in a map keyed without the dashes, which the getters read with a
 * caller's fallback for absent options.
 */
#include "bench_args.h"

#include <cstdio>
#include <cstdlib>

namespace orlo_bench {

bool BenchArgs::Parse(int argc, char** argv) {
    for (int i = 0; i < argc; i += 2) {
        const std::string name = argv[i];
        if (name.rfind("--", 0) != 0 || i + 1 >= argc) {
            std::fprintf(stderr, "expected --name value, got \"%s\"\n", name.c_str());
            return false;
        }
        // A repeated option overwrites the earlier one, so the last value wins: "--fps 30 --fps
        // 60" leaves "fps" as "60".
        values_[name.substr(2)] = argv[i + 1];
    }
    return true;
}

std::string BenchArgs::Get(const std::string& name, const std::string& fallback) const {
    const auto it = values_.find(name);
    return it == values_.end() ? fallback : it->second;
}

int BenchArgs::GetInt(const std::string& name, int fallback) const {
    const auto it = values_.find(name);
    return it == values_.end() ? fallback : std::atoi(it->second.c_str());
}

// Zero and negative dimensions are refused as well.
bool BenchArgs::ParseSize(const std::string& text, int* width, int* height) {
    return std::sscanf(text.c_str(), "%dx%d", width, height) == 2 && *width > 0 && *height > 0;
}

}  // namespace orlo_bench
