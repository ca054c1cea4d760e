#pragma once

// Storage devices, shaped after what the disk helpers ask of the system: the
// disk number behind a volume, the device node of a disk with that number,
// a node's parent and status, and the requests to eject or remove a device.
// port/linux/linux_disk_system.h is the implementation.

#include <cstdint>
#include <memory>
#include <string>

namespace port {

// A device node; empty means none.
using DevNode = std::string;

// Status bit of a device that can be removed while the system runs.
constexpr std::uint32_t kDevNodeRemovable = 0x4000;

class DiskSystem {
public:
    enum class VolumeStep { Open, DeviceNumber };

    virtual ~DiskSystem() = default;
    // Opens the volume named by one drive letter and reads the number of its
    // disk. 0 with *disk_number set on success; otherwise the system error code
    // and, in *failed, which of the two steps failed.
    virtual std::uint32_t GetVolumeDiskNumber(char letter, std::int32_t* disk_number, VolumeStep* failed) = 0;
    // The node of the present disk with that number; empty when there is none.
    virtual DevNode FindDiskByNumber(std::int32_t disk_number) = 0;
    virtual bool GetParent(const DevNode& node, DevNode* parent) = 0;
    // Status bits of a node (kDevNodeRemovable…).
    virtual bool GetStatus(const DevNode& node, std::uint32_t* status) = 0;
    // Ejects the removable device at node, or removes the fixed one. True when
    // the request went through; a refusal names the reason in *veto.
    virtual bool RequestEject(const DevNode& node, std::string* veto) = 0;
    virtual bool QueryAndRemove(const DevNode& node, std::string* veto) = 0;
};

// The process's disk system (the real one unless a test replaced it).
std::shared_ptr<DiskSystem> GetDiskSystem();
// Replaces it; null restores the real one.
void SetDiskSystem(std::shared_ptr<DiskSystem> system);

}  // namespace port
