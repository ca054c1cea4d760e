#pragma once

#include <QList>
#include <QPointer>
#include <QString>

namespace Webcam {

class ControlPoint;
class PtzPositionManager;

// Reader and writer of the per-camera preset and tone-curve files in the user's Documents
// folder. The plain operations work on the camera controller's current camera, whose display
// name is the file id; the ...For operations take the id and the data themselves.
class JsonHelper {
public:
    static JsonHelper* Instance();

    // Stores the list being edited and loads the current camera's preset file into it.
    void SetPtzPositionManager(PtzPositionManager* list);
    // Writes the current camera's preset file from the stored list.
    void Serialize();
    // Reads the current camera's preset file into the stored list.
    void Deserialize();
    // Appends one new control point (size 1, no parent, owned by the caller) per curve entry.
    void GetExposureCurvePoint(QList<ControlPoint*>& points);
    // Writes the current camera's curve file from the points, in list order.
    void UpdateExposureCurvePoint(QList<ControlPoint*> points);

    // "<Documents>/Zentavix/Quorvane/<id>/<id>.json"; creates the folder when missing.
    QString GetPresetFilePath(const QString& id);
    // "<Documents>/Zentavix/Quorvane/<id>/<id>_curve.json"; creates the folder when missing.
    QString GetCurveFilePath(const QString& id);

    void SerializeFor(const QString& id, const PtzPositionManager& list);
    void DeserializeFor(const QString& id, PtzPositionManager* list);
    void GetExposureCurvePointFor(const QString& id, QList<ControlPoint*>& points);
    void UpdateExposureCurvePointFor(const QString& id, const QList<ControlPoint*>& points);

    // The id as a plain folder and file name: separators and control characters become
    // "_", and "", "." and ".." are replaced, so no camera names a path outside its folder.
    static QString FileId(const QString& id);

private:
    JsonHelper() = default;

    // The current camera's display name; false (logged) without controller or camera.
    static bool CurrentCameraId(QString* id);
    static QString CameraFolder(const QString& id);

    QPointer<PtzPositionManager> list_;
};

}  // namespace Webcam
