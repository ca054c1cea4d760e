/*
 * Checks how JsonHelper keeps camera presets and exposure curves as JSON files, one folder per
 * camera id, and reads them back into a PtzPositionManager or a list of ControlPoint. A test
 * either saves through the helper and inspects the bytes, or plants a file with WriteAll and loads
 * it. The files stay on disk after a test and the helper is one shared instance, so the tests use
 * camera ids of their own. Some of them need those folders to be absent at the start, which calls
 * for a fresh documents folder. Log output is checked with a LogCapture created before the call in
 * question.
 */
#include "utilities/helper/json_helper.h"

#include "camera/camera_ptz_info.h"
#include "log_capture.h"
#include "modules/spline/spline.h"
#include "utilities/helper/helper.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTranslator>

#include <csignal>
#include <functional>
#include <memory>

#include <sys/resource.h>

using Webcam::ControlPoint;
using Webcam::JsonHelper;
using Webcam::PtzInfo;
using Webcam::PtzPositionManager;

namespace {

// Builds the expected root folder without asking JsonHelper, so the path checks do not compare the
// helper with itself.
QString Quorvane() {
    return QStandardPaths::standardLocations(QStandardPaths::DocumentsLocation).first() +
           QStringLiteral("/Zentavix/Quorvane");
}

// An unreadable file and an empty one both give an empty array, so a test that compares two reads
// must first make sure that one of them is not empty.
QByteArray ReadAll(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Returns void because ASSERT_TRUE leaves the function with a plain return. A failed open
// therefore ends only this helper and marks the test as failed, while the caller carries on.
void WriteAll(const QString& path, const QByteArray& data) {
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(data);
}

// The whiteboard bytes are filled for any mode, so a test can see which modes lose them on the way
// through a file. They run from 200 to 235 for 36 bytes and so fit into eight bits.
PtzInfo Preset(const QString& name, int mode) {
    PtzInfo info;
    info.name = name;
    info.pan = 10;
    info.tilt = -20;
    info.zoom = 250;
    info.roll = 30;
    info.video_mode = mode;
    for (int k = 0; k < PtzInfo::kWhiteboardBytes; ++k) info.whiteboard_extend[static_cast<size_t>(k)] = 200 + k;
    info.visible = true;
    info.valid = true;
    return info;
}

// A list of six rows whose rows hold the given presets.
std::unique_ptr<PtzPositionManager> ListOf(const std::vector<PtzInfo>& presets) {
    // The list is a Qt model, and QObjects can be neither copied nor moved, so it is handed out
    // through an owning pointer.
    auto list = std::make_unique<PtzPositionManager>();
    for (size_t i = 0; i < presets.size(); ++i) list->SetPosition(static_cast<int>(i), presets[i]);
    return list;
}

// The colon and the space are part of each key, as they are in the saved files.
QJsonObject PresetObject(const QString& name, int yaw, int pitch) {
    return QJsonObject{{"name: ", name}, {"yaw: ", yaw}, {"pitch: ", pitch}, {"zoom: ", 120}, {"roll: ", 0}, {"video_mode: ", 0}};
}

// Asking for the path also creates the camera's folder, which WriteAll needs in order to open the
// file.
void WritePresetFile(const QString& id, const QJsonArray& presets) {
    WriteAll(JsonHelper::Instance()->GetPresetFilePath(id),
             QJsonDocument(QJsonObject{{"id", id}, {"ptz_info", presets}}).toJson());
}

// Lowers the largest file this process may write; writes beyond it fail with EFBIG.
class FileSizeLimit {
public:
    // The signal is ignored before the limit drops, because the default action of SIGXFSZ ends the
    // process and write would never get to return its error. The limit covers the whole process,
    // so the log file is held to it as well.
    explicit FileSizeLimit(rlim_t bytes) {
        getrlimit(RLIMIT_FSIZE, &old_);
        oldHandler_ = std::signal(SIGXFSZ, SIG_IGN);
        // Starts from the old values so that the hard limit stays as it was. An ordinary process
        // may raise its soft limit again only up to the hard one.
        rlimit lowered = old_;
        lowered.rlim_cur = bytes;
        setrlimit(RLIMIT_FSIZE, &lowered);
    }
    // Undoes the constructor with the limit first, so that no write can meet the lowered limit
    // while the old signal action is back in force.
    ~FileSizeLimit() {
        setrlimit(RLIMIT_FSIZE, &old_);
        std::signal(SIGXFSZ, oldHandler_);
    }

private:
    rlimit old_{};
    void (*oldHandler_)(int) = nullptr;
};

}  // namespace

TEST(JsonHelperTest, FilesLiveInTheCameraFolderWhichTheFirstPathCreates) {
    const QString folder = Quorvane() + "/Orlo-A1B2C3";
    // Has to come before the first path request, since that request creates the folder.
    ASSERT_FALSE(QFileInfo::exists(folder));
    EXPECT_EQ(JsonHelper::Instance()->GetPresetFilePath("Orlo-A1B2C3"), folder + "/Orlo-A1B2C3.json");
    EXPECT_TRUE(QFileInfo(folder).isDir());
    EXPECT_EQ(JsonHelper::Instance()->GetCurveFilePath("Orlo-A1B2C3"), folder + "/Orlo-A1B2C3_curve.json");
}

TEST(JsonHelperTest, HostileIdsStayInsideTheirFolder) {
    // Slashes, backslashes and the line break each become an underscore, while dots stay when
    // other characters stand beside them: ../x turns into .._x. An id made only of one or two dots
    // has them replaced too, and an empty id becomes a single underscore, so a folder name is left
    // in each case.
    const struct {
        QString id;
        QString name;
    } cases[] = {
        {"../x", ".._x"}, {"a/b", "a_b"}, {"..\\..\\y", ".._.._y"}, {"..", "__"}, {".", "_"}, {"", "_"},
        {"Orlo-/../..", "Orlo-_.._.."}, {QString("a") + QChar('\n') + "b", "a_b"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.id.toStdString());
        EXPECT_EQ(JsonHelper::FileId(c.id), c.name);
        const QString preset = JsonHelper::Instance()->GetPresetFilePath(c.id);
        const QString curve = JsonHelper::Instance()->GetCurveFilePath(c.id);
        const QString folder = QFileInfo(preset).absolutePath();
        // canonicalPath resolves links and dot-dot parts and is empty for a folder that does not
        // exist, so this shows both that the folder was made and that it lies directly below the
        // root.
        EXPECT_EQ(QDir(folder).canonicalPath(), QDir(Quorvane()).canonicalPath() + "/" + c.name);
        EXPECT_EQ(QFileInfo(curve).absolutePath(), folder);
        EXPECT_EQ(QFileInfo(preset).fileName(), c.name + ".json");
    }
    // These are the places the raw ids would have reached: a folder beside the root for ../x, and
    // a parent folder for a/b.
    EXPECT_FALSE(QFileInfo::exists(QDir(Quorvane()).filePath("../x")));
    EXPECT_FALSE(QFileInfo::exists(QDir(Quorvane()).filePath("a")));
    EXPECT_EQ(JsonHelper::FileId("Orlo-A1B2C3"), "Orlo-A1B2C3") << "plain names stay as they are";
}

TEST(JsonHelperTest, PresetFileHoldsTheSavedRowsInQtsIndentedSortedForm) {
    auto list = ListOf({Preset("Desk", 5)});
    JsonHelper::Instance()->SerializeFor("Orlo-FORMAT", *list);
    // Compares the whole file byte for byte. QJsonObject keeps its keys sorted, so pitch comes
    // before yaw whatever the order of insertion, and the five rows without a preset leave no
    // entry.
    const QByteArray expected =
        "{\n"
        "    \"id\": \"Orlo-FORMAT\",\n"
        "    \"ptz_info\": [\n"
        "        {\n"
        "            \"name: \": \"Desk\",\n"
        "            \"pitch: \": -20,\n"
        "            \"roll: \": 30,\n"
        "            \"video_mode: \": 5,\n"
        "            \"yaw: \": 10,\n"
        "            \"zoom: \": 250\n"
        "        }\n"
        "    ]\n"
        "}\n";
    EXPECT_EQ(ReadAll(JsonHelper::Instance()->GetPresetFilePath("Orlo-FORMAT")), expected);
}

TEST(JsonHelperTest, SaveAndLoadRoundTripsEveryModeAndOnlyWhiteboardCarriesItsBytes) {
    const std::vector<PtzInfo> presets = {Preset("Normal", 0), Preset("Board", 4), Preset("Overhead", 5)};
    auto saved = ListOf(presets);
    saved->Remove(5);  // deleting leaves only valid rows to write
    JsonHelper::Instance()->SerializeFor("Orlo-ROUND", *saved);

    const QJsonObject root =
        QJsonDocument::fromJson(ReadAll(JsonHelper::Instance()->GetPresetFilePath("Orlo-ROUND"))).object();
    const QJsonArray written = root.value("ptz_info").toArray();
    ASSERT_EQ(written.size(), 3);
    EXPECT_EQ(written[0].toObject().size(), 6);
    // Six ordinary keys plus one key for each of the 36 whiteboard bytes. The last one holds 200 +
    // 35 = 235.
    EXPECT_EQ(written[1].toObject().size(), 6 + 36);
    EXPECT_EQ(written[1].toObject().value("whiteboard_extend35: ").toInt(), 235);
    EXPECT_EQ(written[2].toObject().size(), 6);

    PtzPositionManager loaded;
    QSignalSpy reset(&loaded, &QAbstractItemModel::modelReset);
    JsonHelper::Instance()->DeserializeFor("Orlo-ROUND", &loaded);
    // The load announces itself once for the whole list, not once per row.
    EXPECT_EQ(reset.count(), 1);
    EXPECT_EQ(loaded.ValidCount(), 3);
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        const PtzInfo row = loaded.At(i);
        EXPECT_EQ(row.name, presets[static_cast<size_t>(i)].name);
        EXPECT_EQ(row.pan, 10);
        EXPECT_EQ(row.tilt, -20);
        EXPECT_EQ(row.zoom, 250);
        EXPECT_EQ(row.roll, 30);
        EXPECT_EQ(row.video_mode, presets[static_cast<size_t>(i)].video_mode);
        EXPECT_TRUE(row.visible && row.valid);
    }
    EXPECT_EQ(loaded.At(1).whiteboard_extend, presets[1].whiteboard_extend);
    // The saved preset did have bytes here, but mode 0 does not write them, so the loaded row
    // holds zeros.
    EXPECT_EQ(loaded.At(0).whiteboard_extend, std::vector<uint8_t>(36, 0));
}

TEST(JsonHelperTest, OlderKeysAreConverted) {
    // The older pan and tilt values are divided by 360 on loading: 36000 gives 100 and -720 gives
    // -2. The old flag wins over video_mode, so the row ends in mode 1 and its whiteboard byte 9
    // is not taken over.
    QJsonObject board{{"name: ", "Old board"}, {"pan: ", 36000}, {"tilt: ", -720}, {"zoom: ", 100}, {"roll: ", 0},
                      {"is_white_board: ", true}, {"video_mode: ", 4}, {"whiteboard_extend0: ", 9}};
    // Both values are just short of one whole step of 360, so they become 0 from either side.
    QJsonObject plain{{"name: ", "Old"}, {"pan: ", 359}, {"tilt: ", -359}, {"is_white_board: ", false}};
    // With no flag present video_mode is taken as it stands. -723 / 360 gives -2, where rounding
    // down would give -3.
    QJsonObject truncated{{"name: ", "Neg"}, {"pan: ", -723}, {"tilt: ", 361}, {"video_mode: ", 2}};
    WritePresetFile("Orlo-OLD", {board, plain, truncated});

    PtzPositionManager list;
    JsonHelper::Instance()->DeserializeFor("Orlo-OLD", &list);
    EXPECT_EQ(list.At(0).pan, 100);
    EXPECT_EQ(list.At(0).tilt, -2);
    EXPECT_EQ(list.At(0).video_mode, 1) << "the old flag gives 1, not the whiteboard mode";
    EXPECT_EQ(list.At(0).whiteboard_extend, std::vector<uint8_t>(36, 0));
    EXPECT_EQ(list.At(1).pan, 0);
    EXPECT_EQ(list.At(1).tilt, 0);
    EXPECT_EQ(list.At(1).video_mode, 0);
    EXPECT_EQ(list.At(2).pan, -2) << "division truncates toward zero";
    EXPECT_EQ(list.At(2).tilt, 1);
    EXPECT_EQ(list.At(2).video_mode, 2);
}

TEST(JsonHelperTest, OnlySixEntriesAreReadAndLaterRowsKeepTheirContent) {
    QJsonArray seven;
    // Entry P6 has no row to go to, so the list must stop at P5 without growing.
    for (int i = 0; i < 7; ++i) seven.append(PresetObject(QString("P%1").arg(i), i, -i));
    WritePresetFile("Orlo-SEVEN", seven);
    PtzPositionManager list;
    JsonHelper::Instance()->DeserializeFor("Orlo-SEVEN", &list);
    EXPECT_EQ(list.rowCount(), 6);
    EXPECT_EQ(list.ValidCount(), 6);
    EXPECT_EQ(list.At(5).name, "P5");

    WritePresetFile("Orlo-TWO", {PresetObject("A", 1, 2), PresetObject("B", 3, 4)});
    PtzInfo renamed = Preset("Kept", 0);
    renamed.renamed = true;
    // Three rows meet a file of two entries: the first two are overwritten and the third stays
    // valid. The renamed and selected marks of the first row are not in the file, so loading must
    // leave them alone.
    auto existing = ListOf({renamed, Preset("Also kept", 0), Preset("Third", 0)});
    existing->setCurItem(0);
    JsonHelper::Instance()->DeserializeFor("Orlo-TWO", existing.get());
    EXPECT_EQ(existing->At(0).name, "A");
    EXPECT_TRUE(existing->At(0).renamed && existing->At(0).selected) << "flags of the row stay";
    EXPECT_EQ(existing->At(1).name, "B");
    EXPECT_EQ(existing->At(2).name, "Third");
    EXPECT_TRUE(existing->At(2).valid);
}

TEST(JsonHelperTest, CorruptFileChangesNothingAndIsLeftAlone) {
    // Registers the translation resource explicitly, because a linker may drop its automatic
    // registration when it comes from a static library, and the load below would then find
    // nothing.
    Q_INIT_RESOURCE(orlo_translations);
    QTranslator english;
    ASSERT_TRUE(english.load(Webcam::Helper::GetLanguageFile("English")));
    QCoreApplication::installTranslator(&english);

    const QString path = JsonHelper::Instance()->GetPresetFilePath("Orlo-CORRUPT");
    // The text stops in the middle of an entry whose name can already be read, and not even that
    // name may reach the list.
    const QByteArray corrupt = "{\"id\": \"Orlo-CORRUPT\", \"ptz_info\": [ {\"name: \": \"A\",";
    WriteAll(path, corrupt);
    auto list = ListOf({Preset("Before", 0)});
    QSignalSpy reset(list.get(), &QAbstractItemModel::modelReset);
    orlo_test::LogCapture log;
    JsonHelper::Instance()->DeserializeFor("Orlo-CORRUPT", list.get());
    QCoreApplication::removeTranslator(&english);

    EXPECT_TRUE(log.contains("E json_helper.cpp"));
    EXPECT_TRUE(log.contains("Data error")) << log.text().toStdString();
    EXPECT_EQ(list->At(0).name, "Before");
    EXPECT_EQ(list->ValidCount(), 1);
    // A parse failure returns before the model is touched, unlike valid JSON of an unexpected
    // shape, which still resets it.
    EXPECT_EQ(reset.count(), 0);
    // Loading alone leaves the broken file in place.
    EXPECT_EQ(ReadAll(path), corrupt);
}

TEST(JsonHelperTest, WrongTypesReadAsZeroOrEmptyWithoutGaps) {
    // QJsonValue does not convert between types: a number read as a name gives an empty string,
    // and text, an array or the fraction 1.5 read as an integer gives 0. The byte value 511 is a
    // valid integer and keeps its low eight bits, 255.
    QJsonObject wrong{{"name: ", 5}, {"yaw: ", "left"}, {"pitch: ", 1.5}, {"zoom: ", QJsonArray{1}}, {"video_mode: ", 4},
                      {"whiteboard_extend0: ", 511}, {"whiteboard_extend1: ", "x"}};
    // The number and the text in the middle are passed over, so After lands in row 1 and not in
    // row 3.
    WritePresetFile("Orlo-TYPES", {wrong, 17, "text", PresetObject("After", 7, 8)});
    PtzPositionManager list;
    orlo_test::LogCapture log;
    JsonHelper::Instance()->DeserializeFor("Orlo-TYPES", &list);
    const PtzInfo row = list.At(0);
    EXPECT_TRUE(row.name.isEmpty());
    EXPECT_EQ(row.pan, 0);
    EXPECT_EQ(row.tilt, 0);
    EXPECT_EQ(row.zoom, 0);
    EXPECT_EQ(row.video_mode, 4);
    EXPECT_EQ(row.whiteboard_extend[0], 255) << "low eight bits";
    EXPECT_EQ(row.whiteboard_extend[1], 0);
    EXPECT_EQ(list.At(1).name, "After") << "entries that are no objects leave no gap";
    EXPECT_EQ(list.ValidCount(), 2);
    EXPECT_TRUE(log.contains("not an object"));

    // These texts parse, but none holds an array under ptz_info. They count as a file with no
    // entries: the rows stay and the model still resets once.
    for (const QByteArray& shape : {QByteArray("{\"ptz_info\": {}}"), QByteArray("[1, 2]"), QByteArray("{}")}) {
        SCOPED_TRACE(shape.toStdString());
        WriteAll(JsonHelper::Instance()->GetPresetFilePath("Orlo-SHAPE"), shape);
        auto kept = ListOf({Preset("Kept", 0)});
        QSignalSpy reset(kept.get(), &QAbstractItemModel::modelReset);
        JsonHelper::Instance()->DeserializeFor("Orlo-SHAPE", kept.get());
        EXPECT_EQ(kept->At(0).name, "Kept");
        EXPECT_EQ(reset.count(), 1) << "another shape reads as no entries";
    }
}

// A camera used for the first time has no files yet: each read logs its line at Error,
// with nothing after the line's own text.
TEST(JsonHelperTest, MissingFileIsAnErrorAndTheFolderCreated) {
    auto list = ListOf({Preset("Kept", 0)});
    orlo_test::LogCapture log;
    JsonHelper::Instance()->DeserializeFor("Orlo-NEW", list.get());
    // The patterns fix the spacing and end at the end of the line, so any added reason or quoted
    // text would break the match. The preset message ends with a space after the exclamation mark,
    // the curve message does not.
    EXPECT_TRUE(log.text().contains(QRegularExpression(R"( E json_helper\.cpp:\d{4}:  open ptz file  failed! $)",
                                                       QRegularExpression::MultilineOption)))
        << log.text().toStdString();
    EXPECT_TRUE(QFileInfo(Quorvane() + "/Orlo-NEW").isDir());
    EXPECT_EQ(list->At(0).name, "Kept");

    QList<ControlPoint*> points;
    JsonHelper::Instance()->GetExposureCurvePointFor("Orlo-NEW", points);
    EXPECT_TRUE(log.text().contains(QRegularExpression(R"( E json_helper\.cpp:\d{4}:  open curve file failed!$)",
                                                       QRegularExpression::MultilineOption)))
        << log.text().toStdString();
    EXPECT_TRUE(points.isEmpty());
}

// A preset file that is there but cannot be opened (here a folder of that name) is an error.
TEST(JsonHelperTest, UnopenableFileIsAnError) {
    ASSERT_TRUE(QDir().mkpath(Quorvane() + "/Orlo-DIR/Orlo-DIR.json"));
    auto list = ListOf({Preset("Kept", 0)});
    orlo_test::LogCapture log;
    JsonHelper::Instance()->DeserializeFor("Orlo-DIR", list.get());
    EXPECT_TRUE(log.text().contains(QRegularExpression(R"( E json_helper\.cpp:\d+:\s+open ptz file)"))) << log.text().toStdString();
    EXPECT_EQ(list->At(0).name, "Kept");
}

TEST(JsonHelperTest, FailedWriteKeepsThePreviousFile) {
    auto list = ListOf({Preset("First", 0)});
    JsonHelper::Instance()->SerializeFor("Orlo-LIMIT", *list);
    const QString path = JsonHelper::Instance()->GetPresetFilePath("Orlo-LIMIT");
    const QByteArray before = ReadAll(path);
    // Two unreadable files would compare as equal further down, so the first save has to be known
    // to have produced something.
    ASSERT_FALSE(before.isEmpty());

    // Mode 4 adds 36 more keys, which takes the new file past the limit set below.
    list->SetPosition(1, Preset("Second", 4));
    orlo_test::LogCapture log;
    {
        // Below the new file's size, above the log line's.
        FileSizeLimit limit(1024);
        JsonHelper::Instance()->SerializeFor("Orlo-LIMIT", *list);
    }
    EXPECT_TRUE(log.contains("write file: " + path + " failed!")) << log.text().toStdString();
    // The old content can only survive if the new text is not written over it in place.
    EXPECT_EQ(ReadAll(path), before);
    EXPECT_EQ(QDir(QFileInfo(path).absolutePath()).entryList(QDir::Files), QStringList{"Orlo-LIMIT.json"})
        << "no temporary file stays behind";

    // Saved only after the folder listing was compared, as the curve file goes into the same
    // folder.
    QList<ControlPoint*> points{new ControlPoint(5, 0.5f, 0.5f)};
    JsonHelper::Instance()->UpdateExposureCurvePointFor("Orlo-LIMIT", points);
    // Saving does not take over the points, so they are freed here.
    qDeleteAll(points);
    JsonHelper::Instance()->SerializeFor("Orlo-LIMIT", *list);
    EXPECT_NE(ReadAll(path), before) << "without the limit the write goes through";
}

TEST(JsonHelperTest, UnopenableFileIsLogged) {
    // The camera's folder is taken by a regular file, so nothing can be created below it.
    QDir().mkpath(Quorvane());
    WriteAll(Quorvane() + "/Orlo-BLOCKED", "not a folder");
    auto list = ListOf({Preset("A", 0)});
    orlo_test::LogCapture log;
    JsonHelper::Instance()->SerializeFor("Orlo-BLOCKED", *list);
    // The message names opening and not writing as the step that failed, which sets this case
    // apart from the size limit.
    EXPECT_TRUE(log.contains("open file: " + Quorvane() + "/Orlo-BLOCKED/Orlo-BLOCKED.json failed!"));
    EXPECT_EQ(ReadAll(Quorvane() + "/Orlo-BLOCKED"), "not a folder");
}

TEST(JsonHelperTest, CurveRoundTripKeepsOrderRangeAndSinglePrecision) {
    // The x values are out of order and the last y lies below 0, so sorting or clamping on either
    // side would show. The size of 5 does not come back: the points read below have size 1.
    QList<ControlPoint*> written{new ControlPoint(5, 0.3f, 1.0f), new ControlPoint(5, 0.9f, 0.25f),
                                 new ControlPoint(5, 0.5f, -0.5f)};
    JsonHelper::Instance()->UpdateExposureCurvePointFor("Orlo-CURVE", written);
    const QByteArray text = ReadAll(JsonHelper::Instance()->GetCurveFilePath("Orlo-CURVE"));
    // 0.3f is not exactly 0.3, and its full value as a double is what gets written. Narrowing it
    // again gives the same float, so the comparisons below can ask for equality.
    EXPECT_TRUE(text.contains("\"x:\": 0.30000001192092896")) << text.toStdString();
    EXPECT_TRUE(text.contains("\"id\": \"Orlo-CURVE\""));

    // The list starts with one point of its own, so the points read begin at index 1.
    QList<ControlPoint*> read{new ControlPoint(5, 0, 1)};
    JsonHelper::Instance()->GetExposureCurvePointFor("Orlo-CURVE", read);
    ASSERT_EQ(read.size(), 4) << "appended to what the list held";
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(read[i + 1]->x(), written[i]->x());
        EXPECT_EQ(read[i + 1]->y(), written[i]->y());
        EXPECT_EQ(read[i + 1]->size(), 1);
        // Without a parent no other object deletes the points, so whoever passed the list has to.
        EXPECT_EQ(read[i + 1]->parent(), nullptr);
    }
    qDeleteAll(written);
    qDeleteAll(read);

    WriteAll(JsonHelper::Instance()->GetCurveFilePath("Orlo-CURVE"), "{\"curve_info\": [");
    QList<ControlPoint*> none;
    JsonHelper::Instance()->GetExposureCurvePointFor("Orlo-CURVE", none);
    EXPECT_TRUE(none.isEmpty());
}

namespace {

// A file the program could not read is set aside before the first save writes over it:
// the save holds only what is in memory.
TEST(JsonHelperTest, DamagedFileIsKeptBeforeTheFirstSave) {
    QJsonArray five;
    for (int i = 0; i < 5; ++i) five.append(PresetObject("P" + QString::number(i), i, -i));
    struct Case {
        const char* id;
        // Takes the bytes of a sound file and returns the bytes to plant in its place.
        std::function<QByteArray(const QByteArray&)> damage;
    };
    // Three ways to be unreadable: text cut off before its end, valid JSON whose top level is no
    // object, and a sound file padded with 1 MiB of spaces, which would parse but is too large.
    const Case cases[] = {
        {"Orlo-TRUNCATED", [](const QByteArray& whole) { return whole.left(whole.size() - 3); }},
        {"Orlo-NOTOBJECT", [](const QByteArray&) { return QByteArray("[1, 2, 3]"); }},
        {"Orlo-HUGE", [](const QByteArray& whole) { return whole + QByteArray(1024 * 1024, ' '); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.id);
        const QString path = JsonHelper::Instance()->GetPresetFilePath(c.id);
        const QByteArray whole = QJsonDocument(QJsonObject{{"id", c.id}, {"ptz_info", five}}).toJson();
        const QByteArray damaged = c.damage(whole);
        WriteAll(path, damaged);
        PtzPositionManager list;
        JsonHelper::Instance()->DeserializeFor(c.id, &list);
        EXPECT_EQ(list.ValidCount(), 0);
        list.SetPosition(0, Preset("New", 0));
        // Capturing starts after the load, so the message looked for below must come from the
        // save.
        orlo_test::LogCapture log;
        JsonHelper::Instance()->SerializeFor(c.id, list);
        EXPECT_EQ(ReadAll(path + ".corrupt"), damaged);
        EXPECT_TRUE(log.contains("damaged file kept as " + path + ".corrupt")) << log.text().toStdString();
        // The set-aside copy must not stand in the way of the new file, which loads normally from
        // the usual path.
        PtzPositionManager reread;
        JsonHelper::Instance()->DeserializeFor(c.id, &reread);
        EXPECT_EQ(reread.ValidCount(), 1);
        EXPECT_EQ(reread.At(0).name, "New");
    }

    // A sound file is simply replaced.
    WritePresetFile("Orlo-SOUND", five);
    JsonHelper::Instance()->SerializeFor("Orlo-SOUND", *ListOf({Preset("Only", 0)}));
    EXPECT_FALSE(QFile::exists(JsonHelper::Instance()->GetPresetFilePath("Orlo-SOUND") + ".corrupt"));
}

// Spreads the points evenly over a falling line: x is i / points and y is 1 - x, so 1000 points
// step by 0.001. The text is valid for any count, so only the number of points can be a reason to
// refuse it.
QByteArray CurveFile(int points) {
    QJsonArray array;
    for (int i = 0; i < points; ++i)
        array.append(QJsonObject{{"x:", double(i) / points}, {"y:", 1.0 - double(i) / points}});
    return QJsonDocument(QJsonObject{{"id", "c"}, {"curve_info", array}}).toJson();
}

// A curve holds at most as many points as the editor can place; a file with more, or one
// too large to be a curve, is not turned into objects and is kept aside.
TEST(JsonHelperTest, CurveFilesAreReadWithACapOnPoints) {
    // read is the number of points expected from loading, and setAside tells whether loading alone
    // already makes the .corrupt copy.
    struct Case {
        const char* id;
        QByteArray text;
        int read;
        bool setAside;
    };
    QByteArray tooLarge = CurveFile(2);
    // The spaces go in before the closing brace and the line break, so the text stays valid JSON
    // and only its size is at fault.
    tooLarge.insert(tooLarge.size() - 2, QByteArray(1024 * 1024, ' '));
    // The cap is 1000 points. One more gives no points at all, not the first 1000, and that file
    // is set aside on reading, while the oversized one stays in place until the next save.
    const Case cases[] = {
        {"Orlo-CAP", CurveFile(1000), 1000, false},
        {"Orlo-OVERCAP", CurveFile(1001), 0, true},
        {"Orlo-LARGE", tooLarge, 0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.id);
        const QString path = JsonHelper::Instance()->GetCurveFilePath(c.id);
        WriteAll(path, c.text);
        QList<ControlPoint*> points;
        orlo_test::LogCapture log;
        JsonHelper::Instance()->GetExposureCurvePointFor(c.id, points);
        EXPECT_EQ(points.size(), c.read);
        qDeleteAll(points);
        EXPECT_EQ(QFile::exists(path + ".corrupt"), c.setAside);
        // The editor's next save keeps the damaged file in any case.
        const QList<ControlPoint*> neutral{new ControlPoint(1, 0, 1), new ControlPoint(1, 1, 0)};
        JsonHelper::Instance()->UpdateExposureCurvePointFor(c.id, neutral);
        qDeleteAll(neutral);
        // After a save the copy exists exactly for the files that gave no points. The curve of
        // 1000 points was read, so it is replaced without one.
        EXPECT_EQ(QFile::exists(path + ".corrupt"), c.read == 0);
        // For the curve over the cap the copy dates from the read, and the save must not replace
        // it with anything else.
        if (c.read == 0) EXPECT_EQ(ReadAll(path + ".corrupt"), c.text);
    }
}

}  // namespace
