#pragma once

#include "port/usb_port.h"

namespace port {

// The USB seam over libusb-1.0.
class LibusbPort : public UsbPort {
public:
    // One per process: libusb's global log callback is process-wide.
    static LibusbPort& Instance();

    int Init(std::unique_ptr<UsbContext>* context) override;
};

}  // namespace port
