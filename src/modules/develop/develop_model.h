#pragma once

#include <QObject>

namespace Webcam {

// The developer switches. Created once, never destroyed.
class Develop : public QObject {
    Q_OBJECT
    Q_PROPERTY(bool showFPS READ showFPS WRITE setShowFPS NOTIFY showFPSChanged)
    Q_PROPERTY(bool showUI READ showUI WRITE setShowUI NOTIFY showUIChanged)
    Q_PROPERTY(bool printParamsFromCamera READ printParamsFromCamera NOTIFY printParamsFromCameraChanged)
    Q_PROPERTY(bool useTestServer READ useTestServer WRITE setUseTestServer NOTIFY useTestServerChanged)

public:
    static Develop* Instance();

    // Whether values polled from the camera are logged (setting "develop/print_params").
    bool printParamsFromCamera() const;
    // Whether the previewer logs its measured frame rate (this run only).
    bool showFPS() const { return showFPS_; }
    void setShowFPS(bool show);
    // Whether the preview shows its developer read-outs (this run only).
    bool showUI() const { return showUI_; }
    void setShowUI(bool show);
    // Whether the upgrade service's test instance is asked (setting "develop/use_test_server").
    bool useTestServer() const;

public slots:
    // Writes the setting at once; signals only when the value differs from the last one set
    // in this run.
    void setUseTestServer(bool use);

signals:
    void showFPSChanged();
    void showUIChanged();
    void printParamsFromCameraChanged();
    void useTestServerChanged();

private:
    Develop();

    bool showFPS_ = false;
    bool showUI_ = false;
    bool useTestServer_ = false;
};

}  // namespace Webcam
