// The offered preview formats: the list for the current camera, the chosen entry and the
// entry of a resolution the camera reported on its own.
#include "camera/camera_previewer.h"

#include "camera/camera_services.h"
#include "camera/camera_zenta.h"
#include "utilities/log/logger.h"

#include <algorithm>

namespace Webcam {

namespace {

// Every row but "3840x2160", whose rate depends on the camera, is one object for the
// whole process.
struct StandardRows {
    std::shared_ptr<PreviewFormat> fhd = CameraPreviewer::MakePreviewFormat(1920, 1080);
    std::shared_ptr<PreviewFormat> hd = CameraPreviewer::MakePreviewFormat(1280, 720);
    std::shared_ptr<PreviewFormat> portrait_smart = CameraPreviewer::MakePreviewFormat(1080, 1920);
    std::shared_ptr<PreviewFormat> portrait = CameraPreviewer::MakePreviewFormat(1088, 1920);
    std::shared_ptr<PreviewFormat> portrait_small = CameraPreviewer::MakePreviewFormat(736, 1280);
};

// The rows are built on the first call and then shared, so a standard row keeps the same address
// however often the list is rebuilt.
const StandardRows& Rows() {
    static const StandardRows rows;
    return rows;
}

// Which vertical rows the current camera is offered; none for a landscape camera.
struct CameraShape {
    bool vertical = false;
    bool smart_adjustment = false;
};

// No camera counts as landscape. Smart adjustment is asked only of a vertical camera, so
// smart_adjustment is never true without vertical.
CameraShape CurrentCameraShape(CameraZenta* camera) {
    CameraShape shape;
    if (!camera) return shape;
    shape.vertical = camera->enableVerticalMode();
    shape.smart_adjustment = shape.vertical && camera->supportSmartAdjustment();
    return shape;
}

}  // namespace

std::shared_ptr<PreviewFormat> CameraPreviewer::MakePreviewFormat(int width, int height) {
    return std::make_shared<PreviewFormat>(QStringLiteral("%1x%2").arg(width).arg(height), width, height, 30);
}

// The pointers are borrowed from formats_, and the lock covers only the copying. Standard rows
// stay alive for the whole process, but the "3840x2160" row is made anew by each
// onUpdatePreviewFormat and a detected entry can be erased.
std::vector<PreviewFormat*> CameraPreviewer::supportFormat() const {
    std::lock_guard<std::mutex> lock(format_mutex_);
    std::vector<PreviewFormat*> formats;
    formats.reserve(formats_.size());
    for (const auto& format : formats_) formats.push_back(format.get());
    return formats;
}

int CameraPreviewer::curFormatIndex() const {
    std::lock_guard<std::mutex> lock(format_mutex_);
    return format_index_;
}

// Either side may be the 3840 one, so an upright picture counts too. The inner block releases the
// mutex before the warning is logged.
bool CameraPreviewer::Is4K() const {
    {
        std::lock_guard<std::mutex> lock(format_mutex_);
        if (ValidIndexLocked(format_index_))
            return formats_[format_index_]->width() == 3840 || formats_[format_index_]->height() == 3840;
    }
    LOG(WARNING) << "assert failed!";
    return false;
}

std::string CameraPreviewer::GetCurFormatName() const {
    std::lock_guard<std::mutex> lock(format_mutex_);
    if (!ValidIndexLocked(format_index_)) return std::string();
    return formats_[format_index_]->name().toStdString();
}

// As with the other methods ending in Locked, the caller must already hold format_mutex_. An empty
// list makes every index invalid.
bool CameraPreviewer::ValidIndexLocked(int index) const {
    return index >= 0 && index < static_cast<int>(formats_.size());
}

int CameraPreviewer::FindFormatLocked(const std::shared_ptr<PreviewFormat>& format) const {
    for (size_t i = 0; i < formats_.size(); ++i) {
        if (IsSameResolution(formats_[i], format)) return static_cast<int>(i);
    }
    return -1;
}

// Returns the first row whose size maps to the type, or -1 when the list has none.
int CameraPreviewer::FindFormatTypeLocked(FormatType type) const {
    for (size_t i = 0; i < formats_.size(); ++i) {
        if (GetFormatType(formats_[i]->width(), formats_[i]->height()) == type) return static_cast<int>(i);
    }
    return -1;
}

// Widest first; a stable sort keeps a detected entry behind the rows of its width.
void CameraPreviewer::AddDetectedFormatLocked(const std::shared_ptr<PreviewFormat>& format) {
    // With rows 3840, 1920 and 1280 wide, a 1080x1920 entry lands at index 3, while 1280x960 goes
    // right behind 1280x720. Sorting can move rows, so callers look the index up again afterwards.
    formats_.push_back(format);
    std::stable_sort(formats_.begin(), formats_.end(),
                     [](const auto& a, const auto& b) { return a->width() > b->width(); });
}

// Runs while setCurFormatIndex holds format_mutex_, so it must not lock that mutex itself. The
// answer depends on the current camera: 1080x1920 is standard with smart adjustment, but counts as
// detected on a vertical camera without it.
bool CameraPreviewer::IsDetectedFormatName(const QString& name) const {
    QStringList standard = {QStringLiteral("3840x2160"), QStringLiteral("1920x1080"), QStringLiteral("1280x720")};
    const CameraShape shape = CurrentCameraShape(Services().cameras->current());
    if (shape.vertical) {
        standard << QStringLiteral("736x1280");
        standard << (shape.smart_adjustment ? QStringLiteral("1080x1920") : QStringLiteral("1088x1920"));
    }
    return !standard.contains(name);
}

void CameraPreviewer::onUpdatePreviewFormat(std::shared_ptr<PreviewFormat> new_format, FormatType format_type,
                                            bool need_restart_previewer) {
    CameraZenta* camera = Services().cameras->current();
    const int uhd_rate = (!camera || camera->Support4K30Fps()) ? 30 : 25;
    auto uhd = std::make_shared<PreviewFormat>(QStringLiteral("3840x2160"), 3840, 2160, uhd_rate);
    const CameraShape shape = CurrentCameraShape(camera);
    const StandardRows& rows = Rows();
    {
        std::lock_guard<std::mutex> lock(format_mutex_);
        // Starting from the fixed rows drops an entry detected earlier, so at most one detected
        // entry is in the list at a time.
        formats_ = {uhd, rows.fhd, rows.hd};
        if (shape.vertical) {
            formats_.push_back(shape.smart_adjustment ? rows.portrait_smart : rows.portrait);
            formats_.push_back(rows.portrait_small);
        }
        // A given format wins over format_type. If its resolution is already listed, the existing
        // row is chosen and new_format itself is not stored.
        if (new_format) {
            if (FindFormatLocked(new_format) < 0) AddDetectedFormatLocked(new_format);
            format_index_ = FindFormatLocked(new_format);
        } else {
            int index = FindFormatTypeLocked(format_type);
            int width = 0;
            int height = 0;
            // The camera streams a known size this list lacks (1080x1920 on a landscape
            // camera): offer it rather than have the next restart ask for "3840x2160".
            if (index < 0 && GetFormatTypeSize(format_type, &width, &height)) {
                auto detected = MakePreviewFormat(width, height);
                AddDetectedFormatLocked(detected);
                index = FindFormatLocked(detected);
            }
            // A type that has neither a row nor a known size leaves -1, which becomes 0, the
            // "3840x2160" row.
            format_index_ = std::max(index, 0);
        }
    }
    // Emitted after the lock is released, because a directly connected slot may call
    // supportFormat() or curFormatIndex(), which lock the same mutex.
    emit supportFormatChanged();
    emit curFormatIndexChanged();
    if (need_restart_previewer) ReStartPreview();
}

void CameraPreviewer::setCurFormatIndex(int index) {
    // curFormatIndex() takes format_mutex_, so this line has to stay ahead of the lock below.
    LOG(INFO) << "setCurFormatIndex: " << index << ", format_index_: " << curFormatIndex();
    bool removed_detected = false;
    int width = 0;
    int height = 0;
    {
        std::unique_lock<std::mutex> lock(format_mutex_);
        if (index == format_index_) return;
        if (!ValidIndexLocked(index)) {
            lock.unlock();
            LOG(WARNING) << "assert failed!";
            return;
        }
        // Leaving a detected entry removes it from the list. Going from 2 to 3 in {3840, 1920,
        // 1440, 1280} erases the 1440 row and shifts the target to 2; going from 2 to 1 leaves the
        // target at 1.
        if (ValidIndexLocked(format_index_) && IsDetectedFormatName(formats_[format_index_]->name())) {
            formats_.erase(formats_.begin() + format_index_);
            removed_detected = true;
            if (format_index_ < index) --index;
        }
        format_index_ = index;
        width = formats_[index]->width();
        height = formats_[index]->height();
    }
    if (removed_detected) emit supportFormatChanged();
    LOG(VERBOSE) << "set resolution to: " << index << ", video_surface_: " << (video_surface_ ? 1 : 0);
    LOG(INFO) << "resolution: " << width << ", h: " << height;
    // Without a surface only the choice is stored and nothing restarts. The switching flag is set
    // before the restart begins.
    if (video_surface_) {
        SetFormatSwitching(true);
        ReStartPreview();
    }
    emit curFormatIndexChanged();
    // Tells whether the first row is now chosen, using the index after any shift.
    emit resolutionChanged(index == 0);
}

void CameraPreviewer::resetPreviewer() {
    LOG(INFO) << "reset previewer";
    // Stays -1 if no 1920x1080 row at 30 frames per second is listed, and the reset then does
    // nothing.
    int index = -1;
    int current = 0;
    {
        std::lock_guard<std::mutex> lock(format_mutex_);
        for (size_t i = 0; i < formats_.size(); ++i) {
            const PreviewFormat& format = *formats_[i];
            if (format.width() == 1920 && format.height() == 1080 && format.frameRate() == 30) {
                index = static_cast<int>(i);
                break;
            }
        }
        current = format_index_;
    }
    if (index < 0) return;
    // setCurFormatIndex returns early for the index already in use, so that case restarts the
    // preview directly.
    if (index != current) {
        setCurFormatIndex(index);
    } else {
        ReStartPreview();
    }
}

}  // namespace Webcam
