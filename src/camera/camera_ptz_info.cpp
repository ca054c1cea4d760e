/*
 * Holds the camera presets as a Qt list model with a fixed number of rows, in which unused places
 * are invalid rows. Edits work on the rows and then pad them, so the row count stays the same
 * while ValidCount tells how many are in use. setCurItem, Remove and Clear finish with a model
 * reset; SetPosition changes its row without one.
 */
#include "camera/camera_ptz_info.h"

#include "utilities/log/logger.h"

#include <QObject>
#include <QStringList>

#include <algorithm>

namespace Webcam {

namespace {

constexpr int kMaxPresets = 6;

// Every field but the row's own selection.
void CopyKeepingSelection(PtzInfo& row, const PtzInfo& info) {
    const bool selected = row.selected;
    row = info;
    row.selected = selected;
}

}  // namespace

PtzPositionManager::PtzPositionManager(QObject* parent) : QAbstractListModel(parent) {
    roleNames_ = {{NameRole, "dataName"},
                  {SelectedRole, "dataSelected"},
                  {VisibleRole, "dataVisible"},
                  {RenamedRole, "dataRenamed"},
                  {ValidRole, "dataValid"}};
    Retranslate();
    rows_.clear();
    FillEmptyPositions();
}

int PtzPositionManager::rowCount(const QModelIndex&) const { return static_cast<int>(rows_.size()); }

QVariant PtzPositionManager::data(const QModelIndex& index, int role) const {
    // The bounds check also covers an index kept from elsewhere; -1 stands for "no such row".
    if (!index.isValid() || index.row() < 0 || index.row() >= rowCount()) return QVariant(-1);
    const PtzInfo& row = rows_[static_cast<size_t>(index.row())];
    switch (role) {
        case SelectedRole: return row.selected;
        case VisibleRole: return row.visible;
        case RenamedRole: return row.renamed;
        case ValidRole: return row.valid;
        default: return row.name;
    }
}

QHash<int, QByteArray> PtzPositionManager::roleNames() const { return roleNames_; }

// The row at index is skipped, so a preset may keep its own name; -1 compares against every valid
// row.
bool PtzPositionManager::nameExist(int index, QString name) {
    for (int i = 0; i < rowCount(); ++i) {
        const PtzInfo& row = rows_[static_cast<size_t>(i)];
        if (i != index && row.valid && row.name == name) return true;
    }
    return false;
}

QVariant PtzPositionManager::name(int index) {
    // Bounded by the count of valid rows, so it relies on these standing before the empty ones.
    if (index < 0 || index >= ValidCount()) return QString();
    return rows_[static_cast<size_t>(index)].name;
}

// An index that matches no row, such as -1, clears the selection, and curItem then gives -1.
void PtzPositionManager::setCurItem(int index) {
    for (int i = 0; i < rowCount(); ++i) rows_[static_cast<size_t>(i)].selected = (i == index);
    LOG(VERBOSE) << "begin UpdateModel";
    Refresh();
    LOG(VERBOSE) << "end UpdateModel";
}

int PtzPositionManager::curItem() const {
    const auto it = std::find_if(rows_.begin(), rows_.end(), [](const PtzInfo& row) { return row.selected; });
    return it == rows_.end() ? -1 : static_cast<int>(it - rows_.begin());
}

int PtzPositionManager::MaxCount() const { return kMaxPresets; }

int PtzPositionManager::ValidCount() const {
    return static_cast<int>(std::count_if(rows_.begin(), rows_.end(), [](const PtzInfo& row) { return row.valid; }));
}

// With every row valid this gives the row count, one past the last row.
int PtzPositionManager::FirstFreeRow() const {
    const auto it = std::find_if(rows_.begin(), rows_.end(), [](const PtzInfo& row) { return !row.valid; });
    return static_cast<int>(it - rows_.begin());
}

PtzInfo PtzPositionManager::At(int index) const {
    if (index < 0 || index >= rowCount()) return PtzInfo();
    return rows_[static_cast<size_t>(index)];
}

// An index outside the list writes to the last row if that is still free; with a full list the
// call changes nothing.
void PtzPositionManager::SetPosition(int index, const PtzInfo& info) {
    if (index >= 0 && index < rowCount())
        CopyKeepingSelection(rows_[static_cast<size_t>(index)], info);
    else if (!rows_.empty() && !rows_.back().valid)
        CopyKeepingSelection(rows_.back(), info);
    FillEmptyPositions();
}

void PtzPositionManager::Remove(int index) {
    if (index < 0 || index >= rowCount()) return;
    // Later rows move up and take their selection with them; removing the selected row leaves none
    // selected.
    rows_.erase(rows_.begin() + index);
    FillEmptyPositions();
    Refresh();
}

void PtzPositionManager::Clear() {
    rows_.clear();
    FillEmptyPositions();
    Refresh();
}

void PtzPositionManager::FillEmptyPositions() {
    while (rows_.size() < static_cast<size_t>(kMaxPresets)) rows_.emplace_back();
}

void PtzPositionManager::Refresh() {
    beginResetModel();
    endResetModel();
}

QString PtzPositionManager::DefaultName() const {
    return namePrefix_ + QLatin1Char(' ') + QString::number(NextDefaultNameIndex());
}

// Finds the lowest gap in the sorted numbers: 1 and 3 give 2, since 3 exceeds its place 2; 1 and 2
// give 3. Text that is not a number counts as 0. Zeros and duplicates can make it pass over a free
// number, but never return a taken one.
int PtzPositionManager::NextDefaultNameIndex() const {
    std::vector<int> taken;
    for (const PtzInfo& row : rows_) {
        if (!row.valid || !row.name.contains(namePrefix_, Qt::CaseSensitive)) continue;
        const QStringList parts = row.name.split(namePrefix_, Qt::KeepEmptyParts, Qt::CaseSensitive);
        if (parts.size() >= 2) taken.push_back(parts[1].trimmed().toInt());
    }
    std::sort(taken.begin(), taken.end());
    for (size_t i = 0; i < taken.size(); ++i) {
        if (taken[i] > static_cast<int>(i) + 1) return static_cast<int>(i) + 1;
    }
    return static_cast<int>(taken.size()) + 1;
}

// Only the prefix changes: names already stored stay as they are, and those without the new prefix
// no longer count in the numbering.
void PtzPositionManager::Retranslate() { namePrefix_ = QObject::tr("Position "); }

}  // namespace Webcam
