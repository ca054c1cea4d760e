/*
 * Collects the processor, memory, operating system and graphics adapter details of a Linux machine
 * as display text. The constructor reads the processor name, system release and memory size once,
 * while the adapters are looked up again on each request. Files are read below root_, so another
 * directory tree can stand in for the real one, but sysinfo and uname describe the running machine
 * whatever the root is. The static functions all go through the one instance that Machine holds.
 */
#include "system.h"

#include <QDir>
#include <QFile>
#include <QMap>
#include <QRegularExpression>

#include <algorithm>
#include <sstream>

#include <sys/sysinfo.h>
#include <sys/utsname.h>

namespace Webcam {

namespace {

// Adapters that only stand for a software renderer, as {vendor, device}.
constexpr unsigned kSkippedAdapters[][2] = {{0x1414, 0x8C}};

// Vendor words for machines without a PCI name database.
const QMap<unsigned, QString>& KnownVendors() {
    static const QMap<unsigned, QString> vendors = {{0x1002, "AMD"}, {0x10de, "NVIDIA"}, {0x8086, "Intel"}};
    return vendors;
}

// AdapterName goes on to the second file when the first does not name the vendor, not just when it
// is missing.
const char* const kPciIdFiles[] = {"/usr/share/misc/pci.ids", "/usr/share/hwdata/pci.ids"};
// Here the first file that opens is used, whatever it contains.
const char* const kOsReleaseFiles[] = {"/etc/os-release", "/usr/lib/os-release"};

// Both stay empty when the vendor is not found. A vendor with an empty device means that only the
// device was not listed.
struct PciName {
    QString vendor;
    QString device;
};

// Ids are padded to match the file's four lower-case digits: 0x8c becomes "008c".
QByteArray Hex4(unsigned id) { return QByteArray::number(id, 16).rightJustified(4, '0'); }

// Looks the ids up in a pci.ids file: vendor lines "vvvv  Name", device lines "\tdddd  Name".
PciName LookupPciIds(const QString& path, unsigned vendor, unsigned device) {
    PciName name;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) return name;
    const QByteArray vendorPrefix = Hex4(vendor) + "  ";
    const QByteArray devicePrefix = '\t' + Hex4(device) + "  ";
    bool inVendor = false;
    while (!file.atEnd()) {
        QByteArray line = file.readLine();
        while (line.endsWith('\n') || line.endsWith('\r')) line.chop(1);
        // Blank lines and comments are passed over before the test for the end of the vendor's
        // block, so they do not end it.
        if (line.isEmpty() || line.startsWith('#')) continue;
        // Device lines of other vendors cannot match here, since they start with a tab.
        if (!inVendor) {
            if (line.startsWith(vendorPrefix)) {
                name.vendor = QString::fromUtf8(line.mid(vendorPrefix.size())).trimmed();
                inVendor = true;
            }
            continue;
        }
        // The first line without a tab belongs to the next vendor, so the device is not listed.
        // Lines with two tabs stay inside the block but never match devicePrefix, which has a
        // digit after its one tab.
        if (!line.startsWith('\t')) break;
        if (line.startsWith(devicePrefix)) {
            name.device = QString::fromUtf8(line.mid(devicePrefix.size())).trimmed();
            break;
        }
    }
    return name;
}

// "Advanced Micro Devices, Inc. [AMD/ATI]" reads better as its short form.
QString ShortVendorName(const QString& vendor) {
    // Only a bracket at the very end counts: "Foo Corp [Foo]" gives "Foo", while "Foo [Bar] Corp"
    // is kept whole.
    static const QRegularExpression kBracket(QStringLiteral("\\[([^\\]]+)\\]\\s*$"));
    const QRegularExpressionMatch m = kBracket.match(vendor);
    return m.hasMatch() ? m.captured(1) : vendor;
}

// Serves both os-release files and the uevent files of adapters. When a key appears twice, the
// later line wins.
QMap<QString, QString> ParseKeyValues(const QString& text) {
    QMap<QString, QString> values;
    for (const QString& line : text.split(QLatin1Char('\n'))) {
        const int eq = line.indexOf(QLatin1Char('='));
        // Drops lines without "=" and those with nothing before it.
        if (eq <= 0 || line.startsWith(QLatin1Char('#'))) continue;
        QString value = line.mid(eq + 1).trimmed();
        // Quotes go only as a matching pair. The size test keeps a lone quote from being taken for
        // both its own start and end.
        if (value.size() >= 2 && (value.front() == '"' || value.front() == '\'') && value.back() == value.front()) {
            value = value.mid(1, value.size() - 2);
            // One pattern handles all escapes in a single pass, so an escaped backslash is not
            // read again as the start of another escape: \\$ becomes \$ and stays so.
            static const QRegularExpression kEscape(QStringLiteral("\\\\([\"'\\\\$`])"));
            value.replace(kEscape, QStringLiteral("\\1"));
        }
        values.insert(line.left(eq).trimmed(), value);
    }
    return values;
}

}  // namespace

// Built on the first call and kept until the program exits, so what the constructor read does not
// change afterwards.
const SystemTool& SystemTool::Machine() {
    static const SystemTool machine;
    return machine;
}

std::string SystemTool::CPUName() { return Machine().getCPUName(); }
std::string SystemTool::CPUVendor() { return Machine().getCPUVendor(); }
// The adapter calls scan the drm directory and search the PCI name files each time, so they cost
// file reads on every use.
std::vector<std::string> SystemTool::GPUDriverVersions() { return Machine().getGPUDriverVersion(); }
std::vector<SystemTool::GraphicsCard> SystemTool::GraphicsCards() { return Machine().getGraphicsCards(); }
std::string SystemTool::OSName() { return Machine().getOSName(); }
std::string SystemTool::OSVersion() { return Machine().getOSVersion(); }
float SystemTool::RAMSizeMB() { return Machine().getRAMSize(); }

// Empty text gives no pieces. Two delimiters in a row give an empty piece between them, but one at
// the end adds nothing: "a b " gives "a" and "b".
std::vector<std::string> SystemTool::SplitString(const std::string& text, char delimiter) {
    std::vector<std::string> pieces;
    std::istringstream in(text);
    for (std::string piece; std::getline(in, piece, delimiter);) pieces.push_back(piece);
    return pieces;
}

// Trailing slashes go first because the paths added later begin with one; a root of "/" becomes
// empty. This has to come before the reads below.
SystemTool::SystemTool(const QString& root) : root_(root) {
    while (root_.endsWith(QLatin1Char('/'))) root_.chop(1);
    cpu_name_ = ReadCPUName();
    ReadOSRelease();
    struct sysinfo info {};
    if (sysinfo(&info) == 0) {
        // totalram counts units of mem_unit bytes, so it is widened to 64 bits before the
        // multiplication.
        const quint64 bytes = quint64(info.totalram) * info.mem_unit;
        // The shift gives whole MiB: 17179869184 bytes become 16384.
        ram_mb_ = float(quint32(bytes >> 20));
    }
}

// A file that cannot be opened gives nullopt, one that is empty gives an empty string; ReadCPUName
// tells the two apart.
std::optional<QString> SystemTool::ReadText(const QString& relative) const {
    QFile file(root_ + relative);
    if (!file.open(QIODevice::ReadOnly)) return std::nullopt;
    // readAll, unlike atEnd(), copes with /proc files that report size 0.
    return QString::fromUtf8(file.readAll());
}

// Gives "Unknown" when the file cannot be opened, but an empty name when it has no "model name"
// line.
std::string SystemTool::ReadCPUName() const {
    const std::optional<QString> text = ReadText(QStringLiteral("/proc/cpuinfo"));
    if (!text) return "Unknown";
    for (const QString& line : text->split(QLatin1Char('\n'))) {
        const int colon = line.indexOf(QLatin1Char(':'));
        // The key is trimmed because cpuinfo pads it before the colon. The first match is enough,
        // as the line is repeated for each logical processor.
        if (colon > 0 && line.left(colon).trimmed() == QLatin1String("model name")) {
            return line.mid(colon + 1).trimmed().toStdString();
        }
    }
    return std::string();
}

// The vendor is simply the first word of the processor name. An empty name splits into no pieces
// and gives "Unknown".
std::string SystemTool::getCPUVendor() const {
    const std::vector<std::string> pieces = SplitString(cpu_name_, ' ');
    return pieces.empty() ? std::string("Unknown") : pieces.front();
}

// Prefers the file below root_ and asks the running kernel only when that is missing or blank.
// Empty when both fail.
QString SystemTool::KernelRelease() const {
    const QString release = ReadText(QStringLiteral("/proc/sys/kernel/osrelease")).value_or(QString()).trimmed();
    if (!release.isEmpty()) return release;
    struct utsname name {};
    return uname(&name) == 0 ? QString::fromUtf8(name.release) : QString();
}

void SystemTool::ReadOSRelease() {
    QMap<QString, QString> values;
    for (const char* file : kOsReleaseFiles) {
        if (const std::optional<QString> text = ReadText(QString::fromLatin1(file))) {
            values = ParseKeyValues(*text);
            break;
        }
    }
    // The default applies when the key is absent; a NAME that is present but empty stays empty.
    const QString name = values.value(QStringLiteral("NAME"), QStringLiteral("Linux"));
    QString pretty = values.value(QStringLiteral("PRETTY_NAME"));
    // Without a VERSION_ID the trim removes the space left over, so the result is the name alone.
    if (pretty.isEmpty()) pretty = (name + QLatin1Char(' ') + values.value(QStringLiteral("VERSION_ID"))).trimmed();
    os_name_ = name.toStdString();
    // The bit count comes from the pointer size of this program: 8 bytes give 64.
    os_version_ = QStringLiteral("%1 (kernel: %2; %3bit)")
                      .arg(pretty, KernelRelease())
                      .arg(sizeof(void*) * 8)
                      .toStdString();
}

QString SystemTool::AdapterName(unsigned vendor, unsigned device) const {
    PciName name;
    for (const char* file : kPciIdFiles) {
        name = LookupPciIds(root_ + QString::fromLatin1(file), vendor, device);
        // A file that knows the vendor ends the search even if it lacks the device.
        if (!name.vendor.isEmpty()) break;
    }
    QString vendorName = ShortVendorName(name.vendor);
    // The vendor has to come first in the result, as getGraphicsCards takes the first word for it.
    // With no name found anywhere, vendor 0x1234 and device 0x5 give "0x1234 [1234:0005]".
    if (vendorName.isEmpty()) vendorName = KnownVendors().value(vendor, QStringLiteral("0x") + Hex4(vendor));
    const QString deviceName =
        name.device.isEmpty() ? QStringLiteral("[%1:%2]").arg(QString(Hex4(vendor)), QString(Hex4(device)))
                              : name.device;
    return vendorName + QLatin1Char(' ') + deviceName;
}

std::string SystemTool::DriverVersion(const QString& driver) const {
    // The name becomes part of a path below, so one with a slash is turned away. An adapter
    // without a driver gets an empty version.
    if (driver.isEmpty() || driver.contains(QLatin1Char('/'))) return std::string();
    // Out-of-tree modules carry their own version; in-tree ones go with the kernel.
    QString version = ReadText(QStringLiteral("/sys/module/%1/version").arg(driver)).value_or(QString()).trimmed();
    if (version.isEmpty()) version = KernelRelease();
    // The trim leaves just the driver name when no version was found either way.
    return (driver + QLatin1Char(' ') + version).trimmed().toStdString();
}

std::vector<SystemTool::Adapter> SystemTool::ReadAdapters() const {
    // Matches "card0" but not connectors such as "card0-HDMI-A-1" or render nodes such as
    // "renderD128", which would list an adapter more than once.
    static const QRegularExpression kCard(QStringLiteral("^card(\\d+)$"));
    QList<QPair<int, QString>> cards;
    const QDir drm(root_ + QStringLiteral("/sys/class/drm"));
    for (const QString& entry : drm.entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        const QRegularExpressionMatch m = kCard.match(entry);
        // The number is kept as an integer so that card10 sorts after card2.
        if (m.hasMatch()) cards.append({m.captured(1).toInt(), entry});
    }
    std::sort(cards.begin(), cards.end());

    std::vector<Adapter> adapters;
    for (const auto& card : cards) {
        const QMap<QString, QString> uevent =
            ParseKeyValues(ReadText(QStringLiteral("/sys/class/drm/%1/device/uevent").arg(card.second)).value_or(QString()));
        // Only PCI display adapters; platform and virtual devices have no PCI id.
        const QStringList ids = uevent.value(QStringLiteral("PCI_ID")).split(QLatin1Char(':'));
        bool vendorOk = false;
        bool deviceOk = false;
        // value() gives an empty string for a part that is not there, so a missing uevent file or
        // PCI_ID fails the conversion and the card is skipped below. "1234:00FF" gives 0x1234 and
        // 0xff.
        const unsigned vendor = ids.value(0).toUInt(&vendorOk, 16);
        const unsigned device = ids.value(1).toUInt(&deviceOk, 16);
        if (ids.size() != 2 || !vendorOk || !deviceOk) continue;
        const bool skipped = std::any_of(std::begin(kSkippedAdapters), std::end(kSkippedAdapters),
                                         [&](const unsigned* s) { return s[0] == vendor && s[1] == device; });
        if (skipped) continue;
        adapters.push_back({AdapterName(vendor, device).toStdString(),
                            DriverVersion(uevent.value(QStringLiteral("DRIVER")))});
    }
    return adapters;
}

// Each entry pairs the first word of the adapter's name with the full name, so a vendor name of
// several words is cut to its first.
std::vector<SystemTool::GraphicsCard> SystemTool::getGraphicsCards() const {
    std::vector<GraphicsCard> cards;
    for (const Adapter& adapter : ReadAdapters()) {
        const std::vector<std::string> words = SplitString(adapter.name, ' ');
        if (!words.empty()) cards.emplace_back(words.front(), adapter.name);
    }
    return cards;
}

// Follows the same card order as getGraphicsCards. An adapter without a driver is still listed,
// with nothing after the colon.
std::vector<std::string> SystemTool::getGPUDriverVersion() const {
    std::vector<std::string> versions;
    for (const Adapter& adapter : ReadAdapters()) {
        versions.push_back(adapter.name + ", driver version: " + adapter.driver_version);
    }
    return versions;
}

}  // namespace Webcam
