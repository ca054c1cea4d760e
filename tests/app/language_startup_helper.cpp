// Test-only program: builds the application object the way the main program does, with
// re-translation hooks that report themselves, and prints what the language set-up left.
//
//   language_startup_helper [--switch <language name>]
//
// Each hook prints "@HOOK <target> <one of its texts, translated>". After start-up, and
// again after the optional switch, it prints "@STORED <stored name or -none->",
// "@PROGRAM <a program text>", "@QT <a Qt text>" and "@OWNED <translators owned by the
// application> <translators owned by the settings store>", then "@END".
#include "app/webcam_application.h"
#include "settings/app_settings.h"
#include "utilities/helper/retranslation.h"

#include <QTranslator>

#include <cstdio>

namespace {

using Webcam::AppSettings;
using Webcam::Retranslation;

void Print(const QString& line) {
    std::fputs(line.toUtf8().constData(), stdout);
    std::fputc('\n', stdout);
    std::fflush(stdout);
}

void RegisterHook(Retranslation::Target target, const char* name, const char* context, const char* text) {
    Retranslation::Register(target, [=] {
        Print(QStringLiteral("@HOOK %1 %2").arg(QLatin1String(name), QCoreApplication::translate(context, text)));
    });
}

int Owned(QObject* owner) { return owner->findChildren<QTranslator*>(QString(), Qt::FindDirectChildrenOnly).size(); }

void Report(QCoreApplication& app) {
    AppSettings* settings = AppSettings::Instance();
    Print(QStringLiteral("@STORED ") + (settings->HasLanguage() ? settings->curLanguage() : QStringLiteral("-none-")));
    Print(QStringLiteral("@PROGRAM ") + QCoreApplication::translate("QObject", "Recording failed!"));
    Print(QStringLiteral("@QT ") + QCoreApplication::translate("QProgressDialog", "Cancel"));
    Print(QStringLiteral("@OWNED %1 %2").arg(Owned(&app)).arg(Owned(settings)));
    Print(QStringLiteral("@END"));
}

}  // namespace

int main(int argc, char* argv[]) {
    // Registered against the order they must run in.
    RegisterHook(Retranslation::Target::QmlHelper, "QmlHelper", "Webcam::QmlHelper", "Rename");
    RegisterHook(Retranslation::Target::Previewer, "Previewer", "QObject", "Recording failed!");
    RegisterHook(Retranslation::Target::BeginnerGuide, "BeginnerGuide", "Webcam::BeginnerGuide",
                 "Click to turn on/off the overhead shot mode");

    Webcam::WebcamApplication app(argc, argv);
    Report(app);
    const QStringList args = app.arguments();
    const int i = args.indexOf(QStringLiteral("--switch"));
    if (i >= 0 && i + 1 < args.size()) {
        AppSettings::Instance()->setCurLanguage(args.at(i + 1));
        Report(app);
    }
    return 0;
}
