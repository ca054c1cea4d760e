#pragma once

#include <functional>
#include <string>

namespace thinkingdata {

// What the client needs to know about the program and the machine it runs on. Set once
// before the first Init.
struct ClientEnvironment {
    std::string app_version;
    std::string os;
    std::string os_version;
    // The machine's id, asked for each event; also the first distinct id.
    std::function<std::string()> device_id;
    // Folder of the tag files when Init names none.
    std::string tag_folder;
    // PEM certificates trusted in addition to the system's; empty for none.
    std::string extra_ca_file;
};

void SetClientEnvironment(ClientEnvironment environment);
ClientEnvironment GetClientEnvironment();

// Receives the kit's diagnostics; without a handler they go to stderr.
using LogHandler = std::function<void(const std::string& message)>;
void SetLogHandler(LogHandler handler);

}  // namespace thinkingdata
