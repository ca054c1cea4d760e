#include "port/linux/linux_backend.h"

namespace port {
namespace {

class EmptyDeviceEnumerator : public DeviceEnumerator {
public:
    HRESULT EnumerateVideoInputDevices(std::vector<std::shared_ptr<Moniker>>* monikers) override {
        if (!monikers) return E_POINTER;
        monikers->clear();
        return S_FALSE;
    }
};

}  // namespace

HRESULT LinuxBackend::CreateDeviceEnumerator(std::shared_ptr<DeviceEnumerator>* enumerator) {
    if (!enumerator) return E_POINTER;
    *enumerator = std::make_shared<EmptyDeviceEnumerator>();
    return S_OK;
}

int LinuxBackend::AddDevicesChangedListener(std::function<void()> listener) {
    return listeners_.Add(std::move(listener));
}

void LinuxBackend::RemoveDevicesChangedListener(int id) { listeners_.Remove(id); }

}  // namespace port
