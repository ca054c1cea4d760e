#pragma once

#include <QAbstractListModel>
#include <QHash>
#include <QString>
#include <QVariant>

#include <cstdint>
#include <vector>

namespace Webcam {

// One preset position of a camera. The defaults are those of an empty slot.
struct PtzInfo {
    static constexpr int kWhiteboardBytes = 36;

    QString name;
    std::int32_t pan = 1;
    std::int32_t tilt = 1;
    std::int32_t zoom = 100;
    std::int32_t video_mode = 0;
    std::int32_t roll = 0;
    std::vector<std::uint8_t> whiteboard_extend = std::vector<std::uint8_t>(kWhiteboardBytes, 0);
    bool selected = false;
    bool renamed = false;
    bool visible = false;
    bool valid = false;
};

// The six preset rows of one camera as QML shows them. Saved rows come first because the
// panels save into the first free row and deleting moves later rows up.
class PtzPositionManager : public QAbstractListModel {
    Q_OBJECT

public:
    // Role numbers are plain integers, not offsets from Qt::UserRole: the QML uses them as such.
    enum Role { NameRole = 0, SelectedRole = 1, VisibleRole = 2, RenamedRole = 3, ValidRole = 4 };

    explicit PtzPositionManager(QObject* parent = nullptr);

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

public slots:
    // Another saved row (not index) already has exactly this name.
    bool nameExist(int index, QString name);
    // Name of a saved row; an empty text for any other index.
    QVariant name(int index);
    // Selects row index and deselects the others; any index outside the rows deselects all.
    void setCurItem(int index);
    // First selected row, -1 when none.
    int curItem() const;

public:
    int MaxCount() const;
    int ValidCount() const;
    // First row that holds no saved preset, MaxCount() when all are saved.
    int FirstFreeRow() const;
    // The row at index, or a default row for an index outside the rows.
    PtzInfo At(int index) const;
    // Copies every field but selected into row index, or into the last row when index is
    // outside the rows and that row holds no saved preset; no model reset.
    void SetPosition(int index, const PtzInfo& info);
    // Deletes a preset: later rows move up, a default row is added at the end.
    void Remove(int index);
    void Clear();
    // Appends default rows until there are six; no model reset.
    void FillEmptyPositions();
    // Makes the views reload the rows.
    void Refresh();
    // Name for a new preset: the prefix, a blank and NextDefaultNameIndex().
    QString DefaultName() const;
    // Number for a new preset's default name: the first gap in the sorted numbers of the saved
    // default-named presets (duplicates take places too), else one past their count.
    int NextDefaultNameIndex() const;
    // Takes the default-name prefix again from the current translation.
    void Retranslate();
    QString NamePrefix() const { return namePrefix_; }

private:
    QHash<int, QByteArray> roleNames_;
    std::vector<PtzInfo> rows_;
    QString namePrefix_;
};

}  // namespace Webcam
