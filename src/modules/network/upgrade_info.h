#pragma once

#include <QString>

namespace Webcam {

// The parsed answer of a firmware or client check. Fields the reply does not supply stay
// false or empty.
struct UpgradeInfo {
    bool ok = false;  // HTTP 200, a JSON object with "code" 0
    bool important = false;
    QString version;
    QString downloadUrl;
    QString notes;  // in the user's language, lines separated by "\n"
};

}  // namespace Webcam
