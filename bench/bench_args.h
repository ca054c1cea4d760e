#pragma once

// Command-line options of one measure: "--name value" pairs.

#include <map>
#include <string>

namespace orlo_bench {

class BenchArgs {
public:
    // False (with a message on stderr) when an argument is not "--name value".
    bool Parse(int argc, char** argv);
    std::string Get(const std::string& name, const std::string& fallback) const;
    int GetInt(const std::string& name, int fallback) const;
    // "WIDTHxHEIGHT"; false when the text is not a size.
    static bool ParseSize(const std::string& text, int* width, int* height);

private:
    std::map<std::string, std::string> values_;
};

}  // namespace orlo_bench
