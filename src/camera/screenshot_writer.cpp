/*
 * Turns a planar YUV picture into a JPEG file named after its time. Pictures can be described in
 * place within one packed buffer or copied into storage of their own, then converted to RGB and
 * saved. Conversion keeps no state, while saving is serialized by one mutex for the whole process.
 * Failures come back as false, an empty copy, a null image or a result whose saved flag is not
 * set.
 */
#include "camera/screenshot_writer.h"

#include "utilities/log/logger.h"

#include <QDir>
#include <QFileInfo>
#include <QImageWriter>
#include <QSaveFile>

#include <libyuv/convert_argb.h>
#include <libyuv/planar_functions.h>

#include <mutex>

namespace Webcam {

namespace {

constexpr int kJpegQuality = 100;

// Name picking and the write as one step, so two shots of one second get two names.
std::mutex g_save_mutex;

}  // namespace

bool ScreenshotWriter::PackedPlanes(PictureLayout layout, int width, int height, bool full_range,
                                    const std::uint8_t* data, std::int64_t length, SnapshotPlanes* planes) {
    if (!data || width <= 0 || height <= 0 || layout == PictureLayout::RGB32) return false;
    const PlaneLayout packed = LayoutOf(layout, width, height);
    // A longer buffer is accepted, a shorter one refused, since the planes set below point
    // straight into data. Nothing is copied, so data must outlive planes.
    if (packed.size <= 0 || length < packed.size) return false;
    planes->layout = layout;
    planes->width = width;
    planes->height = height;
    planes->full_range = full_range;
    for (int i = 0; i < packed.planes; ++i) {
        planes->data[i] = data + packed.offset[i];
        planes->stride[i] = packed.stride[i];
    }
    return true;
}

SnapshotCopy ScreenshotWriter::Copy(const SnapshotPlanes& planes) {
    SnapshotCopy copy;
    // I420 keeps its two chroma planes apart; the other layout handled here interleaves them in
    // one.
    const int chroma_planes = planes.layout == PictureLayout::I420 ? 2 : 1;
    if (planes.width <= 0 || planes.height <= 0 || planes.layout == PictureLayout::RGB32) return copy;
    for (int i = 0; i <= chroma_planes; ++i)
        if (!planes.data[i]) return copy;
    const PlaneLayout packed = LayoutOf(planes.layout, planes.width, planes.height);
    // The loop above checked chroma_planes + 1 pointers, so the layout must have exactly as many
    // planes before each is read.
    if (packed.size <= 0 || packed.planes != chroma_planes + 1) return copy;
    copy.storage.resize(static_cast<std::size_t>(packed.size));
    copy.planes = planes;
    for (int i = 0; i < packed.planes; ++i) {
        // Chroma has half the rows, rounded up: a height of 5 gives 3.
        const int rows = i == 0 ? planes.height : (planes.height + 1) / 2;
        std::uint8_t* target = copy.storage.data() + packed.offset[i];
        // The packed stride is also the width copied, so each source row must hold at least that
        // many bytes; padding beyond it is dropped.
        libyuv::CopyPlane(planes.data[i], planes.stride[i], target, packed.stride[i], packed.stride[i], rows);
        // The pointers taken over from the source now lead into copy.storage, and hold only while
        // that buffer is neither resized nor freed.
        copy.planes.data[i] = target;
        copy.planes.stride[i] = packed.stride[i];
    }
    return copy;
}

QImage ScreenshotWriter::Convert(const SnapshotPlanes& planes) {
    if (planes.width <= 0 || planes.height <= 0 || !planes.data[0] || !planes.data[1]) return {};
    // Red, green, blue in memory: the order the JPEG writer takes without a further pass.
    // libyuv writes it with the chroma planes swapped and the mirrored matrix.
    QImage image(planes.width, planes.height, QImage::Format_RGB888);
    if (image.isNull()) return {};
    const libyuv::YuvConstants* matrix = planes.full_range ? &libyuv::kYvuJPEGConstants : &libyuv::kYvuI601Constants;
    // Stays -1 when no branch below fits, such as I420 without its third plane, so the caller gets
    // a null image.
    int ret = -1;
    if (planes.layout == PictureLayout::NV12) {
        // The NV21 function reads each chroma pair in the opposite order, which does the swap
        // without touching the data. QImage pads rows to four bytes (width 5: 15 bytes become 16),
        // hence bytesPerLine().
        ret = libyuv::NV21ToRGB24Matrix(planes.data[0], planes.stride[0], planes.data[1], planes.stride[1],
                                        image.bits(), image.bytesPerLine(), matrix, planes.width, planes.height);
    } else if (planes.layout == PictureLayout::I420 && planes.data[2]) {
        ret = libyuv::I420ToRGB24Matrix(planes.data[0], planes.stride[0], planes.data[2], planes.stride[2],
                                        planes.data[1], planes.stride[1], image.bits(), image.bytesPerLine(), matrix,
                                        planes.width, planes.height);
    }
    return ret == 0 ? image : QImage();
}

QString ScreenshotWriter::FreePath(const QString& folder, const QDateTime& time) {
    const QString stem = folder + "/" + time.toString("yyyyMMdd-hhmmss");
    QString path = stem + ".JPG";
    // The first shot of a second has no number, the next ones end in "-2", "-3" and so on.
    for (int n = 2; QFileInfo::exists(path); ++n) path = stem + "-" + QString::number(n) + ".JPG";
    return path;
}

SnapshotResult ScreenshotWriter::Save(const QImage& image, const QString& folder, const QDateTime& time) {
    SnapshotResult result;
    if (image.isNull()) return result;
    // Held until commit(), because QSaveFile puts the file under its final name only then; before
    // that FreePath would offer the same name again.
    std::lock_guard<std::mutex> lock(g_save_mutex);
    if (!QDir().mkpath(folder)) {
        LOG(WARNING) << "cannot create the capture folder " << folder.toStdString();
        return result;
    }
    // Set before anything is written, so a failed result may carry a path too; saved tells whether
    // the file exists.
    result.path = FreePath(folder, time);
    QSaveFile file(result.path);
    if (!file.open(QIODevice::WriteOnly)) {
        LOG(WARNING) << "cannot write " << result.path.toStdString() << ": " << file.errorString().toStdString();
        return result;
    }
    QImageWriter writer(&file, "jpg");
    writer.setQuality(kJpegQuality);
    if (!writer.write(image)) {
        LOG(WARNING) << "cannot encode " << result.path.toStdString() << ": " << writer.errorString().toStdString();
        // Drops the partly encoded temporary file, so nothing appears under the final name.
        file.cancelWriting();
        return result;
    }
    result.size = file.size();
    // commit() does not see a failed flush of the buffered tail (a full disk, the file
    // size limit), so flush first.
    if (!file.flush() || !file.commit()) {
        file.cancelWriting();
        LOG(WARNING) << "cannot save " << result.path.toStdString() << ": " << file.errorString().toStdString();
        result.size = 0;
        return result;
    }
    result.saved = true;
    return result;
}

}  // namespace Webcam
