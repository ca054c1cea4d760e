#pragma once

#include <QObject>
#include <QString>

namespace Webcam {

// The short text that the root window shows for two seconds. A producer assigns the text
// and then emits toastDescChanged itself, so the same text can be shown twice in a row.
class ToastNotifier : public QObject {
    Q_OBJECT
    Q_PROPERTY(QString toastDesc READ toastDesc NOTIFY toastDescChanged)

public:
    static ToastNotifier* Instance();

    QString toastDesc() const { return toastDesc_; }
    // Stores the text without a signal.
    void setToastDesc(const QString& desc) { toastDesc_ = desc; }

signals:
    void toastDescChanged();

private:
    ToastNotifier() = default;

    QString toastDesc_;
};

}  // namespace Webcam
