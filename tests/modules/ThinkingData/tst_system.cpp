/*
 * Checks SystemTool against small fake file trees, so the expected processor, graphics and
 * operating system facts do not depend on the host. A test writes files such as proc/cpuinfo or
 * drm card entries into a temporary directory, passes that path as the root of a SystemTool and
 * compares what its getters return. The files must be in place before the tool reads them, and
 * tests that change a tree build a new tool afterwards. The last test leaves the fake trees and
 * compares the static accessors with the running machine.
 */
#include "modules/ThinkingData/system.h"

#include "machine_fixture.h"

#include <gtest/gtest.h>

#include <QTemporaryDir>

#include <sys/sysinfo.h>

using Webcam::SystemTool;
namespace machine = orlo_test::machine;
using Cards = std::vector<SystemTool::GraphicsCard>;
using Texts = std::vector<std::string>;

namespace {

class SystemToolTest : public ::testing::Test {
protected:
    QString root() const { return dir_.path(); }
    QTemporaryDir dir_;
};

// A delimiter closes a piece, so two in a row give an empty piece and a leading one gives an empty
// first piece. Nothing is added after the last delimiter when no text follows: "a " gives one
// piece and "" gives none.
TEST(SplitString, PiecesBetweenDelimiters) {
    const struct {
        const char* text;
        Texts pieces;
    } cases[] = {
        {"AMD Ryzen 7", {"AMD", "Ryzen", "7"}},
        {"a  b", {"a", "", "b"}},
        {" a", {"", "a"}},
        {"a ", {"a"}},
        {"", {}},
        {"word", {"word"}},
    };
    for (const auto& c : cases) EXPECT_EQ(SystemTool::SplitString(c.text, ' '), c.pieces) << c.text;
}

TEST_F(SystemToolTest, ProcessorNameAndVendorWord) {
    const struct {
        const char* cpuinfo;  // nullptr: no /proc/cpuinfo at all
        const char* name;
        const char* vendor;
    } cases[] = {
        {"processor\t: 0\nmodel name\t: AMD Ryzen 7 5800X 8-Core Processor\n", "AMD Ryzen 7 5800X 8-Core Processor",
         "AMD"},
        {"model name\t: Intel(R) Core(TM) i7-1165G7 @ 2.80GHz  \nmodel name\t: other\n",
         "Intel(R) Core(TM) i7-1165G7 @ 2.80GHz", "Intel(R)"},
        {"processor\t: 0\nCPU implementer\t: 0x41\n", "", "Unknown"},
        {"", "", "Unknown"},
        {nullptr, "Unknown", "Unknown"},
    };
    for (const auto& c : cases) {
        // Each case gets its own tree, otherwise the missing-file case would still find the
        // cpuinfo of the case before. An empty file gives the name "", a missing one gives
        // "Unknown".
        QTemporaryDir tree;
        if (c.cpuinfo) orlo_test::WriteFiles(tree.path(), {{"proc/cpuinfo", c.cpuinfo}});
        const SystemTool tool(tree.path());
        EXPECT_EQ(tool.getCPUName(), c.name) << (c.cpuinfo ? c.cpuinfo : "(missing)");
        EXPECT_EQ(tool.getCPUVendor(), c.vendor) << (c.cpuinfo ? c.cpuinfo : "(missing)");
    }
}

TEST_F(SystemToolTest, NoPciAdapterGivesEmptyLists) {
    machine::Write(root(), 0);
    // A platform framebuffer has a card entry but no PCI id.
    orlo_test::WriteFiles(root(), {{"sys/class/drm/card0/device/uevent", "DRIVER=simple-framebuffer\nOF_NAME=fb\n"}});
    const SystemTool tool(root());
    EXPECT_TRUE(tool.getGraphicsCards().empty());
    EXPECT_TRUE(tool.getGPUDriverVersion().empty());

    QTemporaryDir bare;  // no /sys/class/drm at all
    EXPECT_TRUE(SystemTool(bare.path()).getGraphicsCards().empty());
}

TEST_F(SystemToolTest, OneAdapterWithItsDriverVersion) {
    machine::Write(root(), 1);
    const SystemTool tool(root());
    // The parentheses keep the macro from reading the comma inside the braces as an argument
    // separator.
    EXPECT_EQ(tool.getGraphicsCards(), (Cards{{"NVIDIA", machine::kNvidia}}));
    EXPECT_EQ(tool.getGPUDriverVersion(), Texts{std::string(machine::kNvidia) + ", driver version: nvidia 535.104.05"});
}

TEST_F(SystemToolTest, TwoAdaptersInCardNumberOrder) {
    machine::Write(root(), 2);
    const SystemTool tool(root());
    EXPECT_EQ(tool.getGraphicsCards(), (Cards{{"Intel", machine::kIntel}, {"NVIDIA", machine::kNvidia}}));
    // An in-tree driver has no version of its own and goes with the kernel.
    EXPECT_EQ(tool.getGPUDriverVersion(),
              (Texts{std::string(machine::kIntel) + ", driver version: i915 6.1.0-18-amd64",
                     std::string(machine::kNvidia) + ", driver version: nvidia 535.104.05"}));
}

TEST_F(SystemToolTest, AdapterNamesSkipsAndMissingDriver) {
    machine::WriteBase(root());
    machine::WriteCard(root(), "card0", "1414:008C", "hyperv_drm");  // software renderer: skipped
    machine::WriteCard(root(), "card1", "1414:5353", "hyperv_drm");  // same vendor, other device: listed
    machine::WriteCard(root(), "card3", "1002:73BF", "");            // no driver bound
    machine::WriteCard(root(), "card4", "1AF4:1050", "virtio-pci");  // not in the name list
    orlo_test::WriteFiles(root(), {{"sys/module/virtio-pci/version", "1\n"}});
    const SystemTool tool(root());
    EXPECT_EQ(tool.getGraphicsCards(),
              (Cards{{"Microsoft", "Microsoft Corporation Hyper-V virtual VGA"},
                     {"AMD/ATI", "AMD/ATI Navi 21 [Radeon RX 6800/6800 XT / 6900 XT]"},
                     {"0x1af4", "0x1af4 [1af4:1050]"}}));
    const Texts drivers = tool.getGPUDriverVersion();
    ASSERT_EQ(drivers.size(), 3u);
    // An adapter without a driver keeps its entry, with nothing after the label, so the driver
    // list stays as long as the card list.
    EXPECT_EQ(drivers[1], "AMD/ATI Navi 21 [Radeon RX 6800/6800 XT / 6900 XT], driver version: ");
    EXPECT_EQ(drivers[2], "0x1af4 [1af4:1050], driver version: virtio-pci 1");
}

TEST_F(SystemToolTest, WithoutNameListKnownVendorsKeepTheirWord) {
    machine::Write(root(), 1);
    QFile::remove(root() + "/usr/share/misc/pci.ids");
    // The vendor word for 10de is known without the list, but the device then shows as its ids in
    // lower-case hex.
    EXPECT_EQ(SystemTool(root()).getGraphicsCards(), (Cards{{"NVIDIA", "NVIDIA [10de:1c82]"}}));
    // The other usual place of the list is used as well.
    orlo_test::WriteFiles(root(), {{"usr/share/hwdata/pci.ids", machine::PciIds()}});
    EXPECT_EQ(SystemTool(root()).getGraphicsCards(), (Cards{{"NVIDIA", machine::kNvidia}}));
}

TEST_F(SystemToolTest, OperatingSystemNameAndVersion) {
    machine::Write(root(), 0);
    SystemTool tool(root());
    EXPECT_EQ(tool.getOSName(), machine::kOsName);
    EXPECT_EQ(tool.getOSVersion(), machine::kOsVersion);

    QFile::remove(root() + "/etc/os-release");
    orlo_test::WriteFiles(root(), {{"usr/lib/os-release", "NAME='Arch Linux'\nVERSION_ID=rolling\n"}});
    // With /etc/os-release gone the copy under /usr/lib is read, and its quotes are stripped. With
    // neither file the name falls back to "Linux" and the version text keeps just the kernel part.
    EXPECT_EQ(SystemTool(root()).getOSName(), "Arch Linux");
    EXPECT_EQ(SystemTool(root()).getOSVersion(), "Arch Linux rolling (kernel: 6.1.0-18-amd64; 64bit)");

    QFile::remove(root() + "/usr/lib/os-release");
    EXPECT_EQ(SystemTool(root()).getOSName(), "Linux");
    EXPECT_EQ(SystemTool(root()).getOSVersion(), "Linux (kernel: 6.1.0-18-amd64; 64bit)");
}

TEST(SystemToolMachine, MemoryAndCachedFacts) {
    struct sysinfo info {};
    ASSERT_EQ(sysinfo(&info), 0);
    // totalram counts blocks of mem_unit bytes, so the product is formed in 64 bits before the
    // shift to whole MiB: 17179869184 bytes >> 20 = 16384. Whole numbers of this size fit a float
    // exactly, which allows the exact comparison below.
    const float expected = float(quint32((quint64(info.totalram) * info.mem_unit) >> 20));
    EXPECT_EQ(SystemTool::RAMSizeMB(), expected);
    EXPECT_GT(SystemTool::RAMSizeMB(), 0.0f);
    EXPECT_EQ(&SystemTool::Machine(), &SystemTool::Machine());
    EXPECT_EQ(SystemTool::CPUName(), SystemTool().getCPUName());
    EXPECT_EQ(SystemTool::OSVersion(), SystemTool().getOSVersion());
    EXPECT_FALSE(SystemTool::OSName().empty());
}

}  // namespace
