#pragma once

// A screenshot's picture and file: a copy of one preview picture, taken on the render
// thread, and its colour conversion and JPEG file, made by a worker.

#include "camera/picture_buffer.h"

#include <QDateTime>
#include <QImage>
#include <QString>

#include <cstdint>
#include <vector>

namespace Webcam {

// The planes of one I420 or NV12 picture.
struct SnapshotPlanes {
    PictureLayout layout = PictureLayout::I420;
    int width = 0;
    int height = 0;
    const std::uint8_t* data[3] = {};
    int stride[3] = {};
    bool full_range = false;
};

// A picture's planes copied out of the render thread's buffers, packed tightly.
struct SnapshotCopy {
    std::vector<std::uint8_t> storage;
    SnapshotPlanes planes;  // points into storage; no data when the copy failed
};

struct SnapshotResult {
    bool saved = false;
    QString path;
    qint64 size = 0;  // bytes of the written file
};

class ScreenshotWriter {
public:
    // The planes of a tightly packed picture of that layout; none when length is short of one picture.
    static bool PackedPlanes(PictureLayout layout, int width, int height, bool full_range, const std::uint8_t* data,
                             std::int64_t length, SnapshotPlanes* planes);
    // A copy the render thread can hand away; cheaper than the conversion, so the preview
    // is held up as little as possible.
    static SnapshotCopy Copy(const SnapshotPlanes& planes);
    // The picture in 24-bit RGB; null when it cannot be converted.
    static QImage Convert(const SnapshotPlanes& planes);
    // "yyyyMMdd-hhmmss.JPG" in folder, or with "-2", "-3"… when an earlier shot of the same
    // second is there.
    static QString FreePath(const QString& folder, const QDateTime& time);
    // Writes the picture as a quality-100 JPEG into folder (made when missing). A failed
    // write leaves no file.
    static SnapshotResult Save(const QImage& image, const QString& folder, const QDateTime& time);
};

}  // namespace Webcam
