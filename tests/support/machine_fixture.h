#pragma once

#include "file_tree.h"

namespace orlo_test {

// A small file tree that stands in for a Linux machine's /proc, /sys and /etc.
namespace machine {

constexpr char kCpuName[] = "AMD Ryzen 7 5800X 8-Core Processor";
constexpr char kKernel[] = "6.1.0-18-amd64";
constexpr char kOsName[] = "Debian GNU/Linux";
constexpr char kOsVersion[] = "Debian GNU/Linux 12 (bookworm) (kernel: 6.1.0-18-amd64; 64bit)";
constexpr char kNvidia[] = "NVIDIA Corporation GP107 [GeForce GTX 1050 Ti]";
constexpr char kIntel[] = "Intel Corporation TigerLake-LP GT2 [Iris Xe Graphics]";

inline const QByteArray& PciIds() {
    static const QByteArray ids =
        "# a few entries of the PCI name list\n"
        "1002  Advanced Micro Devices, Inc. [AMD/ATI]\n"
        "\t73bf  Navi 21 [Radeon RX 6800/6800 XT / 6900 XT]\n"
        "10de  NVIDIA Corporation\n"
        "\t1c81  GP107 [GeForce GTX 1050]\n"
        "\t1c82  GP107 [GeForce GTX 1050 Ti]\n"
        "\t\t1043 8613  ROG STRIX\n"
        "1414  Microsoft Corporation\n"
        "\t008c  Basic Render Driver\n"
        "\t5353  Hyper-V virtual VGA\n"
        "8086  Intel Corporation\n"
        "\t9a49  TigerLake-LP GT2 [Iris Xe Graphics]\n"
        "C 03  Display controller\n";
    return ids;
}

// Everything but the adapters: processor, system, kernel, name list and non-PCI drm entries.
inline void WriteBase(const QString& root) {
    WriteFiles(root, {
        {"proc/cpuinfo", QByteArray("processor\t: 0\nvendor_id\t: AuthenticAMD\nmodel name\t: ") + kCpuName +
                             "\n\nprocessor\t: 1\nmodel name\t: " + kCpuName + "\n"},
        {"proc/sys/kernel/osrelease", QByteArray(kKernel) + "\n"},
        {"etc/os-release", "PRETTY_NAME=\"Debian GNU/Linux 12 (bookworm)\"\nNAME=\"Debian GNU/Linux\"\n"
                           "VERSION_ID=\"12\"\nID=debian\n"},
        {"usr/share/misc/pci.ids", PciIds()},
        {"sys/class/drm/card0-eDP-1/status", "connected\n"},
        {"sys/class/drm/renderD128/dev", "226:128\n"},
        {"sys/class/drm/version", "drm 1.1.0 20060810\n"},
    });
}

// One PCI adapter as /sys/class/drm/<card> shows it.
inline void WriteCard(const QString& root, const QString& card, const QByteArray& pciId, const QByteArray& driver) {
    QByteArray uevent = "PCI_CLASS=30000\nPCI_ID=" + pciId + "\nPCI_SLOT_NAME=0000:01:00.0\n";
    if (!driver.isEmpty()) uevent = "DRIVER=" + driver + "\n" + uevent;
    const QByteArray path = "sys/class/drm/" + card.toUtf8() + "/device/uevent";
    WriteFiles(root, {{path.constData(), uevent}});
}

// 0, 1 (NVIDIA with its own driver version) or 2 adapters (Intel on card2 first, then NVIDIA on
// card10, so name order would be wrong).
inline void Write(const QString& root, int adapters) {
    WriteBase(root);
    if (adapters >= 1) {
        WriteCard(root, "card10", "10DE:1C82", "nvidia");
        WriteFiles(root, {{"sys/module/nvidia/version", "535.104.05\n"}});
    }
    if (adapters >= 2) WriteCard(root, "card2", "8086:9A49", "i915");
}

}  // namespace machine
}  // namespace orlo_test
