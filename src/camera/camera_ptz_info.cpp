#include "camera/camera_ptz_info.h"

#include <QObject>

#include <algorithm>

namespace Webcam {

namespace {

constexpr int kMaxPresets = 6;

// Role numbers are plain integers, not offsets from Qt::UserRole: the QML uses them as such.
enum Role { kRoleName = 0, kRoleSelected = 1, kRoleVisible = 2, kRoleRenamed = 3, kRoleValid = 4 };

}  // namespace

PtzPositionManager::PtzPositionManager(QObject* parent) : QAbstractListModel(parent) {
    roleNames_ = {{kRoleName, "dataName"},
                  {kRoleSelected, "dataSelected"},
                  {kRoleVisible, "dataVisible"},
                  {kRoleRenamed, "dataRenamed"},
                  {kRoleValid, "dataValid"}};
    Retranslate();
    FillEmptyPositions();
}

int PtzPositionManager::rowCount(const QModelIndex&) const { return static_cast<int>(rows_.size()); }

QVariant PtzPositionManager::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || index.row() < 0 || index.row() >= rowCount()) return QVariant(-1);
    const PtzInfo& row = rows_[static_cast<size_t>(index.row())];
    switch (role) {
        case kRoleSelected: return row.selected;
        case kRoleVisible: return row.visible;
        case kRoleRenamed: return row.renamed;
        case kRoleValid: return row.valid;
        default: return row.name;
    }
}

QHash<int, QByteArray> PtzPositionManager::roleNames() const { return roleNames_; }

PtzInfo PtzPositionManager::At(int index) const {
    if (index < 0 || index >= rowCount()) return PtzInfo();
    return rows_[static_cast<size_t>(index)];
}

void PtzPositionManager::setCurItem(int index) {
    for (int row = 0; row < rowCount(); ++row) {
        PtzInfo& info = rows_[static_cast<size_t>(row)];
        const bool selected = row == index;
        if (info.selected == selected) continue;
        info.selected = selected;
        const QModelIndex changed = this->index(row);
        emit dataChanged(changed, changed, {kRoleSelected});
    }
}

int PtzPositionManager::curItem() const {
    const auto it = std::find_if(rows_.begin(), rows_.end(), [](const PtzInfo& row) { return row.selected; });
    return it == rows_.end() ? -1 : static_cast<int>(it - rows_.begin());
}

int PtzPositionManager::MaxCount() const { return kMaxPresets; }

int PtzPositionManager::ValidCount() const {
    return static_cast<int>(std::count_if(rows_.begin(), rows_.end(), [](const PtzInfo& row) { return row.valid; }));
}

void PtzPositionManager::FillEmptyPositions() {
    while (rows_.size() < static_cast<size_t>(kMaxPresets)) rows_.emplace_back();
}

void PtzPositionManager::Retranslate() { namePrefix_ = QObject::tr("Position "); }

}  // namespace Webcam
