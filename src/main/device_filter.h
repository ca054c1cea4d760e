#pragma once

#include <QObject>

#include <memory>

// Tells the GUI thread that the camera library saw its device list change (a camera
// plugged in or out, or re-enumerating in another USB mode).
class DeviceFilter : public QObject {
    Q_OBJECT

public:
    explicit DeviceFilter(QObject* parent = nullptr);
    ~DeviceFilter() override;

signals:
    void deviceChanged();

private:
    struct Link;

    std::shared_ptr<Link> link_;
    std::shared_ptr<void> watch_;
};
