#pragma once

#include <functional>
#include <string>
#include <vector>

#include "port/disk_system.h"

namespace port {

// Runs a program found on PATH with an argument vector (no shell) and returns
// its exit status; -1 when it could not be run or did not exit normally.
using CommandRunner = std::function<int(const std::vector<std::string>& argv)>;
int RunCommand(const std::vector<std::string>& argv);

// Disks of this machine, read from sysfs and the mount table below root:
// - a volume letter names the SCSI disk with that letter ("E" is sde);
// - a disk's number is its index among SCSI disk names (sda 0, sdz 25, sdaa 26);
// - a disk's node is its sysfs device folder, its parent the SCSI device;
// - a device hanging off a USB bus counts as removable;
// - ejecting runs "eject /dev/<disk>", which unmounts the disk first;
// - removing runs "umount <mount point>" for each mount of the disk and its
//   partitions, then detaches the SCSI device through its "delete" attribute.
class LinuxDiskSystem : public DiskSystem {
public:
    explicit LinuxDiskSystem(std::string root = "/", CommandRunner run = RunCommand);

    std::uint32_t GetVolumeDiskNumber(char letter, std::int32_t* disk_number, VolumeStep* failed) override;
    DevNode FindDiskByNumber(std::int32_t disk_number) override;
    bool GetParent(const DevNode& node, DevNode* parent) override;
    bool GetStatus(const DevNode& node, std::uint32_t* status) override;
    bool RequestEject(const DevNode& node, std::string* veto) override;
    bool QueryAndRemove(const DevNode& node, std::string* veto) override;

    // Index of a SCSI disk name ("sdb" 1), -1 for other names; and back.
    static std::int32_t DiskIndex(const std::string& name);
    static std::string DiskName(std::int32_t index);

private:
    std::string BlockPath(const std::string& disk) const;
    // The disk below a SCSI device node; empty when none.
    std::string DiskUnder(const DevNode& node) const;
    std::vector<std::string> MountPointsOf(const std::string& disk) const;

    std::string root_;
    CommandRunner run_;
};

}  // namespace port
