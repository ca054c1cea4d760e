#include "utilities/helper/json_helper.h"

#include "camera/camera_ptz_info.h"
#include "camera/camera_services.h"
#include "camera/camera_zenta.h"
#include "modules/spline/spline.h"
#include "utilities/log/logger.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QJsonParseError>
#include <QObject>
#include <QSaveFile>
#include <QStandardPaths>

namespace Webcam {

namespace {

// Keys of a preset object; the colon and the blank belong to the key text.
const QString kName = QStringLiteral("name: ");
const QString kYaw = QStringLiteral("yaw: ");
const QString kPitch = QStringLiteral("pitch: ");
const QString kZoom = QStringLiteral("zoom: ");
const QString kRoll = QStringLiteral("roll: ");
const QString kVideoMode = QStringLiteral("video_mode: ");
// Older files: raw camera positions and a whiteboard flag in place of the mode.
const QString kRawPan = QStringLiteral("pan: ");
const QString kRawTilt = QStringLiteral("tilt: ");
const QString kIsWhiteboard = QStringLiteral("is_white_board: ");

const QString kId = QStringLiteral("id");
const QString kPtzInfo = QStringLiteral("ptz_info");
const QString kCurveInfo = QStringLiteral("curve_info");
const QString kX = QStringLiteral("x:");
const QString kY = QStringLiteral("y:");

// Far above any file the program writes (six presets, a curve of a few dozen points);
// a bigger file is damage and is not read.
constexpr qint64 kMaxFileBytes = 1024 * 1024;
// More points than the camera curve has entries cannot come from the editor.
constexpr int kMaxCurvePoints = 1000;

// The whiteboard video mode: only its presets carry the whiteboard bytes.
constexpr int kWhiteboardMode = 4;
// Raw positions of the older files are this many times finer than the stored ones.
constexpr int kRawPositionScale = 360;

QString WhiteboardKey(int index) {
    return QStringLiteral("whiteboard_extend") + QString::number(index) + QStringLiteral(": ");
}

// The root object of a JSON file; false (logged) when it cannot be read or parsed.
bool ReadDocument(const QString& path, const char* openFailure, QJsonObject* root) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        // Also for a camera used for the first time, which has no file yet.
        LOG(ERROR) << openFailure;
        return false;
    }
    if (file.size() > kMaxFileBytes) {
        LOG(ERROR) << "file too large to be read: " << path << " (" << file.size() << " bytes)";
        return false;
    }
    const QByteArray data = file.readAll();
    file.close();
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(data, &error);
    if (error.error != QJsonParseError::NoError) {
        LOG(ERROR) << QObject::tr("parse json failed! ") << error.errorString();
        return false;
    }
    if (!document.isObject()) LOG(ERROR) << "no json object in " << path;
    *root = document.object();
    return true;
}

// A file that is there but holds no JSON object could not be read at start, so the
// program's rows do not come from it; writing over it would lose what it held.
bool IsDamaged(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) return false;
    if (file.size() > kMaxFileBytes) return true;
    QJsonParseError error;
    return !QJsonDocument::fromJson(file.readAll(), &error).isObject();
}

// Moves a damaged file to "<name>.corrupt", replacing an older copy.
void SetAside(const QString& path) {
    const QString copy = path + QStringLiteral(".corrupt");
    QFile::remove(copy);
    if (QFile::rename(path, copy))
        LOG(ERROR) << "damaged file kept as " << copy;
    else
        LOG(ERROR) << "damaged file " << path << " could not be kept as " << copy;
}

// A damaged file is set aside before it is written over.
void KeepIfDamaged(const QString& path) {
    if (IsDamaged(path)) SetAside(path);
}

// Replaces the file only once the whole document is on disk, so a failed write keeps the old one.
void WriteDocument(const QString& path, const QJsonObject& root) {
    KeepIfDamaged(path);
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly)) {
        LOG(ERROR) << "open file: " << path << " failed!";
        return;
    }
    const QByteArray data = QJsonDocument(root).toJson(QJsonDocument::Indented);
    // Flushed here because commit() misses an error of the flush that closing does.
    if (file.write(data) != data.size() || !file.flush()) {
        LOG(ERROR) << "write file: " << path << " failed! " << file.errorString();
        file.cancelWriting();
        return;
    }
    if (!file.commit()) LOG(ERROR) << "write file: " << path << " failed! " << file.errorString();
}

void ReadPreset(const QJsonObject& object, PtzInfo* row) {
    row->name = object.value(kName).toString();
    if (object.contains(kPitch)) {
        row->pan = object.value(kYaw).toInt();
        row->tilt = object.value(kPitch).toInt();
    } else {
        row->pan = object.value(kRawPan).toInt() / kRawPositionScale;
        row->tilt = object.value(kRawTilt).toInt() / kRawPositionScale;
    }
    row->zoom = object.value(kZoom).toInt();
    if (object.contains(kIsWhiteboard))
        row->video_mode = object.value(kIsWhiteboard).toBool() ? 1 : 0;
    else
        row->video_mode = object.value(kVideoMode).toInt();
    row->roll = object.value(kRoll).toInt();
    if (row->video_mode == kWhiteboardMode) {
        row->whiteboard_extend.assign(PtzInfo::kWhiteboardBytes, 0);
        for (int k = 0; k < PtzInfo::kWhiteboardBytes; ++k)
            row->whiteboard_extend[static_cast<size_t>(k)] = static_cast<std::uint8_t>(object.value(WhiteboardKey(k)).toInt());
    }
    row->visible = true;
    row->valid = true;
}

QJsonObject WritePreset(const PtzInfo& row) {
    QJsonObject object;
    object.insert(kName, row.name);
    object.insert(kYaw, row.pan);
    object.insert(kPitch, row.tilt);
    object.insert(kZoom, row.zoom);
    object.insert(kRoll, row.roll);
    object.insert(kVideoMode, row.video_mode);
    if (row.video_mode == kWhiteboardMode) {
        for (int k = 0; k < PtzInfo::kWhiteboardBytes; ++k) {
            const size_t at = static_cast<size_t>(k);
            object.insert(WhiteboardKey(k), at < row.whiteboard_extend.size() ? row.whiteboard_extend[at] : 0);
        }
    }
    return object;
}

}  // namespace

JsonHelper* JsonHelper::Instance() {
    static JsonHelper helper;
    return &helper;
}

void JsonHelper::SetPtzPositionManager(PtzPositionManager* list) {
    if (list_ != list) list_ = list;
    Deserialize();
}

void JsonHelper::Serialize() {
    if (!list_) {
        LOG(ERROR) << "NULLPTR!!!";
        return;
    }
    QString id;
    if (CurrentCameraId(&id)) SerializeFor(id, *list_);
}

void JsonHelper::Deserialize() {
    if (!list_) {
        LOG(ERROR) << "NULLPTR!!!";
        return;
    }
    QString id;
    if (CurrentCameraId(&id)) DeserializeFor(id, list_);
}

void JsonHelper::GetExposureCurvePoint(QList<ControlPoint*>& points) {
    QString id;
    if (CurrentCameraId(&id)) GetExposureCurvePointFor(id, points);
}

void JsonHelper::UpdateExposureCurvePoint(QList<ControlPoint*> points) {
    QString id;
    if (CurrentCameraId(&id)) UpdateExposureCurvePointFor(id, points);
}

void JsonHelper::SerializeFor(const QString& id, const PtzPositionManager& list) {
    QJsonArray presets;
    for (int i = 0; i < list.rowCount(); ++i) {
        const PtzInfo row = list.At(i);
        if (row.valid) presets.append(WritePreset(row));
    }
    QJsonObject root;
    root.insert(kId, id);
    root.insert(kPtzInfo, presets);
    WriteDocument(GetPresetFilePath(id), root);
}

void JsonHelper::DeserializeFor(const QString& id, PtzPositionManager* list) {
    QJsonObject root;
    if (!ReadDocument(GetPresetFilePath(id), "open ptz file  failed! ", &root)) return;

    const QJsonValue entries = root.value(kPtzInfo);
    if (entries.isArray()) {
        const QJsonArray array = entries.toArray();
        // Objects fill the rows in order; anything else is skipped so no gap opens among
        // the saved rows.
        int row = 0;
        for (int i = 0; i < array.size() && row < list->rowCount(); ++i) {
            if (!array.at(i).isObject()) {
                LOG(ERROR) << "skip preset entry " << i << ": not an object";
                continue;
            }
            PtzInfo info = list->At(row);
            ReadPreset(array.at(i).toObject(), &info);
            list->SetPosition(row, info);
            ++row;
        }
    } else if (!entries.isUndefined()) {
        LOG(ERROR) << "ptz_info is not an array";
    }
    list->FillEmptyPositions();
    list->Refresh();
}

void JsonHelper::GetExposureCurvePointFor(const QString& id, QList<ControlPoint*>& points) {
    const QString path = GetCurveFilePath(id);
    QJsonObject root;
    if (!ReadDocument(path, "open curve file failed!", &root)) return;
    const QJsonArray array = root.value(kCurveInfo).toArray();
    if (array.size() > kMaxCurvePoints) {
        LOG(ERROR) << "curve file has " << array.size() << " points, more than " << kMaxCurvePoints
                   << "; not used";
        SetAside(path);
        return;
    }
    for (const QJsonValue& entry : array) {
        const QJsonObject object = entry.toObject();
        points.append(new ControlPoint(1, static_cast<float>(object.value(kX).toDouble(0)),
                                       static_cast<float>(object.value(kY).toDouble(0))));
    }
}

void JsonHelper::UpdateExposureCurvePointFor(const QString& id, const QList<ControlPoint*>& points) {
    QJsonArray array;
    for (const ControlPoint* point : points) {
        if (!point) continue;
        QJsonObject object;
        object.insert(kX, static_cast<double>(point->x()));
        object.insert(kY, static_cast<double>(point->y()));
        array.append(object);
    }
    QJsonObject root;
    root.insert(kId, id);
    root.insert(kCurveInfo, array);
    WriteDocument(GetCurveFilePath(id), root);
}

QString JsonHelper::GetPresetFilePath(const QString& id) {
    const QString name = FileId(id);
    return CameraFolder(name) + QDir::separator() + name + QStringLiteral(".json");
}

QString JsonHelper::GetCurveFilePath(const QString& id) {
    const QString name = FileId(id);
    return CameraFolder(name) + QDir::separator() + name + QStringLiteral("_curve.json");
}

QString JsonHelper::FileId(const QString& id) {
    if (id.isEmpty()) return QStringLiteral("_");
    if (id == QLatin1String(".") || id == QLatin1String("..")) return QString(id.size(), QLatin1Char('_'));
    QString name = id;
    for (QChar& c : name) {
        if (c == QLatin1Char('/') || c == QLatin1Char('\\') || c.category() == QChar::Other_Control) c = QLatin1Char('_');
    }
    return name;
}

QString JsonHelper::CameraFolder(const QString& name) {
    const QStringList documents = QStandardPaths::standardLocations(QStandardPaths::DocumentsLocation);
    const QString base = documents.isEmpty() ? QDir::homePath() : documents.first();
    const QString folder = base + QStringLiteral("/Zentavix/Quorvane") + QDir::separator() + name;
    if (!QDir(folder).exists()) QDir().mkpath(folder);
    return folder;
}

bool JsonHelper::CurrentCameraId(QString* id) {
    const CameraZenta* camera = Services().cameras->current();
    if (!camera) {
        LOG(ERROR) << "NULLPTR!!!";
        return false;
    }
    *id = camera->displayName();
    return true;
}

}  // namespace Webcam
