#pragma once

#include <QString>

#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace Webcam {

// Facts about this computer for usage events and crash reports. Every source is read
// below a root folder, so a fixture tree can stand in for the machine.
class SystemTool {
public:
    // {first word of the adapter's name, the whole name}
    using GraphicsCard = std::pair<std::string, std::string>;

    // The machine's own facts; processor, memory and system are read once per process.
    static std::string CPUName();
    static std::string CPUVendor();
    static std::vector<std::string> GPUDriverVersions();
    static std::vector<GraphicsCard> GraphicsCards();
    static std::string OSName();
    static std::string OSVersion();
    static float RAMSizeMB();
    static const SystemTool& Machine();

    // Pieces between delimiters; a trailing delimiter adds no empty piece.
    static std::vector<std::string> SplitString(const std::string& text, char delimiter);

    // Reads the facts below `root` (empty: the real file system).
    explicit SystemTool(const QString& root = QString());

    // "Unknown" without /proc/cpuinfo, empty when it names no model.
    std::string getCPUName() const { return cpu_name_; }
    std::string getCPUVendor() const;
    // "<name>, driver version: <driver>" per PCI display adapter, in card order.
    std::vector<std::string> getGPUDriverVersion() const;
    std::vector<GraphicsCard> getGraphicsCards() const;
    std::string getOSName() const { return os_name_; }
    std::string getOSVersion() const { return os_version_; }
    // Total physical memory in whole MiB.
    float getRAMSize() const { return ram_mb_; }

private:
    struct Adapter {
        std::string name;
        std::string driver_version;
    };
    std::vector<Adapter> ReadAdapters() const;
    QString AdapterName(unsigned vendor, unsigned device) const;
    std::string DriverVersion(const QString& driver) const;
    QString KernelRelease() const;
    // The file below the root, or nothing when it cannot be opened.
    std::optional<QString> ReadText(const QString& relative) const;
    std::string ReadCPUName() const;
    void ReadOSRelease();

    QString root_;
    std::string cpu_name_;
    std::string os_name_;
    std::string os_version_;
    float ram_mb_ = 0;
};

}  // namespace Webcam
