#pragma once

#include <QMetaType>
#include <QObject>
#include <QString>

#include <memory>
#include <vector>

namespace Webcam {

// The resolutions the format list knows by name.
enum FormatType {
    FormatOther = 0,
    Format3840x2160 = 1,
    Format1920x1080 = 2,
    Format1280x720 = 3,
    Format1088x1920 = 4,
    Format1080x1920 = 5,
    Format736x1280 = 6,
};

// One offered preview format. Shared between the format list and whoever detected it;
// QML sees plain pointers that the list keeps alive.
class PreviewFormat : public QObject {
    Q_OBJECT
    Q_PROPERTY(QString name READ name CONSTANT)
    Q_PROPERTY(int width READ width CONSTANT)
    Q_PROPERTY(int height READ height CONSTANT)
    Q_PROPERTY(int frameRate READ frameRate CONSTANT)

public:
    PreviewFormat(QString name, int width, int height, int frame_rate);

    QString name() const { return name_; }
    int width() const { return width_; }
    int height() const { return height_; }
    int frameRate() const { return frame_rate_; }

private:
    const QString name_;
    const int width_;
    const int height_;
    const int frame_rate_;
};

// Both width and height must match a known resolution; anything else is FormatOther.
FormatType GetFormatType(int width, int height);
// The size of a known type; false for FormatOther.
bool GetFormatTypeSize(FormatType type, int* width, int* height);
// A missing format is never the same as anything; name and rate do not count.
bool IsSameResolution(const std::shared_ptr<PreviewFormat>& first, const std::shared_ptr<PreviewFormat>& second);

}  // namespace Webcam

Q_DECLARE_METATYPE(Webcam::FormatType)
Q_DECLARE_METATYPE(std::shared_ptr<Webcam::PreviewFormat>)
