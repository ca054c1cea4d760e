#pragma once

#include "settings/app_settings.h"

namespace Webcam {

// The settings store keeps its values in memory; tests change keys through it so the
// program sees them.
class AppSettingsTestPeer {
public:
    static QVariant Value(const QString& key) { return AppSettings::Instance()->Value(key, QVariant()); }
    static void SetValue(const QString& key, const QVariant& value) { AppSettings::Instance()->SetValue(key, value); }
};

}  // namespace Webcam
