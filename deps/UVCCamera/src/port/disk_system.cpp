/*
 * Keeps one process-wide disk system behind a mutex, created on first request. Callers share
 * ownership, so replacing it leaves an object already handed out alive until its last holder lets
 * go.
 */
#include "port/disk_system.h"

#include <mutex>

#include "port/linux/linux_disk_system.h"

namespace port {
namespace {

std::mutex g_disk_system_mutex;
std::shared_ptr<DiskSystem> g_disk_system;

}  // namespace

std::shared_ptr<DiskSystem> GetDiskSystem() {
    std::lock_guard<std::mutex> lock(g_disk_system_mutex);
    if (!g_disk_system) g_disk_system = std::make_shared<LinuxDiskSystem>();
    return g_disk_system;
}

void SetDiskSystem(std::shared_ptr<DiskSystem> system) {
    std::lock_guard<std::mutex> lock(g_disk_system_mutex);
    g_disk_system = std::move(system);
}

}  // namespace port
