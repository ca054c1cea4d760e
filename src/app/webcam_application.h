#pragma once

#include "qtsingleapplication.h"

namespace Webcam {

// The program's one application object: single-instance support keyed by the
// client version, plus the set-up that must follow the Qt application at once
// (window icon, fonts, language, the application-active flag).
class WebcamApplication : public QtSingleApplication {
    Q_OBJECT
public:
    WebcamApplication(int& argc, char** argv);

    // Registers the product fonts from the resources and makes "Gilroy" the
    // application font; a missing font is logged and left to fontconfig.
    static void SetFont();
    // Installs the translators of the stored language, or of the system language, which
    // is stored unless it is English; then re-translates the texts kept in code.
    void SetLanguage();

    bool eventFilter(QObject* watched, QEvent* event) override;
};

}  // namespace Webcam
