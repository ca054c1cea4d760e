/*
 * Exercises the preset list model through its public calls: rows go in with SetPosition, and come
 * back through At, data, name and the counters. The list has six rows at all times, so "empty"
 * means a row whose valid flag is unset, not a missing row. The name tests build on each other:
 * NamePrefix supplies the prefix, NextDefaultNameIndex picks a number from the saved rows, and
 * DefaultName joins the two. Several tests also count modelReset, because callers see which
 * operations reset the model and which do not.
 */
#include "camera/camera_ptz_info.h"

#include "utilities/helper/helper.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QSignalSpy>
#include <QStringList>
#include <QTranslator>

#include <memory>

using Webcam::PtzInfo;
using Webcam::PtzPositionManager;

namespace {

// The values differ from those of a default row (pan 10 against 1, zoom 250 against 100), so a
// preset that was not stored cannot pass for one that was.
PtzInfo Saved(const QString& name, int pan = 10, int tilt = -20) {
    PtzInfo info;
    info.name = name;
    info.pan = pan;
    info.tilt = tilt;
    info.zoom = 250;
    info.video_mode = 5;
    info.roll = 30;
    info.visible = true;
    info.valid = true;
    return info;
}

void ExpectDefaultRow(const PtzInfo& row) {
    EXPECT_TRUE(row.name.isEmpty());
    EXPECT_EQ(row.pan, 1);
    EXPECT_EQ(row.tilt, 1);
    EXPECT_EQ(row.zoom, 100);
    EXPECT_EQ(row.video_mode, 0);
    EXPECT_EQ(row.roll, 0);
    EXPECT_EQ(row.whiteboard_extend, std::vector<uint8_t>(36, 0));
    EXPECT_FALSE(row.selected || row.renamed || row.visible || row.valid);
}

// A list whose first rows hold presets with the given names.
std::unique_ptr<PtzPositionManager> ListWith(const QStringList& names) {
    // Held by pointer because the model is a QObject, which can be neither copied nor moved out of
    // the function.
    auto list = std::make_unique<PtzPositionManager>();
    for (int i = 0; i < names.size(); ++i) list->SetPosition(i, Saved(names[i]));
    return list;
}

// Free rows are included as empty strings, so an expected list needs six entries.
QStringList Names(const PtzPositionManager& list) {
    QStringList names;
    for (int i = 0; i < list.rowCount(); ++i) names << list.At(i).name;
    return names;
}

}  // namespace

TEST(PtzPositionManagerTest, NewListHasSixDefaultRowsAndItsRoles) {
    PtzPositionManager list;
    ASSERT_EQ(list.rowCount(), 6);
    EXPECT_EQ(list.MaxCount(), 6);
    EXPECT_EQ(list.ValidCount(), 0);
    for (int i = 0; i < 6; ++i) ExpectDefaultRow(list.At(i));

    const QHash<int, QByteArray> roles = list.roleNames();
    EXPECT_EQ(roles, (QHash<int, QByteArray>{
                         {0, "dataName"}, {1, "dataSelected"}, {2, "dataVisible"}, {3, "dataRenamed"}, {4, "dataValid"}}));

    // Row 6 is one past the end and QModelIndex() names no row; both give -1, which differs from
    // the false of a real but free row.
    EXPECT_EQ(list.data(list.index(6), 0), QVariant(-1));
    EXPECT_EQ(list.data(QModelIndex(), 4), QVariant(-1));
    EXPECT_EQ(list.data(list.index(0), 4), QVariant(false));
    // At answers an index outside the list with a default row, so its result alone does not tell a
    // free row from a wrong index.
    ExpectDefaultRow(list.At(-1));
    ExpectDefaultRow(list.At(6));
}

TEST(PtzPositionManagerTest, DataGivesTheFlagsByRoleAndTheNameOtherwise) {
    PtzInfo info = Saved("Desk");
    info.renamed = true;
    auto list = std::make_unique<PtzPositionManager>();
    list->SetPosition(0, info);
    // The selection is made here and not in info, because SetPosition ignores the selected flag it
    // is given.
    list->setCurItem(0);
    const QModelIndex row = list->index(0);
    EXPECT_EQ(list->data(row, 0), QVariant("Desk"));
    EXPECT_EQ(list->data(row, 1), QVariant(true));
    EXPECT_EQ(list->data(row, 2), QVariant(true));
    EXPECT_EQ(list->data(row, 3), QVariant(true));
    EXPECT_EQ(list->data(row, 4), QVariant(true));
    EXPECT_EQ(list->data(row, Qt::UserRole + 7), QVariant("Desk"));
}

TEST(PtzPositionManagerTest, SetCurItemSelectsOneRowAndAlwaysResets) {
    auto list = ListWith({"A", "B", "C"});
    QSignalSpy reset(list.get(), &QAbstractItemModel::modelReset);
    list->setCurItem(1);
    EXPECT_EQ(list->curItem(), 1);
    list->setCurItem(1);
    EXPECT_EQ(reset.count(), 2) << "a call that changes nothing still resets the model";
    // Row 1 is selected anew on each pass, so every outside index has a selection to clear.
    for (int outside : {-1, 6, 7}) {
        list->setCurItem(1);
        list->setCurItem(outside);
        EXPECT_EQ(list->curItem(), -1) << outside;
        for (int i = 0; i < 6; ++i) EXPECT_FALSE(list->At(i).selected);
    }
}

// The index names the row that is asking, and that row is left out of the search. A preset can
// therefore keep its own name when it is edited.
TEST(PtzPositionManagerTest, NameExistCountsOnlyOtherSavedRows) {
    auto list = ListWith({"Position 1", "Desk", "Position 1"});
    struct Case {
        int index;
        QString name;
        bool exists;
    };
    const Case cases[] = {
        {2, "Position 1", true},  // row 0 has it
        {0, "Position 1", true},  // row 2 has it
        {1, "Desk", false},       // only the row itself
        {0, "Desk", true},
        {1, "desk", false},       // exact text
        {0, "", false},           // default rows' empty names never count
    };
    for (const Case& c : cases) EXPECT_EQ(list->nameExist(c.index, c.name), c.exists) << c.index << " " << c.name.toStdString();

    auto single = ListWith({"A", "B", "Position 1"});
    EXPECT_FALSE(single->nameExist(2, "Position 1"));
    EXPECT_TRUE(single->nameExist(0, "Position 1"));
}

TEST(PtzPositionManagerTest, NameIsEmptyOutsideTheSavedRows) {
    auto list = ListWith({"A", "B"});
    EXPECT_EQ(list->name(1).toString(), "B");
    // Rows 2 and 5 exist but are not saved, while -1 and 6 lie outside the list; all four look the
    // same to the caller.
    for (int index : {-1, 2, 5, 6}) {
        EXPECT_TRUE(list->name(index).toString().isEmpty()) << index;
    }
}

TEST(PtzPositionManagerTest, SetPositionKeepsTheRowsSelectionAndFallsBackToAFreeLastRow) {
    auto list = ListWith({"A", "B"});
    list->setCurItem(1);
    QSignalSpy reset(list.get(), &QAbstractItemModel::modelReset);

    // The update says unselected, yet row 1 stays selected: selection belongs to the row and only
    // the other values are replaced.
    PtzInfo update = Saved("B2", 7, 8);
    update.selected = false;
    list->SetPosition(1, update);
    EXPECT_TRUE(list->At(1).selected);
    EXPECT_EQ(list->At(1).name, "B2");
    EXPECT_EQ(list->At(1).pan, 7);

    PtzInfo selected = Saved("C");
    selected.selected = true;
    list->SetPosition(2, selected);
    EXPECT_FALSE(list->At(2).selected);

    // Index 9 is past the end, so the preset lands in row 5 while that row is free. The second
    // call finds row 5 saved and changes nothing.
    list->SetPosition(9, Saved("Last"));
    EXPECT_EQ(list->At(5).name, "Last");
    list->SetPosition(9, Saved("Again"));  // the last row is saved now
    EXPECT_EQ(list->At(5).name, "Last");
    EXPECT_EQ(list->rowCount(), 6);
    EXPECT_EQ(reset.count(), 0);
}

TEST(PtzPositionManagerTest, RemoveMovesLaterRowsUpWithTheirFlags) {
    auto list = ListWith({"A", "B", "C"});
    list->setCurItem(2);
    QSignalSpy reset(list.get(), &QAbstractItemModel::modelReset);
    // C moves from row 2 to row 1 and takes its selection along; a default row fills the end,
    // which keeps the count at six.
    list->Remove(1);
    EXPECT_EQ(Names(*list), (QStringList{"A", "C", "", "", "", ""}));
    EXPECT_TRUE(list->At(1).selected);
    EXPECT_EQ(list->ValidCount(), 2);
    EXPECT_EQ(list->FirstFreeRow(), 2);
    ExpectDefaultRow(list->At(5));
    EXPECT_EQ(reset.count(), 1);

    for (int outside : {-1, 6}) list->Remove(outside);
    EXPECT_EQ(Names(*list), (QStringList{"A", "C", "", "", "", ""}));
    EXPECT_EQ(reset.count(), 1);

    list->Clear();
    EXPECT_EQ(list->rowCount(), 6);
    EXPECT_EQ(list->ValidCount(), 0);
    EXPECT_EQ(reset.count(), 2);
}

TEST(PtzPositionManagerTest, NextDefaultNameIndexTakesTheFirstGap) {
    // Only supplies the prefix, so the cases do not depend on its wording.
    PtzPositionManager probe;
    const QString p = probe.NamePrefix();
    struct Case {
        QStringList names;
        int next;
    };
    // Each result is the first place, counted from 1, whose number in sorted order is larger than
    // the place. For 1 and 3 the second place holds 3, so 2 is free; for 1 and 1 no place is
    // exceeded, so the next is 3.
    const Case cases[] = {
        {{}, 1},
        {{p + "1", p + "2"}, 3},
        {{p + "2"}, 1},
        {{p + "1", p + "3"}, 2},
        {{p + "3", p + "1"}, 2},
        {{p + "1", p + "1"}, 3},             // duplicates take places
        {{p + " 2 ", p + "1"}, 3},           // blanks around the number
        {{p + "x"}, 2},                      // not a number counts as 0
        {{"Desk", "Position1", p + "1"}, 2},  // other names do not count
        {{p + "1" + p + "5"}, 2},            // the second part only
    };
    for (const Case& c : cases) {
        auto list = ListWith(c.names);
        EXPECT_EQ(list->NextDefaultNameIndex(), c.next) << c.names.join('|').toStdString();
    }

    // Default rows never count, whatever their name.
    PtzPositionManager list;
    PtzInfo unsaved;
    unsaved.name = p + "1";
    list.SetPosition(0, unsaved);
    EXPECT_EQ(list.NextDefaultNameIndex(), 1);
}

TEST(PtzPositionManagerTest, DefaultNameFollowsTheTranslation) {
    // Registers the compiled-in translation files, which a resource linked from a static library
    // needs before it can be loaded.
    Q_INIT_RESOURCE(orlo_translations);
    {
        PtzPositionManager list;
        // The prefix already ends in a blank and the name adds another before the number.
        EXPECT_EQ(list.DefaultName(), "Position  1") << "untranslated prefix keeps its blank";
    }
    QTranslator english;
    ASSERT_TRUE(english.load(Webcam::Helper::GetLanguageFile("English")));
    QCoreApplication::installTranslator(&english);
    PtzPositionManager list;
    EXPECT_EQ(list.DefaultName(), "Position 1");
    list.SetPosition(0, Saved(list.DefaultName()));
    list.SetPosition(1, Saved(list.DefaultName()));
    list.SetPosition(2, Saved(list.DefaultName()));
    // Leaves "Position 1" and "Position 3" in rows 0 and 1. The first free row is then 2 and the
    // first free number is 2, so the new name follows "Position 3" in the list.
    list.Remove(1);
    list.SetPosition(list.FirstFreeRow(), Saved(list.DefaultName()));
    EXPECT_EQ(Names(list), (QStringList{"Position 1", "Position 3", "Position 2", "", "", ""}));

    QCoreApplication::removeTranslator(&english);
    list.Retranslate();
    EXPECT_EQ(list.NamePrefix(), "Position ");
}
