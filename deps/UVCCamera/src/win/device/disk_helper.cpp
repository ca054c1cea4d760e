/*
 * Maps a volume letter to a disk number and ejects a disk by that number through the port's disk
 * system. Negative results of GetDiskNumberByVolumeName are error codes and not numbers to pass on
 * to EjectUsbDisk.
 */
#include "win/device/disk_helper.h"

#include <chrono>
#include <iostream>

#include "port/port.h"
#include "uvc_log.h"

namespace {

constexpr int kEjectTries = 3;
constexpr std::chrono::milliseconds kEjectRetryWait{300};

}  // namespace

int GetDiskNumberByVolumeName(const std::string& volume) {
    if (volume.size() != 1) return -1;
    std::int32_t disk_number = -1;
    port::DiskSystem::VolumeStep failed = port::DiskSystem::VolumeStep::Open;
    const std::uint32_t error = port::GetDiskSystem()->GetVolumeDiskNumber(volume[0], &disk_number, &failed);
    if (error != 0) {
        // The failed step tells a volume that could not be opened from one that opened but gave no
        // disk number; both return -2.
        if (failed == port::DiskSystem::VolumeStep::Open) {
            UVC_LOG(ERROR) << "open device failed, device name:" << volume << ", error code: " << error;
        } else {
            UVC_LOG(ERROR) << "DeviceIoControl failed , error code: " << error;
        }
        return -2;
    }
    return disk_number;
}

port::DevNode GetDrivesDevInstByDiskNumber(int disk_number) {
    return port::GetDiskSystem()->FindDiskByNumber(disk_number);
}

bool EjectUsbDisk(int disk_number) {
    auto disks = port::GetDiskSystem();
    const port::DevNode disk = disks->FindDiskByNumber(disk_number);
    if (disk.empty()) {
        std::cout << "GetDrivesDevInstDiskNumber failed" << std::endl;
        return false;
    }
    port::DevNode parent;
    std::uint32_t status = 0;
    // The request goes to the parent of the disk's node, and the parent's removable bit decides
    // between ejecting and removing. Without a parent or its status nothing is attempted.
    if (!disks->GetParent(disk, &parent) || !disks->GetStatus(parent, &status)) return false;
    const bool removable = (status & port::kDevNodeRemovable) != 0;
    UVC_LOG(INFO) << "is removable: " << (removable ? 1 : 0);

    bool ejected = false;
    for (int attempt = 0; attempt < kEjectTries && !ejected; ++attempt) {
        std::string veto;
        const bool done = removable ? disks->RequestEject(parent, &veto) : disks->QueryAndRemove(parent, &veto);
        // A refusal counts as a failed try even when the request itself went through.
        ejected = done && veto.empty();
        if (!ejected) {
            if (!veto.empty()) UVC_LOG(INFO) << "eject refused: " << veto;
            // The pause follows each failed try, the last one included, so a complete failure
            // sleeps 3 x 300 = 900 ms.
            port::GetBackend()->GetClock().SleepFor(kEjectRetryWait);
        }
    }
    UVC_LOG(INFO) << (ejected ? "Success " : "failed");
    return ejected;
}
