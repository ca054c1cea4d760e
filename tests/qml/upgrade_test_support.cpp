/*
 * Gives the QML tests of the update windows a view of two process-wide singletons: the settings
 * store, whose ignore times and translators it reaches, and the data reporter, whose posted
 * reports it lists and clears.
 */
#include "upgrade_test_support.h"

#include "modules/ThinkingData/data_reporter.h"
#include "settings/app_settings.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QVariantMap>

namespace orlo_test {

QString UpgradeTestSupport::appIgnoreTime() const { return Webcam::AppSettings::Instance()->GetAppIgnoreTime(); }

QString UpgradeTestSupport::firmwareIgnoreTime() const {
    return Webcam::AppSettings::Instance()->GetFirmwareIgnoreTime();
}

QString UpgradeTestSupport::now() const {
    // Gives 8 digits for the date, a hyphen and 6 for a 24-hour time, so two stamps can be
    // compared as plain text.
    return QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMdd-hhmmss"));
}

QVariantList UpgradeTestSupport::reports() const {
    QVariantList list;
    for (const auto& report : Webcam::DataReporter::Instance()->PostedReports())
        list.append(QVariantMap{{QStringLiteral("operation"), report.operation},
                                {QStringLiteral("arguments"), report.arguments}});
    return list;
}

void UpgradeTestSupport::installLanguage(const QString& language) {
    Webcam::AppSettings::Instance()->InstallTranslators(language, QCoreApplication::instance());
}

void UpgradeTestSupport::clearReports() { Webcam::DataReporter::Instance()->ClearPostedReports(); }

}  // namespace orlo_test
