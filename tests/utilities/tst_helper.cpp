/*
 * Runs the static functions of Helper against files on disk, the application's data directory and
 * tables of inputs with their expected results. The checksum tests build an image with Image,
 * store it through WriteFile and pass the returned path to CheckMd5. The host id tests share one
 * file under GetAppLocalDataDir, so each removes it first, and they would disturb one another if
 * run at the same time on one data directory. The version and language tests touch no files of
 * their own: they walk a table and name the failing row in the message.
 */
#include "utilities/helper/helper.h"

#include <gtest/gtest.h>

#include <QSet>

#include <string>

#include <sys/wait.h>
#include <unistd.h>

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QLocale>
#include <QRegularExpression>
#include <QTemporaryDir>

using Webcam::Helper;

namespace {

// The file is closed when f leaves scope, so its bytes are written out before the caller uses the
// path. The path is good only as long as dir lives, because the temporary directory removes its
// contents when destroyed.
QString WriteFile(const QTemporaryDir& dir, const QString& name, const QByteArray& data) {
    const QString path = dir.filePath(name);
    QFile f(path);
    f.open(QIODevice::WriteOnly);
    f.write(data);
    return path;
}

// Appends the 16 raw digest bytes, not their hex text, so a payload of one byte gives a file of 17
// bytes.
QByteArray Image(const QByteArray& payload) {
    return payload + QCryptographicHash::hash(payload, QCryptographicHash::Md5);
}

TEST(CheckMd5, TrailerMustMatchPayload) {
    QTemporaryDir dir;
    // The odd 7 bytes keep the size from being a multiple of a power of two, so a reader that
    // works in blocks also has to handle a short last one.
    QByteArray payload(3 * 1024 * 1024 + 7, '\0');
    // The factor 31 is odd, so the bytes run through all 256 values before they repeat, and the
    // product stays far below the int limit.
    for (int i = 0; i < payload.size(); ++i) payload[i] = char(i * 31);
    const QByteArray good = Image(payload);
    EXPECT_TRUE(Helper::CheckMd5(WriteFile(dir, "good.bin", good)));

    QByteArray flippedPayload = good;
    // One changed bit in the payload, with the trailer left as it was, must be enough to fail.
    flippedPayload[1000] = char(flippedPayload[1000] ^ 0x01);
    EXPECT_FALSE(Helper::CheckMd5(WriteFile(dir, "p.bin", flippedPayload)));

    QByteArray flippedTrailer = good;
    // The change sits in the very last byte of the file, so a comparison that stops before the end
    // of the digest would miss it.
    flippedTrailer[good.size() - 1] = char(flippedTrailer[good.size() - 1] ^ 0x80);
    EXPECT_FALSE(Helper::CheckMd5(WriteFile(dir, "t.bin", flippedTrailer)));

    // The smallest image that passes: one payload byte and its digest.
    EXPECT_TRUE(Helper::CheckMd5(WriteFile(dir, "one.bin", Image("x"))));
}

TEST(CheckMd5, TinyAndMissingFilesNeverPass) {
    QTemporaryDir dir;
    // 16 bytes is the digest of an empty payload: an empty image must not pass either.
    EXPECT_FALSE(Helper::CheckMd5(WriteFile(dir, "16.bin", Image(QByteArray()))));
    // None of these sizes leaves a payload byte in front of a 16-byte trailer.
    for (int size : {0, 15, 16}) {
        EXPECT_FALSE(Helper::CheckMd5(WriteFile(dir, QString("s%1").arg(size), QByteArray(size, 'a')))) << size;
    }
    // Long enough for one payload byte, so here the size is fine and the digest itself has to be
    // found wrong.
    EXPECT_FALSE(Helper::CheckMd5(WriteFile(dir, "17.bin", QByteArray(17, 'a'))));
    EXPECT_FALSE(Helper::CheckMd5(dir.filePath("missing.bin")));
}

TEST(HostId, CreatedOnceStableAndRegeneratedWhenEmpty) {
    const QString path = Helper::GetAppLocalDataDir() + "/event/hostid";
    // An id left by an earlier run would hide whether the call below can create one.
    QFile::remove(path);
    const QString id = Helper::GetHostId();
    EXPECT_TRUE(QRegularExpression("^[0-9a-f]{8}-[0-9a-f]{4}-[0-9a-f]{4}-[0-9a-f]{4}-[0-9a-f]{12}$").match(id).hasMatch())
        << id.toStdString();
    EXPECT_EQ(Helper::GetHostId(), id);
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    // The file holds the id alone, without a line break or other text around it.
    EXPECT_EQ(QString::fromUtf8(f.readAll()), id);
    f.close();

    // Leaves the file in place with no content. The next call must treat that as no id, which also
    // shows that the id is looked up again and not remembered from the calls above.
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.close();
    const QString fresh = Helper::GetHostId();
    EXPECT_EQ(fresh.size(), 36);
    EXPECT_NE(fresh, id);
    EXPECT_EQ(Helper::GetHostId(), fresh);
}

// First starts of two copies at once must agree on one id.
TEST(HostId, RacingFirstStartsAgree) {
    const QString path = Helper::GetAppLocalDataDir() + "/event/hostid";
    // A race does not show on each attempt, so the start is repeated from a removed file.
    for (int round = 0; round < 20; ++round) {
        QFile::remove(path);
        // The first pipe is the starting gate: nothing is ever written to it, and the children
        // wait in read until its last write end closes. The second carries their answers back.
        int go[2];
        int answers[2];
        ASSERT_EQ(pipe(go), 0);
        ASSERT_EQ(pipe(answers), 0);
        constexpr int kCopies = 4;
        for (int i = 0; i < kCopies; ++i) {
            if (fork() == 0) {
                // A child inherits its own copy of the gate's write end. It has to close that copy
                // before reading, or it would wait for an end of file that it holds back itself.
                char byte;
                ::close(go[1]);
                [[maybe_unused]] ssize_t n = ::read(go[0], &byte, 1);  // all start together
                std::string id = Helper::GetHostId().toStdString();
                // A fixed length lets the parent read one record per child. Pipe writes this short
                // are atomic, so records from different children cannot mix.
                id.resize(36, ' ');
                n = ::write(answers[1], id.data(), id.size());
                // Leaves without running exit handlers or flushing buffers copied from the parent,
                // so the child does not repeat output or carry on with the tests.
                _exit(0);
            }
        }
        ::close(go[0]);
        ::close(answers[1]);
        ::close(go[1]);  // end of file releases every copy
        QSet<QByteArray> ids;
        char id[36];
        for (int i = 0; i < kCopies; ++i) {
            // The parent has closed its own write end, so if a child dies without answering, this
            // read ends short and does not hang.
            ASSERT_EQ(::read(answers[0], id, sizeof(id)), 36);
            ids.insert(QByteArray(id, 36));
        }
        ::close(answers[0]);
        // Collects the finished children until none is left, so the next round starts without
        // them.
        while (wait(nullptr) > 0) {
        }
        ASSERT_EQ(ids.size(), 1) << "round " << round;
        EXPECT_EQ(Helper::GetHostId().toLatin1(), *ids.begin());
    }
}

TEST(Folders, AppLocalDataUnderGenericDataLocation) {
    EXPECT_TRUE(Helper::GetAppLocalDataDir().endsWith("/Zentavix/Zentavix Orlo Controller"));
    EXPECT_TRUE(Helper::GetAppLocalDataDir().startsWith(QString::fromLocal8Bit(qgetenv("XDG_DATA_HOME"))));
    const QString log = Helper::GetLogDir();
    // The test creates nothing here, so the folder must exist once GetLogDir has returned.
    EXPECT_TRUE(QDir(log).exists());
    EXPECT_EQ(Helper::GetLogFilePath(QDate(2026, 3, 4)), log + "/2026_03_04.log");
}

TEST(Versions, IsNewPresetFirmware) {
    struct {
        const char* version;
        bool expected;
    } cases[] = {
        {"v0.2.20.5_build0", true},  {"v0.2.20.5_build12", true}, {"v1.0.0.0_build1", true},
        {"v0.2.19.9_build30", false}, {"v0.2.20.4_build99", false}, {"V0.2.21.0_build1", true},
        {"v0.3", true},              {"", true},                  {"v0.1", false},
    };
    for (const auto& c : cases) EXPECT_EQ(Helper::IsNewPresetFirmware(c.version), c.expected) << c.version;
}

TEST(Versions, CompareVersion) {
    struct {
        const char* first;
        const char* second;
        bool ok;
        bool newer;
    } cases[] = {
        {"1.1.5.0_build3", "v1.1.4.0_build0", true, true},
        {"1.1.4.0_build0", "v1.1.4.0_build0", true, false},
        {"1.1.4.0_build1", "v1.1.4.0_build0", true, true},
        {"v1.1.5.0_build3", "v1.1.4.0_build0", false, false},
        {"1.10.0.0_build0", "v1.9.0.0_build0", true, true},
        {"1.1.5.0_fac_build2", "v1.1.4.0_build0", false, false},
        {"1.1.4.0_build0", "1.1.5.0_fac_build2", true, false},
        {"", "v1.0.0.0_build0", false, false},
        {"1.0.0.0_build0", "", false, false},
        {"garbage", "v1.0.0.0_build0", false, false},
        {"2.0.0.0_build0", "v1.9", true, true},
        {"1.9.0.0_build5", "v1.9", true, false},
    };
    for (const auto& c : cases) {
        // Starts as true so that the rows expecting false prove that the call writes it, even when
        // it returns false.
        bool newer = true;
        EXPECT_EQ(Helper::CompareVersion(c.first, c.second, newer), c.ok) << c.first << " vs " << c.second;
        EXPECT_EQ(newer, c.newer) << c.first << " vs " << c.second;
    }
}

TEST(Versions, CompareVersionPartsPadsOnlyWhenAsked) {
    // Without padding only the parts both lists have are compared, so 1.2 equals 1.2.1. With
    // padding 1.2 is read as 1.2.0 and comes first. A part that is no number counts as 0.
    const struct {
        const char* first;
        const char* second;
        bool padMissing;
        int sign;
    } cases[] = {
        {"1.10.0", "1.9.0", false, 1},  {"1.9", "1.10", true, -1},   {"1.2", "1.2.1", false, 0},
        {"1.2", "1.2.1", true, -1},     {"1.2.0", "1.2", true, 0},   {"x.3", "0.3", true, 0},
    };
    for (const auto& c : cases) {
        const int result = Helper::CompareVersionParts(QString(c.first).split('.'), QString(c.second).split('.'),
                                                       c.padMissing);
        // Reduces the result to -1, 0 or 1, as callers may rely on its sign but not on its size.
        EXPECT_EQ((result > 0) - (result < 0), c.sign) << c.first << " vs " << c.second << " pad " << c.padMissing;
    }
}

TEST(Languages, NameSelectsProgramAndQtCatalogues) {
    // The two catalogues do not share one suffix for Chinese-Traditional: the program's file ends
    // in zh_TC and Qt's in zh_TW. The other rows use the same suffix for both.
    const struct {
        const char* name;
        const char* program;
        const char* qt;
    } rows[] = {
        {"English", "en", "en"}, {"Chinese-Simplified", "zh_CN", "zh_CN"}, {"Chinese-Traditional", "zh_TC", "zh_TW"},
        {"de", "de", "de"},      {"es", "es", "es"},                       {"fr", "fr", "fr"},
        {"ko", "ko", "ko"},      {"it", "it", "it"},                       {"pt", "pt", "pt"},
        {"ja", "ja", "ja"},      {"ru", "ru", "ru"},
        // Names are compared exactly; anything else is English.
        {"", "en", "en"},        {"english", "en", "en"},                  {"DE", "en", "en"},
        {"zh_CN", "en", "en"},   {"nl", "en", "en"},                       {" fr", "en", "en"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(Helper::GetLanguageFile(row.name),
                  QString(":/translations/translation/orlo_controller_%1.qm").arg(row.program));
        EXPECT_EQ(Helper::GetQtLanguageFile(row.name), QString(":/translations/translation/qt_%1.qm").arg(row.qt));
    }
}

TEST(Languages, LocaleSelectsLanguageName) {
    // Chinese is the one language here where the territory matters: zh and zh_CN give Simplified,
    // the others, zh_SG included, Traditional. Elsewhere the territory is ignored, so fr_CA gives
    // fr, and a language without a translation falls back to English.
    const struct {
        const char* locale;
        const char* name;
    } rows[] = {
        {"zh_CN", "Chinese-Simplified"}, {"zh", "Chinese-Simplified"},   {"zh_TW", "Chinese-Traditional"},
        {"zh_HK", "Chinese-Traditional"}, {"zh_MO", "Chinese-Traditional"}, {"zh_SG", "Chinese-Traditional"},
        {"fr_FR", "fr"}, {"fr_CA", "fr"}, {"de_DE", "de"}, {"de_CH", "de"}, {"it_IT", "it"}, {"ja_JP", "ja"},
        {"ko_KR", "ko"}, {"pt_BR", "pt"}, {"pt_PT", "pt"}, {"ru_RU", "ru"}, {"es_ES", "es"}, {"es_MX", "es"},
        {"en_US", "English"}, {"en_GB", "English"}, {"nl_NL", "English"}, {"C", "English"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.locale);
        EXPECT_EQ(Helper::GetLanguageForLocale(QLocale(row.locale)), row.name);
    }
    EXPECT_EQ(Helper::GetSystemLanguage(), Helper::GetLanguageForLocale(QLocale::system()));
}

}  // namespace
