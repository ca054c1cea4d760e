#pragma once

// What the update and about window tests read back: the stored postponements and the
// usage reports the windows asked for.

#include <QObject>
#include <QString>
#include <QVariantList>

namespace orlo_test {

class UpgradeTestSupport : public QObject {
    Q_OBJECT

public:
    using QObject::QObject;

    // "update/app_ignore_time" and "update/firmware_ignore_time" as stored.
    Q_INVOKABLE QString appIgnoreTime() const;
    Q_INVOKABLE QString firmwareIgnoreTime() const;
    // The current local time in the stored form.
    Q_INVOKABLE QString now() const;
    // Reports posted since the last clearReports(): {operation, arguments}.
    Q_INVOKABLE QVariantList reports() const;
    Q_INVOKABLE void clearReports();
    // Installs the program's catalogues of a language, as the program does at start.
    Q_INVOKABLE void installLanguage(const QString& language);
};

}  // namespace orlo_test
