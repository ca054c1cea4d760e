#pragma once

#include <QAbstractListModel>
#include <QHash>
#include <QString>

#include <cstdint>
#include <vector>

namespace Webcam {

// One preset position of a camera.
struct PtzInfo {
    QString name;
    std::int32_t pan = 1;
    std::int32_t tilt = 1;
    std::int32_t zoom = 100;
    std::int32_t video_mode = 0;
    std::int32_t roll = 0;
    std::vector<std::uint8_t> whiteboard_extend = std::vector<std::uint8_t>(36, 0);
    bool selected = false;
    bool renamed = false;
    bool visible = false;
    bool valid = false;
};

// The six preset rows of one camera as QML shows them.
class PtzPositionManager : public QAbstractListModel {
    Q_OBJECT

public:
    explicit PtzPositionManager(QObject* parent = nullptr);

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

    // The row at index, or a default row outside the rows.
    PtzInfo At(int index) const;
    int MaxCount() const;
    int ValidCount() const;
    // Appends default rows until there are six; no model reset.
    void FillEmptyPositions();
    // Takes the default-name prefix again from the current translation.
    void Retranslate();
    QString NamePrefix() const { return namePrefix_; }

public slots:
    // Selects row index and deselects the others; an index outside the rows deselects all.
    void setCurItem(int index);
    // The first selected row, -1 when none.
    int curItem() const;

private:
    QHash<int, QByteArray> roleNames_;
    std::vector<PtzInfo> rows_;
    QString namePrefix_;
};

}  // namespace Webcam
