#include "webcam_application.h"

#include "settings/app_settings.h"
#include "utilities/helper/helper.h"
#include "utilities/helper/retranslation.h"
#include "utilities/log/logger.h"

#include <QFont>
#include <QFontDatabase>
#include <QIcon>

namespace Webcam {

namespace {

struct FontResource {
    const char* path;
    const char* failure;
};

const FontResource kFonts[] = {
    {":/font/gilroy-bold.otf", "load font gilroy-bold failed!"},
    {":/font/gilroy-regular.otf", "load font gilroy-regular failed!"},
    {":/font/gilroy-medium.otf", "load font gilroy-medium failed!"},
    {":/font/gilroy-semibold.otf", "load font gilroy-semibold failed!"},
    {":/font/NotoSansCJKsc-Regular.otf", "load font NotoSansCJKsc failed!"},
    {":/font/NotoSansCJKsc-Bold.otf", "load font NotoSansCJKsc-bold failed!"},
    {":/font/NotoSansCJKsc-Medium.otf", "load font NotoSansCJKsc-medium failed!"},
};

// The settings exist before the Qt application: their client version keys the
// single-instance check, so only copies of one version meet.
QString ClientVersion() { return AppSettings::Instance()->getVersion(); }

}  // namespace

WebcamApplication::WebcamApplication(int& argc, char** argv) : QtSingleApplication(ClientVersion(), argc, argv) {
    setWindowIcon(QIcon(QStringLiteral(":/image/appIcon")));
    installEventFilter(this);
    SetFont();
    SetLanguage();
    connect(this, &QGuiApplication::applicationStateChanged, [](Qt::ApplicationState state) {
        AppSettings::Instance()->SetApplicationActive(state == Qt::ApplicationActive);
    });
}

void WebcamApplication::SetFont() {
    for (const FontResource& font : kFonts) {
        if (QFontDatabase::addApplicationFont(QString::fromLatin1(font.path)) == -1) LOG(VERBOSE) << font.failure;
    }
    // The design's face is not free: "Gilroy" resolves to the Latin face the resources
    // carry, and characters it lacks come from the CJK face before any system font.
    QFont::insertSubstitutions(QStringLiteral("Gilroy"), {QStringLiteral("Lato"), QStringLiteral("Noto Sans CJK SC")});
    QFont::insertSubstitution(QStringLiteral("Lato"), QStringLiteral("Noto Sans CJK SC"));
    QFont font;
    font.setFamily(QStringLiteral("Gilroy"));
    setFont(font);
}

void WebcamApplication::SetLanguage() {
    AppSettings* settings = AppSettings::Instance();
    QString language = settings->curLanguage();
    if (!settings->HasLanguage()) {
        // "English" is not stored, so the system decides again at the next start.
        language = Helper::GetSystemLanguage();
        if (language != settings->curLanguage()) settings->setCurLanguage(language);
    }
    settings->InstallTranslators(language, this);
    Retranslation::AfterStartUp();
}

bool WebcamApplication::eventFilter(QObject* watched, QEvent* event) { return false; }

}  // namespace Webcam
