#pragma once

// A supported simulated camera with its extension facade, a scratch folder and
// helpers to script the camera's simple-class personality.

#include <QCryptographicHash>
#include <QTemporaryDir>

#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "port/sim/sim_simple_class.h"
#include "port/sim/sim_usb_port.h"
#include "sim_camera_fixture.h"
#include "uvc_camera_imp.h"

namespace orlo_test {

class SimpleClassTest : public SimCameraTest {
protected:
    void SetUp() override {
        SimCameraTest::SetUp();
        camera_ = AddCamera();
        controller_ = std::make_unique<uvc::UVCCameraExtendController>(EntryFor(*camera_));
    }
    void TearDown() override {
        controller_.reset();  // ends a running speed test before the world goes
        SimCameraTest::TearDown();
    }

    static sim::SimUsbPort& usb() { return sim::SimUsbPort::Instance(); }

    // Reads or scripts the camera's simple-class side.
    template <class Fn>
    void Device(Fn fn) {
        camera_->WithFamily<sim::SimSimpleClassDevice>(fn);
    }

    std::string Path(const std::string& name) const { return dir_.filePath(QString::fromStdString(name)).toStdString(); }

    static std::vector<std::uint8_t> Pattern(std::size_t size, int seed = 1) {
        std::vector<std::uint8_t> bytes(size);
        for (std::size_t i = 0; i < size; ++i) bytes[i] = static_cast<std::uint8_t>(i * 13 + seed);
        return bytes;
    }

    // A firmware image of size bytes: payload and the raw MD5 of the payload,
    // the trailer spoiled when asked.
    std::string WriteImage(const std::string& name, std::size_t size, bool good_trailer = true) {
        std::vector<std::uint8_t> image = Pattern(size - 16);
        const QByteArray md5 = QCryptographicHash::hash(
            QByteArray(reinterpret_cast<const char*>(image.data()), static_cast<int>(image.size())),
            QCryptographicHash::Md5);
        image.insert(image.end(), md5.begin(), md5.end());
        if (!good_trailer) image.back() ^= 0x5A;
        return WriteFile(name, image);
    }

    std::string WriteFile(const std::string& name, const std::vector<std::uint8_t>& bytes) {
        const std::string path = Path(name);
        std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()),
                                                    static_cast<std::streamsize>(bytes.size()));
        return path;
    }

    static std::vector<std::uint8_t> ReadFile(const std::string& path) {
        std::ifstream file(path, std::ios::binary);
        return std::vector<std::uint8_t>(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
    }

    std::vector<sim::SimRequest> Usb(sim::SimChannel channel, std::optional<sim::SimOp> op = std::nullopt,
                                     std::optional<std::uint32_t> id = std::nullopt) const {
        return camera_->Requests({channel, op, id});
    }

    std::shared_ptr<sim::SimCamera> camera_;
    std::unique_ptr<uvc::UVCCameraExtendController> controller_;
    QTemporaryDir dir_;
};

// The camera already in its simple class, with a session opened by hand.
class SimpleClassSessionTest : public SimpleClassTest {
protected:
    void SetUp() override {
        SimpleClassTest::SetUp();
        camera_->SetPersonality(sim::Personality::SimpleClass);
        ASSERT_EQ(usb().Init(&context_), 0);
        handle_ = context_->OpenDeviceWithVidPid(0x4255, 0x1234);
        ASSERT_NE(handle_, nullptr);
    }

    std::unique_ptr<port::UsbContext> context_;
    std::unique_ptr<port::UsbDeviceHandle> handle_;
};

}  // namespace orlo_test
