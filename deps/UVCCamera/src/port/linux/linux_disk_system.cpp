/*
 * Finds the disk behind a drive letter, climbs from it to its SCSI device in sysfs, and ejects or
 * detaches it. The calls form a chain: the number from GetVolumeDiskNumber goes to
 * FindDiskByNumber, the node that returns goes to GetParent, and the parent is what RequestEject
 * and QueryAndRemove expect, since they look for a "block" folder below their node. Nothing is
 * cached between calls, so each step sees the system as it is at that moment. The root prefix
 * applies to the sysfs and mount table paths, but not to the /dev names handed to programs.
 */
#include "port/linux/linux_disk_system.h"

#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>

#include <cctype>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>

// POSIX leaves the declaration of this variable to the program. RunCommand passes it on so that
// the child runs with this process's environment.
extern char** environ;

namespace port {
namespace {

namespace fs = std::filesystem;

std::string ExitText(const std::string& program, int status) {
    return program + " exited with status " + std::to_string(status);
}

// Mount points in the mount table escape blanks and a few others as \ooo.
std::string UnescapeMountField(const std::string& field) {
    std::string text;
    for (std::size_t i = 0; i < field.size(); ++i) {
        // The bounds test comes first, so the three reads behind the backslash stay inside the
        // field. A backslash without three digits after it is copied as it stands.
        if (field[i] == '\\' && i + 3 < field.size() && std::isdigit(static_cast<unsigned char>(field[i + 1])) &&
            std::isdigit(static_cast<unsigned char>(field[i + 2])) &&
            std::isdigit(static_cast<unsigned char>(field[i + 3]))) {
            // "\040" gives the digits "040", which in base 8 are 32, a blank.
            text += static_cast<char>(std::stoi(field.substr(i + 1, 3), nullptr, 8));
            i += 3;
        } else {
            text += field[i];
        }
    }
    return text;
}

// The disk itself or one of its partitions ("sdb", "sdb1").
bool IsDiskOrPartition(const std::string& device, const std::string& disk) {
    // With disk "sdb", "/dev/sdb1" leaves the rest "1" and matches, and "/dev/sdb" leaves nothing
    // and matches too. "/dev/sdba" leaves "a" and is refused, because it is another disk that
    // merely shares the prefix.
    const std::string prefix = "/dev/" + disk;
    if (device.compare(0, prefix.size(), prefix) != 0) return false;
    const std::string rest = device.substr(prefix.size());
    for (char c : rest) {
        if (!std::isdigit(static_cast<unsigned char>(c))) return false;
    }
    return true;
}

}  // namespace

int RunCommand(const std::vector<std::string>& argv) {
    if (argv.empty()) return -1;
    // The spawn call wants a null-terminated array of non-const pointers. They point into argv's
    // own strings, so argv must stay unchanged until the spawn has returned.
    std::vector<char*> args;
    for (const auto& arg : argv) args.push_back(const_cast<char*>(arg.c_str()));
    args.push_back(nullptr);
    pid_t pid = 0;
    if (posix_spawnp(&pid, args[0], nullptr, nullptr, args.data(), environ) != 0) return -1;
    int status = 0;
    // A signal can interrupt the wait before the child has ended, so EINTR waits again. The wait
    // also reaps the child, which would otherwise remain as a zombie.
    while (waitpid(pid, &status, 0) < 0) {
        if (errno != EINTR) return -1;
    }
    // A child killed by a signal has no exit status and is reported as -1, like a failed start.
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

LinuxDiskSystem::LinuxDiskSystem(std::string root, CommandRunner run) : root_(std::move(root)), run_(std::move(run)) {
    while (root_.size() > 1 && root_.back() == '/') root_.pop_back();
    // Paths are built as root_ plus "/sys/..." or "/proc/...", so the root must not end in a
    // slash. "/" becomes empty, and "/fixture/" has already become "/fixture".
    if (root_ == "/") root_.clear();
}

std::int32_t LinuxDiskSystem::DiskIndex(const std::string& name) {
    // At least one and at most six letters may follow "sd". Six letters keep the index far below
    // the 32-bit limit.
    if (name.size() < 3 || name.compare(0, 2, "sd") != 0 || name.size() > 8) return -1;
    std::int64_t index = -1;
    for (std::size_t i = 2; i < name.size(); ++i) {
        if (name[i] < 'a' || name[i] > 'z') return -1;
        // The letters count in base 26 without a zero digit, which is why 1 is added before each
        // multiplication. For "sdaa" the index goes from -1 to 0, then to (0 + 1) * 26 + 0 = 26,
        // right after "sdz" with 25.
        index = (index + 1) * 26 + (name[i] - 'a');
    }
    return index > INT_MAX ? -1 : static_cast<std::int32_t>(index);
}

std::string LinuxDiskSystem::DiskName(std::int32_t index) {
    if (index < 0) return {};
    std::string letters;
    // Reverses DiskIndex from the last letter to the first. 26 gives 'a' and n = 26 / 26 - 1 = 0,
    // which gives another 'a' and n = -1, so the name is "sdaa".
    for (std::int64_t n = index; n >= 0; n = n / 26 - 1) letters.insert(letters.begin(), static_cast<char>('a' + n % 26));
    return "sd" + letters;
}

std::string LinuxDiskSystem::BlockPath(const std::string& disk) const { return root_ + "/sys/class/block/" + disk; }

std::uint32_t LinuxDiskSystem::GetVolumeDiskNumber(char letter, std::int32_t* disk_number, VolumeStep* failed) {
    const unsigned char c = static_cast<unsigned char>(letter);
    // The letter is used directly as the disk's letter, in either case. Anything but a letter
    // leaves the name empty and fails below as ENOENT at the Open step.
    const std::string disk = std::isalpha(c) ? "sd" + std::string(1, static_cast<char>(std::tolower(c))) : "";
    struct stat info {};
    if (disk.empty() || stat(BlockPath(disk).c_str(), &info) != 0) {
        if (failed) *failed = VolumeStep::Open;
        return disk.empty() ? ENOENT : static_cast<std::uint32_t>(errno);
    }
    // A block device that reports no device number is no disk to eject.
    std::ifstream dev(BlockPath(disk) + "/dev");
    // The attribute reads like "8:16". The two numbers are parsed only to prove that it is well
    // formed; the result comes from the disk's name.
    unsigned major = 0, minor = 0;
    char colon = 0;
    if (!(dev >> major >> colon >> minor) || colon != ':') {
        if (failed) *failed = VolumeStep::DeviceNumber;
        return EIO;
    }
    if (disk_number) *disk_number = DiskIndex(disk);
    return 0;
}

DevNode LinuxDiskSystem::FindDiskByNumber(std::int32_t disk_number) {
    const std::string disk = DiskName(disk_number);
    if (disk.empty()) return {};
    std::error_code error;
    // The entry in the class folder is a symbolic link. Resolving it gives the real device folder,
    // whose path ends in "block/<disk>"; GetParent relies on that ending, and GetStatus on the bus
    // names further up.
    const fs::path node = fs::canonical(BlockPath(disk), error);
    return error ? DevNode() : node.string();
}

bool LinuxDiskSystem::GetParent(const DevNode& node, DevNode* parent) {
    const fs::path path(node);
    // Only a disk node has "block" as the folder above it. The SCSI device is one level higher:
    // ".../2:0:0:0/block/sdb" gives ".../2:0:0:0". For other nodes *parent is left untouched.
    if (!parent || path.parent_path().filename() != "block") return false;
    const fs::path device = path.parent_path().parent_path();
    std::error_code error;
    if (!fs::is_directory(device, error)) return false;
    *parent = device.string();
    return true;
}

bool LinuxDiskSystem::GetStatus(const DevNode& node, std::uint32_t* status) {
    std::error_code error;
    if (!status || !fs::is_directory(node, error)) return false;
    *status = 0;
    for (const auto& part : fs::path(node)) {
        const std::string name = part.string();
        // A USB root hub appears in the path as "usb" and a bus number, such as "usb1". Requiring
        // the digit keeps other names that begin with "usb" from counting.
        if (name.size() > 3 && name.compare(0, 3, "usb") == 0 && std::isdigit(static_cast<unsigned char>(name[3]))) {
            *status |= kDevNodeRemovable;
        }
    }
    return true;
}

std::string LinuxDiskSystem::DiskUnder(const DevNode& node) const {
    std::error_code error;
    fs::directory_iterator it(fs::path(node) / "block", error);
    // A missing "block" folder and an empty one both mean that there is no disk. Only the first
    // entry is used.
    if (error || it == fs::directory_iterator()) return {};
    return it->path().filename().string();
}

std::vector<std::string> LinuxDiskSystem::MountPointsOf(const std::string& disk) const {
    std::vector<std::string> mount_points;
    std::ifstream mounts(root_ + "/proc/self/mounts");
    for (std::string line; std::getline(mounts, line);) {
        std::istringstream fields(line);
        std::string device, mount_point;
        // Lines with fewer than two fields are skipped. The match is on the device name as the
        // table spells it, and the mount point is unescaped so that umount receives the real path.
        if (fields >> device >> mount_point && IsDiskOrPartition(device, disk)) {
            mount_points.push_back(UnescapeMountField(mount_point));
        }
    }
    return mount_points;
}

bool LinuxDiskSystem::RequestEject(const DevNode& node, std::string* veto) {
    const std::string disk = DiskUnder(node);
    if (disk.empty()) {
        if (veto) *veto = "no disk below " + node;
        return false;
    }
    const int status = run_({"eject", "/dev/" + disk});
    if (status != 0 && veto) *veto = ExitText("eject", status);
    return status == 0;
}

bool LinuxDiskSystem::QueryAndRemove(const DevNode& node, std::string* veto) {
    const std::string disk = DiskUnder(node);
    if (disk.empty()) {
        if (veto) *veto = "no disk below " + node;
        return false;
    }
    // The disk is detached only after each of its mounts is gone. The first umount that fails
    // stops the work before the detach, but mounts released earlier in the loop stay unmounted.
    for (const auto& mount_point : MountPointsOf(disk)) {
        const int status = run_({"umount", mount_point});
        if (status != 0) {
            if (veto) *veto = ExitText("umount " + mount_point, status);
            return false;
        }
    }
    std::ofstream remove(node + "/delete");
    // The flush pushes the write to the kernel inside this test, so a refusal shows up here and
    // not unnoticed in the destructor. A file that could not be opened ends in the same branch.
    if (!(remove << "1" << std::flush)) {
        if (veto) *veto = "cannot detach " + disk + ": " + std::strerror(errno);
        return false;
    }
    return true;
}

}  // namespace port
