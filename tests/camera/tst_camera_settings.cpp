// The camera model's image settings and feature switches over the simulated camera: what
// each setter sends, caches, signals and reports, and the two resets.
#include "camera/camera_zenta.h"

#include "controller/camera_controller.h"
#include "log_capture.h"
#include "modules/ThinkingData/data_reporter.h"
#include "port/sim/sim_ai_selectors.h"
#include "posted_reports.h"
#include "port/sim/sim_exposure_selectors.h"
#include "port/sim/sim_standard_controls.h"
#include "port/sim/sim_stream_selectors.h"
#include "settings/app_settings.h"
#include "settled_controller.h"
#include "sim_camera_fixture.h"
#include "utilities/helper/json_helper.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSignalSpy>
#include <QTimer>

#include <functional>
#include <limits>
#include <vector>

namespace {

using orlo_test::LogCapture;
using sim::SimMatch;
using sim::SimOp;
using Webcam::CameraController;
using Webcam::CameraZenta;
using Webcam::DataReporter;

// Selector numbers that the tests pass to Writes() and SimMatch::Selector. Mirror, HDR, AI zoom,
// gestures and several more switches share the one word behind kExtendFunc, so a count of its
// writes does not tell them apart.
constexpr std::uint32_t kGesture = 5, kAudioDenoise = 7, kCompensation = 9, kTrackingSpeed = 18, kComposition = 19,
                        kIso = 25, kExtendFunc = 27, kAutoExposure = 30;

// Drives a real CameraZenta against a simulated device. CurrentCamera() has to run before the
// other helpers, because they reach the device through device_, which is empty until then. A test
// usually sets a value on the model, then compares the model's cache, the device's state, the
// journal of requests, the signals and the posted reports.
class CameraSettingsTest : public orlo_test::SimCameraTest {
protected:
    // Reporting is switched on here because several tests compare the exact list of posted
    // reports. The list is cleared last, so whatever was posted while the controller settled is
    // not counted.
    void SetUp() override {
        SimCameraTest::SetUp();
        orlo_test::SettledController();
        Webcam::AppSettings::Instance()->setEnableReportData(true);
        DataReporter::Instance()->ClearPostedReports();
    }

    // The controller and the reporter are singletons that outlive the test, so the camera and the
    // reports are taken out of them. Events still queued are delivered before the base class takes
    // down the simulation.
    void TearDown() override {
        CameraController::Instance()->setCamera(nullptr);
        DataReporter::Instance()->ClearPostedReports();
        QCoreApplication::processEvents();
        SimCameraTest::TearDown();
    }

    // An initialised camera that is the controller's current one, so its reports are kept.
    std::shared_ptr<CameraZenta> CurrentCamera(const std::string& firmware = "v1.3.1.5_build14",
                                               const std::function<void(sim::SimCamera&)>& prepare = {}) {
        // Each call replaces device_, so tests that loop over cases talk to the newest camera
        // through the helpers.
        device_ = AddCamera();
        // The firmware and the prepared state must be in place before Init(), which reads the
        // camera's values into the model's cache. A change made afterwards stays unknown to the
        // model until something reads it again.
        orlo_test::SetFirmware(*device_, firmware);
        if (prepare) prepare(*device_);
        auto camera = std::make_shared<CameraZenta>(device_->device_path());
        camera->Init();
        CameraController::Instance()->setCamera(camera);
        // Init() and setCamera() may post reports and send requests of their own. Both records are
        // emptied after them, so a test counts from zero and sees just what it caused.
        DataReporter::Instance()->ClearPostedReports();
        device_->ClearJournal();
        return camera;
    }

    static std::vector<DataReporter::PostedReport> Posted() { return DataReporter::Instance()->PostedReports(); }

    static QStringList PostedText() { return orlo_test::PostedReportLines(); }

    // Returns a snapshot taken inside the callback. Call it again after a setter, as an earlier
    // result does not follow the device. The flag picks the table, since the same property number
    // can occur in both.
    sim::SimControl Control(bool cameraControl, std::int32_t property) {
        sim::SimControl control;
        device_->WithFamily<sim::SimStandardControls>([&](sim::SimStandardControls& controls) {
            control = cameraControl ? controls.camera_control[property] : controls.video_proc_amp[property];
        });
        return control;
    }

    void SetControl(bool cameraControl, std::int32_t property, const std::function<void(sim::SimControl&)>& change) {
        device_->WithFamily<sim::SimStandardControls>([&](sim::SimStandardControls& controls) {
            change(cameraControl ? controls.camera_control[property] : controls.video_proc_amp[property]);
        });
    }

    sim::SimAiState Ai() {
        sim::SimAiState ai;
        device_->WithFamily<sim::SimAiState>([&](sim::SimAiState& state) { ai = state; });
        return ai;
    }

    // Counts the set requests in the journal since it was last cleared. CurrentCamera() clears it,
    // and a test that needs a setup write of its own clears it again.
    std::size_t Writes(std::uint32_t selector) { return device_->Requests(SimMatch::Selector(selector, SimOp::Set)).size(); }
    // The empty third field leaves the property open, so a write to any control of the channel
    // counts. An expected zero therefore also rules out a write to the wrong control.
    std::size_t StandardWrites(sim::SimChannel channel) {
        return device_->Requests(SimMatch{channel, SimOp::Set, std::nullopt}).size();
    }

    std::shared_ptr<sim::SimCamera> device_;
};

// ---------------------------------------------------------------------------------------
// Exposure read-backs

TEST(CompensationRounding, NearestQuarterEv) {
    // The step is a quarter, and an exact half step goes to the lower neighbour: 0.125 gives 0 and
    // -0.125 gives -0.25. Just past the half it goes up: 0.13 is 0.52 steps, so one step, 0.25.
    // These ties are exact in binary, so the expected results do not hang on float noise.
    const struct {
        float ev;
        float rounded;
    } kCases[] = {{0.13f, 0.25f}, {0.125f, 0.0f},  {-0.125f, -0.25f}, {2.9f, 3.0f},
                  {0.38f, 0.5f},  {-3.0f, -3.0f},  {0.0f, 0.0f},      {-1.1f, -1.0f}};
    for (const auto& c : kCases) EXPECT_FLOAT_EQ(CameraZenta::RoundCompensation(c.ev), c.rounded) << c.ev;
}

TEST_F(CameraSettingsTest, ReadBacksMapToTheNearestOfferedEntries) {
    auto camera = CurrentCamera();
    // Values beyond the list take its first or last entry, as 50 and 5000 show. Between entries
    // the nearer one wins: 113 is 13 from 100 and 12 from 125, so index 1, while 110 stays at
    // index 0. A tie goes to the later entry: 225 lies midway between 200 and 250 and gives index
    // 4.
    const struct {
        int iso;
        int index;
    } kIso[] = {{100, 0}, {3200, 15}, {50, 0},  {5000, 15}, {113, 1},
                {110, 0}, {150, 2},   {225, 4}, {2850, 15}, {2849, 14}};  // 225 and 2850 are ties
    for (const auto& c : kIso) {
        device_->WithFamily<sim::SimExposureState>([&](sim::SimExposureState& e) { e.iso = static_cast<std::int16_t>(c.iso); });
        EXPECT_EQ(camera->getIsoFromCamera(), c.index) << c.iso;
    }
    // This list runs from fast to slow, so a higher index means a smaller number. 7200 is 800 away
    // from both 8000 and 6400 and takes the later entry, index 1, as ISO ties do. 7201 is nearer
    // to 8000 and gives index 0.
    const struct {
        int shutter;
        int index;
    } kShutter[] = {{8000, 0}, {9000, 0}, {30, 24}, {25, 24}, {7000, 1}, {7200, 1}, {7201, 0}};  // 7200 is a tie
    for (const auto& c : kShutter) {
        device_->WithFamily<sim::SimStandardControls>([&](sim::SimStandardControls& s) {
            s.shutter = static_cast<std::uint16_t>(c.shutter);
        });
        EXPECT_EQ(camera->getShutterFromCamera(), c.index) << c.shutter;
    }
    // Pins the entry that makes 7200 a tie. If the list changes, the expected indexes above have
    // to be worked out again.
    EXPECT_EQ(camera->shutterList().at(1), 6400.0);
}

// ---------------------------------------------------------------------------------------
// Picture controls

TEST_F(CameraSettingsTest, PictureControlsSendTruncatedDeviceValues) {
    auto camera = CurrentCamera();
    // Brightness is centred on zero on the device: value times 128 minus 64, so 0.75 gives 32 and
    // 0.2 gives -38.4, cut to -38. The other three are value times 100. In binary, 0.29 times 100
    // falls just short of 29, which is why 28 is expected.
    const struct {
        void (CameraZenta::*set)(double);
        double (CameraZenta::*get)() const;
        std::int32_t property;
        double value;
        std::int32_t device;
        const char* log;
    } kCases[] = {
        {&CameraZenta::setBrightness, &CameraZenta::brightness, port::kVideoProcAmpBrightness, 0.75, 32,
         "set brightness to 0.75"},
        {&CameraZenta::setBrightness, &CameraZenta::brightness, port::kVideoProcAmpBrightness, 0.2, -38,
         "set brightness to 0.2"},  // -38.4 toward zero
        {&CameraZenta::setContrast, &CameraZenta::contrast, port::kVideoProcAmpContrast, 0.29, 28,
         "set contrast to 0.29"},  // 28.999... is cut, not rounded
        {&CameraZenta::setSaturation, &CameraZenta::saturation, port::kVideoProcAmpSaturation, 0.53, 53,
         "set saturation to 0.53"},
        {&CameraZenta::setSharpeningLevel, &CameraZenta::sharpeningLevel, port::kVideoProcAmpSharpness, 1.0, 100,
         "set sharpening_level to 1"},
    };
    for (const auto& c : kCases) {
        // A fresh capture for each case, so that a line logged by an earlier case cannot satisfy
        // this one.
        LogCapture log;
        (camera.get()->*c.set)(c.value);
        EXPECT_EQ(Control(false, c.property).value, c.device) << c.log;
        // The cache keeps the requested value and not the one cut for the device: contrast stays
        // 0.29 although the camera holds 28. A panel bound to it does not jump after a change.
        EXPECT_DOUBLE_EQ((camera.get()->*c.get)(), c.value) << c.log;
        EXPECT_TRUE(log.contains(c.log)) << c.log;
    }
}

TEST_F(CameraSettingsTest, PictureControlNoChangeAndRefusal) {
    auto camera = CurrentCamera();
    QSignalSpy saturation(camera.get(), &CameraZenta::saturationChanged);
    {
        LogCapture log;
        // Feeding the cached value back is the plain no-change case. It must end before any
        // request is sent, which the write count below confirms.
        camera->setBrightness(camera->brightness());
        EXPECT_TRUE(log.contains("brightness: 0.5 needn`t change"));
        EXPECT_EQ(StandardWrites(sim::SimChannel::VideoProcAmp), 0u);
    }
    {
        // 150 is beyond the camera's 0..100: refused, the cache and the signal stay.
        LogCapture log;
        camera->setSaturation(1.5);
        EXPECT_TRUE(log.contains("failed to set saturation: 1.500000"));
        EXPECT_DOUBLE_EQ(camera->saturation(), 0.5);
        EXPECT_EQ(saturation.count(), 0);
        // The timer that gathers image changes into a report starts on accepted changes, so a
        // refused one must leave it idle.
        EXPECT_FALSE(camera->findChild<QTimer*>("imageReportTimer")->isActive());
    }
}

// QML can hand the setters any double: what is not a finite value in range never reaches
// the camera, and the panel keeps what it shows.
TEST_F(CameraSettingsTest, SettersRefuseValuesThatAreNotFiniteOrOutOfRange) {
    auto camera = CurrentCamera();
    const double inf = std::numeric_limits<double>::infinity();
    const double nan = std::numeric_limits<double>::quiet_NaN();
    // One row for each setter, with everything the loop needs: how to set and read it, its change
    // signal, how to count its writes, and the values it must turn down.
    struct Setter {
        const char* name;
        std::function<void(double)> set;
        std::function<double()> get;
        void (CameraZenta::*changed)();
        std::function<std::size_t()> writes;
        std::vector<double> refused;
    };
    // Binds a setter and getter pair to the camera. The inner lambdas copy what they use, because
    // set and get are parameters of this lambda and references to them would dangle once it
    // returns.
    auto picture = [&](void (CameraZenta::*set)(double), double (CameraZenta::*get)() const) {
        return std::make_pair([=](double v) { (camera.get()->*set)(v); }, [=] { return (camera.get()->*get)(); });
    };
    auto amp = [&] { return StandardWrites(sim::SimChannel::VideoProcAmp); };
    // NaN needs its own case because it compares false with both limits, so a plain check for too
    // low or too high lets it through. The value 1e300 is finite, yet once scaled it is far beyond
    // what an integer conversion can hold.
    const std::vector<double> outsideUnit = {nan, inf, -inf, -0.01, 1.01, 1e300};
    const auto brightness = picture(&CameraZenta::setBrightness, &CameraZenta::brightness);
    const auto contrast = picture(&CameraZenta::setContrast, &CameraZenta::contrast);
    const auto saturation = picture(&CameraZenta::setSaturation, &CameraZenta::saturation);
    const auto sharpness = picture(&CameraZenta::setSharpeningLevel, &CameraZenta::sharpeningLevel);
    // Compensation goes through a float and has the range -3 to 3, so it gets its own list: 3.25
    // lies one quarter step outside, and 1e30 is huge but still finite as a float, which 1e300
    // would not be.
    const Setter setters[] = {
        {"brightness", brightness.first, brightness.second, &CameraZenta::brightnessChanged, amp, outsideUnit},
        {"contrast", contrast.first, contrast.second, &CameraZenta::contrastChanged, amp, outsideUnit},
        {"saturation", saturation.first, saturation.second, &CameraZenta::saturationChanged, amp, outsideUnit},
        {"sharpness", sharpness.first, sharpness.second, &CameraZenta::sharpeningLevelChanged, amp, outsideUnit},
        {"compensation", [&](double v) { camera->setCompensation(static_cast<float>(v)); },
         [&] { return static_cast<double>(camera->compensation()); }, &CameraZenta::compensationChanged,
         [&] { return Writes(kCompensation); }, {nan, inf, -inf, 3.25, -3.25, 1e30}},
    };
    for (const Setter& setter : setters) {
        for (double value : setter.refused) {
            // Adds the setter and the value to each failure message, since the checks below are
            // the same lines for all the rows.
            SCOPED_TRACE(std::string(setter.name) + " " + std::to_string(value));
            const double before = setter.get();
            QSignalSpy changed(camera.get(), setter.changed);
            setter.set(value);
            // The journal is not cleared between values, so this zero covers the earlier rounds
            // too. One stray write would fail the rounds that follow and use the same counter.
            EXPECT_EQ(setter.writes(), 0u) << "nothing is sent";
            // An exact comparison is right here, because the value must be untouched. A cached NaN
            // would fail as well, since NaN is not equal to anything.
            EXPECT_EQ(setter.get(), before);
            EXPECT_EQ(changed.count(), 0);
        }
    }
    EXPECT_FALSE(camera->findChild<QTimer*>("imageReportTimer")->isActive());
    // The ends of the ranges still go through.
    camera->setBrightness(1.0);
    camera->setCompensation(-3.0f);
    // The journal still covers the whole loop above, so a count of one means that this accepted
    // change was the first write to the channel.
    EXPECT_EQ(StandardWrites(sim::SimChannel::VideoProcAmp), 1u);
    EXPECT_EQ(Writes(kCompensation), 1u);
    EXPECT_FLOAT_EQ(camera->compensation(), -3.0f);
}

TEST_F(CameraSettingsTest, SteppersClampToTheEnds) {
    auto camera = CurrentCamera();
    camera->setBrightness(0.99);
    // 0.99 plus 0.03 is 1.02, which setBrightness() would refuse as out of range. The stepper
    // clamps the sum first, so the last step reaches the end and does not stop short of it.
    camera->addBrightness(0.03);
    EXPECT_DOUBLE_EQ(camera->brightness(), 1.0);
    {
        LogCapture log;
        // At the end the clamped target equals the cached value, so the step finishes on the
        // setter's no-change path.
        camera->addBrightness(0.03);
        EXPECT_TRUE(log.contains("brightness: 1 needn`t change"));
    }
    camera->setContrast(0.01);
    // The lower end works the same way: 0.01 minus 0.03 is -0.02, clamped to 0.
    camera->reduceContrast(0.03);
    EXPECT_DOUBLE_EQ(camera->contrast(), 0.0);
    EXPECT_EQ(Control(false, port::kVideoProcAmpContrast).value, 0);
    // Both values start from the 0.5 of a fresh camera, hence the 0.6 and 0.4 expected below.
    camera->addSaturation(0.1);
    camera->reduceSharpness(0.1);
    EXPECT_DOUBLE_EQ(camera->saturation(), 0.6);
    EXPECT_DOUBLE_EQ(camera->sharpeningLevel(), 0.4);
}

TEST_F(CameraSettingsTest, CompensationIgnoresChangesOfATenthOrLess) {
    auto camera = CurrentCamera();
    camera->setCompensation(0.25f);
    // An assertion, because the later counts mean nothing unless 0.25 was really sent and became
    // the value to compare with.
    ASSERT_EQ(Writes(kCompensation), 1u);
    {
        LogCapture log;
        // 0.3 is 0.05 from the cached 0.25, within the tenth that is ignored, so no request goes
        // out.
        camera->setCompensation(0.3f);
        EXPECT_TRUE(log.contains("compensation: 0.3, needn`t change"));
        EXPECT_EQ(Writes(kCompensation), 1u);
    }
    // The distance is measured from the last accepted value: 0.4 is 0.15 from 0.25 and is sent.
    // Had the ignored 0.3 been cached, the distance would be about 0.1 and this change would be
    // lost too.
    camera->setCompensation(0.4f);
    EXPECT_EQ(Writes(kCompensation), 2u);
    EXPECT_FLOAT_EQ(camera->compensation(), 0.4f);
    std::int16_t hundredths = 0;
    device_->WithFamily<sim::SimExposureState>([&](sim::SimExposureState& e) { hundredths = e.compensation_hundredths; });
    // The camera takes hundredths, so 0.4 arrives as 40. The setter does not round to quarter
    // steps: the cache above holds 0.4 as well.
    EXPECT_EQ(hundredths, 40);
}

TEST_F(CameraSettingsTest, IsoIndexIsCheckedButAlwaysSent) {
    auto camera = CurrentCamera();
    {
        LogCapture log;
        // Valid indexes run from 0 to 15, so these are the first one beyond each end. Both are
        // logged and neither is sent.
        camera->setIso(16);
        camera->setIso(-1);
        EXPECT_EQ(log.text().count("invalid iso"), 2);
        EXPECT_EQ(Writes(kIso), 0u);
    }
    camera->setIso(3);
    // Unlike the picture controls, this setter has no no-change shortcut: the same index goes to
    // the camera again, hence two writes. Index 3 stands for ISO 200.
    camera->setIso(3);
    EXPECT_EQ(Writes(kIso), 2u);
    EXPECT_EQ(camera->IsoValue(), 200);
}

TEST_F(CameraSettingsTest, WhiteBalanceOutsideTheRangeOnlySendsTheSliderBack) {
    auto camera = CurrentCamera();
    // The temperature is set by hand in manual mode, so the mode is switched first. That switch
    // sends a request and starts the report timer, so the journal is cleared and the timer stopped
    // before the real check.
    camera->setAutoWhiteBalance(false);
    device_->ClearJournal();
    QSignalSpy changed(camera.get(), &CameraZenta::whiteBalanceChanged);
    auto* timer = camera->findChild<QTimer*>("imageReportTimer");
    timer->stop();
    const int before = camera->whiteBalance();
    LogCapture log;
    camera->setWhiteBalance(7000);
    EXPECT_TRUE(log.contains("invalid white balance value: 7000"));
    EXPECT_EQ(StandardWrites(sim::SimChannel::VideoProcAmp), 0u);
    EXPECT_EQ(camera->whiteBalance(), before);
    // The signal is sent although the value stayed the same. It makes the bound slider read the
    // old value again and return from 7000.
    EXPECT_EQ(changed.count(), 1);
    EXPECT_FALSE(timer->isActive()) << "nothing changed, nothing to report";

    camera->setWhiteBalance(3200);
    EXPECT_EQ(Control(false, port::kVideoProcAmpWhiteBalance).value, 3200);
    EXPECT_EQ(camera->whiteBalance(), 3200);
    EXPECT_TRUE(timer->isActive());
}

TEST_F(CameraSettingsTest, ManualWhiteBalanceStartsFromTheCamerasTemperature) {
    // Both rows end at 5400, because Init() had already cached 5432 in whole hundreds. The signal
    // count is what tells them apart: a successful read announces the temperature once, a failed
    // one stays silent and keeps the cached value.
    const struct {
        bool failRead;
        int cached;
        int temperatureSignals;
    } kCases[] = {{false, 5400, 1}, {true, 5400, 0}};  // Init read 5432 already
    for (const auto& c : kCases) {
        // Removes the previous round's simulated camera, so each case starts with a fresh device.
        registry().Reset();
        auto camera = CurrentCamera("v1.3.1.5_build14", [](sim::SimCamera& device) {
            device.WithFamily<sim::SimStandardControls>([](sim::SimStandardControls& controls) {
                auto& wb = controls.video_proc_amp[port::kVideoProcAmpWhiteBalance];
                wb.flags = port::kControlFlagsAuto;
                // Both values are the same, so the temperature the camera reports does not depend
                // on which mode it is in when it is read.
                wb.auto_value = wb.value = 5432;
            });
        });
        ASSERT_TRUE(camera->autoWhiteBalance());
        QSignalSpy mode(camera.get(), &CameraZenta::autoWhiteBalanceChanged);
        QSignalSpy temperature(camera.get(), &CameraZenta::whiteBalanceChanged);
        if (c.failRead) {
            // The temperature read that follows the mode switch fails, not the library's own read before it.
            sim::SimCamera* device = device_.get();
            // The failure is armed from inside the write request, so it hits the next temperature
            // read and none that came before. The observer holds a plain pointer, because a shared
            // one stored in the device would keep the device alive through itself.
            device_->SetRequestObserver([device](const sim::SimRequest& request) {
                if (request.channel == sim::SimChannel::VideoProcAmp && request.op == SimOp::Set) {
                    device->FailNext(1, E_FAIL,
                                     SimMatch{sim::SimChannel::VideoProcAmp, SimOp::Get, port::kVideoProcAmpWhiteBalance});
                }
            });
        }
        LogCapture log;
        camera->setAutoWhiteBalance(false);
        EXPECT_FALSE(camera->autoWhiteBalance());
        EXPECT_EQ(camera->whiteBalance(), c.cached) << c.failRead;
        EXPECT_EQ(temperature.count(), c.temperatureSignals);
        EXPECT_EQ(mode.count(), 1) << "the new mode is shown even when its temperature is unknown";
        EXPECT_TRUE(log.contains("set auto white balance 0"));
        EXPECT_EQ(log.contains("failed to get white balance"), c.failRead);
        EXPECT_TRUE(camera->findChild<QTimer*>("imageReportTimer")->isActive());
    }
}

TEST_F(CameraSettingsTest, ManualExposureTakesOverWhatAutomaticExposureUses) {
    auto camera = CurrentCamera("v1.3.1.5_build14", [](sim::SimCamera& device) {
        device.WithFamily<sim::SimExposureState>([](sim::SimExposureState& e) {
            e.auto_exposure = true;
            // Neither value is in the offered lists, so the test also covers the mapping: ISO 113
            // is nearest to 125, index 1, and shutter 7200 is the tie that goes to 6400, index 1.
            e.iso = 113;
        });
        device.WithFamily<sim::SimStandardControls>([](sim::SimStandardControls& s) { s.shutter = 7200; });
    });
    ASSERT_TRUE(camera->autoExposure());
    QSignalSpy exposure(camera.get(), &CameraZenta::autoExposureChanged);
    camera->setAutoExposure(false);
    EXPECT_FALSE(camera->autoExposure());
    EXPECT_EQ(camera->iso(), 1);
    EXPECT_EQ(camera->shutter(), 1);
    EXPECT_EQ(exposure.count(), 1);
    int iso = 0, shutter = 0;
    device_->WithFamily<sim::SimExposureState>([&](sim::SimExposureState& e) { iso = e.iso; });
    device_->WithFamily<sim::SimStandardControls>([&](sim::SimStandardControls& s) { shutter = s.shutter; });
    // The mapped entries are also written to the camera. Without that the panel would show 125 and
    // 6400 while the camera went on with 113 and 7200.
    EXPECT_EQ(iso, 125);
    EXPECT_EQ(shutter, 6400);
}

// ---------------------------------------------------------------------------------------
// Reports of image changes

TEST_F(CameraSettingsTest, QuickChangesMakeOneReport) {
    auto camera = CurrentCamera();
    auto* timer = camera->findChild<QTimer*>("imageReportTimer");
    camera->setBrightness(0.6);
    ASSERT_TRUE(timer->isActive());
    // The time left after the first change is the upper bound for the check below: an untouched
    // timer can only count down from here.
    const int remaining = timer->remainingTime();
    camera->setBrightness(0.7);
    camera->setContrast(0.2);
    EXPECT_LE(timer->remainingTime(), remaining) << "later changes do not restart the window";
    EXPECT_TRUE(Posted().empty());
    // Shortens the window to nothing, so the test does not wait out the real interval. The handler
    // that runs is still the timer's own.
    timer->setInterval(0);
    timer->start();
    // Ends as soon as the timer has fired. The limit of 50 rounds keeps a timer that never stops
    // from hanging the test.
    for (int i = 0; i < 50 && timer->isActive(); ++i) QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 10);
    // Three changes to two controls give a single line. The argument false marks an ordinary
    // change, where a reset reports true.
    EXPECT_EQ(PostedText(), QStringList{"ReportAdjustImageEvent(false)"});
}

TEST_F(CameraSettingsTest, ImageResetReportsOnceAsAReset) {
    // Modes, brightness, contrast and compensation all start away from their defaults. A setter
    // given the value it already holds does nothing, so a start at the defaults would prove
    // little.
    auto camera = CurrentCamera("v1.3.1.5_build14", [](sim::SimCamera& device) {
        device.WithFamily<sim::SimStandardControls>([](sim::SimStandardControls& controls) {
            controls.video_proc_amp[port::kVideoProcAmpWhiteBalance].flags = port::kControlFlagsManual;
            controls.video_proc_amp[port::kVideoProcAmpBrightness].value = 20;
            controls.video_proc_amp[port::kVideoProcAmpContrast].value = 10;
        });
        device.WithFamily<sim::SimExposureState>([](sim::SimExposureState& e) {
            e.auto_exposure = false;
            e.compensation_hundredths = 100;
        });
    });
    camera->setCompensation(1.0f);  // manual exposure keeps it, as the panel shows it
    auto* timer = camera->findChild<QTimer*>("imageReportTimer");
    // The compensation change above counts as an image change. The timer is stopped and the
    // reports cleared, so that whatever is found after the reset comes from the reset.
    timer->stop();
    DataReporter::Instance()->ClearPostedReports();
    QSignalSpy brightness(camera.get(), &CameraZenta::brightnessChanged);
    LogCapture log;
    camera->resetImageSettings();
    EXPECT_TRUE(log.contains("RESET ImageSettings"));
    EXPECT_TRUE(camera->autoWhiteBalance());
    EXPECT_TRUE(camera->autoExposure());
    EXPECT_FLOAT_EQ(camera->compensation(), 0.0f);
    EXPECT_DOUBLE_EQ(camera->brightness(), 0.5);
    EXPECT_DOUBLE_EQ(camera->contrast(), 0.5);
    // The same cached 0.5 means 0 for brightness and 50 for contrast, because the device's
    // brightness range is centred on zero and contrast runs from 0 to 100.
    EXPECT_EQ(Control(false, port::kVideoProcAmpBrightness).value, 0);
    EXPECT_EQ(Control(false, port::kVideoProcAmpContrast).value, 50);
    EXPECT_EQ(brightness.count(), 1);
    EXPECT_EQ(PostedText(), QStringList{"ReportAdjustImageEvent(true)"});
    // The single steps of the reset must not leave the window open, or an ordinary report would
    // follow the one marked as a reset.
    EXPECT_FALSE(timer->isActive());
}

// ---------------------------------------------------------------------------------------
// HDR, anti-flicker and focus

TEST_F(CameraSettingsTest, HdrOnTakesAutomaticExposureWithoutSendingIt) {
    auto camera = CurrentCamera("v1.3.1.5_build14", [](sim::SimCamera& device) {
        device.WithFamily<sim::SimExposureState>([](sim::SimExposureState& e) { e.auto_exposure = false; });
    });
    ASSERT_FALSE(camera->autoExposure());
    QSignalSpy exposure(camera.get(), &CameraZenta::autoExposureChanged);
    QSignalSpy compensation(camera.get(), &CameraZenta::compensationChanged);
    camera->setHdrChecked(true);
    EXPECT_TRUE(camera->hdrChecked());
    EXPECT_TRUE(camera->autoExposure());
    EXPECT_FLOAT_EQ(camera->compensation(), 0.0f);
    EXPECT_EQ(exposure.count(), 1);
    EXPECT_EQ(compensation.count(), 1);
    EXPECT_EQ(Ai().extend_func & 0x0004, 0x0004);
    // Turning HDR on sends its own bit, 0x0004 in the extend word. Automatic exposure and zero
    // compensation are taken into the model's cache and signalled, but not written to the camera.
    EXPECT_EQ(Writes(kAutoExposure), 0u);
    EXPECT_EQ(Writes(kCompensation), 0u);
    EXPECT_EQ(PostedText(), QStringList{"ReportAdjustCameraEvent(false)"});

    // Off again: the camera's own exposure mode comes back, manual here, with its values.
    device_->WithFamily<sim::SimExposureState>([](sim::SimExposureState& e) { e.iso = 800; });
    camera->setHdrChecked(false);
    EXPECT_FALSE(camera->autoExposure());
    // ISO was changed on the device while HDR was on, so index 9, which is 800, shows that the
    // value is read again and not restored from the cache.
    EXPECT_EQ(camera->iso(), 9);
    // The exposure changes that come with HDR do not count as image changes. The switch was
    // already reported as a camera change.
    EXPECT_FALSE(camera->findChild<QTimer*>("imageReportTimer")->isActive());
}

TEST_F(CameraSettingsTest, AntiFlickerSendsThePowerLineCode) {
    auto camera = CurrentCamera("v1.3.1.5_build14", [](sim::SimCamera& device) {
        device.WithFamily<sim::SimStandardControls>([](sim::SimStandardControls& controls) {
            controls.video_proc_amp[port::kVideoProcAmpPowerLineFrequency].value = 1;
        });
    });
    ASSERT_EQ(camera->antiFlash(), 1);
    LogCapture log;
    camera->setAntiFlash(0);
    // The index is not the code that is sent: index 0 stands for code 3, while 1 and 2 go out
    // unchanged.
    EXPECT_EQ(Control(false, port::kVideoProcAmpPowerLineFrequency).value, 3);
    EXPECT_TRUE(log.contains("set power line frequency: 3"));
    camera->setAntiFlash(0);
    camera->setAntiFlash(2);
    EXPECT_EQ(Control(false, port::kVideoProcAmpPowerLineFrequency).value, 2);
    // Three calls give two reports, because the second setAntiFlash(0) repeats the current value
    // and is silent.
    EXPECT_EQ(PostedText(), (QStringList{"ReportAdjustCameraEvent(false)", "ReportAdjustCameraEvent(false)"}));
}

TEST_F(CameraSettingsTest, ManualFocusStartsFromTheCamerasPositionAndIsNotReported) {
    auto camera = CurrentCamera("v1.3.1.5_build14", [](sim::SimCamera& device) {
        device.WithFamily<sim::SimStandardControls>([](sim::SimStandardControls& controls) {
            auto& focus = controls.camera_control[port::kCameraControlFocus];
            focus.flags = port::kControlFlagsAuto;
            // Both values are 350, so the position read back is the same before and after the
            // camera leaves automatic focus.
            focus.auto_value = focus.value = 350;
        });
    });
    ASSERT_TRUE(camera->autoFocusChecked());
    QSignalSpy position(camera.get(), &CameraZenta::manualFocusValueChanged);
    camera->setAutoFocusChecked(false);
    EXPECT_FALSE(camera->autoFocusChecked());
    EXPECT_EQ(camera->manualFocusValue(), 350.0);
    EXPECT_EQ(position.count(), 1);
    camera->setProperty("manualFocusValue", 512.7);  // QML writes a double
    // The fraction is cut before caching, so model and camera agree on 512. The picture controls
    // differ here, as they cache the value as requested.
    EXPECT_EQ(camera->manualFocusValue(), 512.0);
    EXPECT_EQ(Control(true, port::kCameraControlFocus).value, 512);
    camera->setManualFocusValue(2000);  // beyond the range: refused
    EXPECT_EQ(camera->manualFocusValue(), 512.0);
    EXPECT_TRUE(Posted().empty());
}

// ---------------------------------------------------------------------------------------
// Feature switches

TEST_F(CameraSettingsTest, SwitchesSendTheirBitsAndReportOnlyWhereDue) {
    // Each case carries small functions, so that one loop can check switches kept in different
    // places. The onCamera check gets both device states because audio denoise lives in the stream
    // state and the others in the AI state. The signal is held as SIGNAL() text, which lets
    // signals share one column.
    struct Case {
        const char* name;
        std::function<void(CameraZenta&)> set;
        std::function<bool(const sim::SimAiState&, const sim::SimStreamState&)> onCamera;
        std::function<bool(const CameraZenta&)> cached;
        const char* signal;
        const char* log;
        bool reported;
    };
    // Each target must differ from what a fresh camera starts with, or the setter would stay
    // silent and the signal count would be zero. That is why gestures and denoise are turned off
    // while mirror and tracking are turned on. Startup parameters and audio denoise are the two
    // cases that must not be reported.
    const std::vector<Case> kCases = {
        {"mirror", [](CameraZenta& c) { c.setMirrorChecked(true); },
         [](const auto& ai, const auto&) { return (ai.extend_func & 0x0008) != 0; },
         [](const CameraZenta& c) { return c.mirrorChecked(); }, SIGNAL(mirrorCheckedChanged()), "set mirror: 1", true},
        {"auto tracking", [](CameraZenta& c) { c.setAutoTrackingEnabled(true); },
         [](const auto& ai, const auto&) { return (ai.extend_func & 0x0100) != 0; },
         [](const CameraZenta& c) { return c.enableAutoTracking(); }, SIGNAL(enableAutoTrackingChanged()),
         "set enable_auto_tracking: 1", true},
        {"single tap", [](CameraZenta& c) { c.setSingleTapTrackingEnabled(true); },
         [](const auto& ai, const auto&) { return (ai.extend_func & 0x0080) != 0; },
         [](const CameraZenta& c) { return c.enableSingleTapTracking(); }, SIGNAL(enableSingleTapTrackingChanged()),
         "set enable_single_tap_tracking: 1", true},
        {"startup params", [](CameraZenta& c) { c.setStartupParamsEnabled(true); },
         [](const auto& ai, const auto&) { return (ai.extend_func & 0x0040) != 0; },
         [](const CameraZenta& c) { return c.enableStartupParams(); }, SIGNAL(enableStartupParamsChanged()),
         "set startup params enabled: 1", false},
        {"vertical", [](CameraZenta& c) { c.setVerticalModeEnabled(true); },
         [](const auto& ai, const auto&) { return (ai.extend_func & 0x0020) != 0; },
         [](const CameraZenta& c) { return c.enableVerticalMode(); }, SIGNAL(verticalModeChanged()),
         "set vertical mode: 1", true},
        {"gestures off", [](CameraZenta& c) { c.enableGestures(false); },
         [](const auto& ai, const auto&) { return (ai.extend_func & 0x0010) == 0; },
         [](const CameraZenta& c) { return !c.enableAllGestures(); }, SIGNAL(enableAllGesturesChanged()),
         "set enable all gestures: 0", true},
        {"palm off", [](CameraZenta& c) { c.setUseGesturePalm(false); },
         [](const auto& ai, const auto&) { return (ai.gestures & 0x02) == 0; },
         [](const CameraZenta& c) { return !c.useGesturePalm(); }, SIGNAL(useGesturePalmChanged()),
         "set gesture Palm to 0", true},
        {"L off", [](CameraZenta& c) { c.setUseGestureL(false); },
         [](const auto& ai, const auto&) { return (ai.gestures & 0x04) == 0; },
         [](const CameraZenta& c) { return !c.useGestureL(); }, SIGNAL(useGestureLChanged()), "set gesture L to 0",
         true},
        {"V off", [](CameraZenta& c) { c.setUseGestureV(false); },
         [](const auto& ai, const auto&) { return (ai.gestures & 0x08) == 0; },
         [](const CameraZenta& c) { return !c.useGestureV(); }, SIGNAL(useGestureVChanged()), "set gesture V to 0",
         true},
        {"speed", [](CameraZenta& c) { c.setTrackingSpeed(2); },
         [](const auto& ai, const auto&) { return ai.tracking_speed == 2; },
         [](const CameraZenta& c) { return c.trackingSpeed() == 2; }, SIGNAL(trackingSpeedChanged()),
         "set tracking speed: 2", true},
        {"composition", [](CameraZenta& c) { c.setCompostionType(3); },
         [](const auto& ai, const auto&) { return ai.composition_style == 3; },
         [](const CameraZenta& c) { return c.compostionType() == 3; }, SIGNAL(compostionTypeChanged()),
         "set composition style: 3", true},
        {"denoise off", [](CameraZenta& c) { c.setAudioDenoise(false); },
         [](const auto&, const auto& stream) { return stream.audio_denoise == 0; },
         [](const CameraZenta& c) { return !c.audioDenoise(); }, SIGNAL(audioDenoiseChanged()),
         "change audio denoise : 0", false},
    };
    for (const Case& c : kCases) {
        registry().Reset();
        auto camera = CurrentCamera();
        QSignalSpy changed(camera.get(), c.signal);
        LogCapture log;
        c.set(*camera);
        c.set(*camera);  // the same value again: silent
        sim::SimStreamState stream;
        device_->WithFamily<sim::SimStreamState>([&](sim::SimStreamState& s) { stream = s; });
        EXPECT_TRUE(c.onCamera(Ai(), stream)) << c.name;
        EXPECT_TRUE(c.cached(*camera)) << c.name;
        // One signal, one log line and at most one report after two equal calls show that the
        // second stopped at the cached value.
        EXPECT_EQ(changed.count(), 1) << c.name;
        EXPECT_EQ(log.text().count(c.log), 1) << c.name;
        EXPECT_EQ(Posted().size(), c.reported ? 1u : 0u) << c.name;
    }
}

TEST_F(CameraSettingsTest, RefusedSwitchKeepsItsValueAndNamesIt) {
    const struct {
        std::function<void(CameraZenta&)> set;
        std::uint32_t selector;
        const char* log;
    } kCases[] = {
        {[](CameraZenta& c) { c.setMirrorChecked(true); }, kExtendFunc, "failed to set mirror: 1"},
        {[](CameraZenta& c) { c.setTrackingSpeed(0); }, kTrackingSpeed, "failed to set tracking speed: 0"},
        {[](CameraZenta& c) { c.setUseGesturePalm(false); }, kGesture, "failed to set gesture Palm\n"},
        {[](CameraZenta& c) { c.setVerticalModeEnabled(true); }, kExtendFunc, "failed to set vertical mode!"},
        {[](CameraZenta& c) { c.setAudioDenoise(false); }, kAudioDenoise, "failed to set audio denoise: 0"},
        {[](CameraZenta& c) { c.enableGestures(false); }, kExtendFunc,
         "fail]ed to set enable all gestures status: 0"},
    };
    for (const auto& c : kCases) {
        registry().Reset();
        auto camera = CurrentCamera();
        // The starting values are read from the model, so the checks below do not rely on
        // particular defaults. They run in every round, whichever switch was refused.
        const bool mirror = camera->mirrorChecked();
        const int speed = camera->trackingSpeed();
        const bool palm = camera->useGesturePalm();
        // Armed after Init() and limited to the set request of this selector, so neither the
        // start-up traffic nor a read can use up the single failure.
        device_->FailNext(1, E_FAIL, SimMatch::Selector(c.selector, SimOp::Set));
        LogCapture log;
        c.set(*camera);
        EXPECT_TRUE(log.contains(c.log)) << c.log;
        EXPECT_EQ(camera->mirrorChecked(), mirror);
        EXPECT_EQ(camera->trackingSpeed(), speed);
        EXPECT_EQ(camera->useGesturePalm(), palm);
        EXPECT_TRUE(camera->enableAllGestures());
        EXPECT_TRUE(Posted().empty()) << c.log;
    }
}

TEST_F(CameraSettingsTest, AiZoomOnReadsTheCompositionStyle) {
    // The camera is at style 2 and the cache at 3 when AI zoom goes on. A good read gives 2 and a
    // failed one falls back to 1, so the three numbers show where the final value came from.
    const struct {
        bool failRead;
        int style;
    } kCases[] = {{false, 2}, {true, 1}};
    for (const auto& c : kCases) {
        registry().Reset();
        auto camera = CurrentCamera("v1.3.1.5_build14", [](sim::SimCamera& device) {
            device.WithFamily<sim::SimAiState>([](sim::SimAiState& ai) {
                ai.extend_func = 0x0010;  // AI zoom off
                ai.composition_style = 3;
            });
        });
        camera->setCompostionType(3);  // what Init left it at is not asked
        // Changes the style on the device behind the model's back. Just a fresh read can turn the
        // cached 3 into 2.
        device_->WithFamily<sim::SimAiState>([](sim::SimAiState& ai) { ai.composition_style = 2; });
        DataReporter::Instance()->ClearPostedReports();
        if (c.failRead) device_->FailNext(1, E_FAIL, SimMatch::Selector(kComposition, SimOp::Get));
        QSignalSpy zoom(camera.get(), &CameraZenta::aiZoomCheckedChanged);
        QSignalSpy style(camera.get(), &CameraZenta::compostionTypeChanged);
        camera->setAiZoomChecked(true);
        EXPECT_TRUE(camera->aiZoomChecked());
        EXPECT_EQ(camera->compostionType(), c.style) << c.failRead;
        EXPECT_EQ(zoom.count(), 1);
        // The style leaves 3 in both rows, to 2 or to 1, so one signal is due each time. The
        // change of style adds no report of its own to the one for the switch.
        EXPECT_EQ(style.count(), 1);
        EXPECT_EQ(PostedText(), QStringList{"ReportAdjustCameraEvent(false)"});

        // Off leaves the style alone.
        camera->setAiZoomChecked(false);
        EXPECT_EQ(camera->compostionType(), c.style);
        EXPECT_EQ(style.count(), 1);
    }
}

TEST_F(CameraSettingsTest, SmartAdjustmentFollowsTheFirmware) {
    // On firmware that is too old the two directions differ. Turning the switch on is refused
    // outright. Turning it off clears the cached state, signals and reports, but sends nothing.
    const struct {
        const char* firmware;
        bool on;
        bool initial;
        bool cached;
        std::size_t writes;
        std::size_t reports;
    } kCases[] = {
        {"v1.3.1.5_build14", true, false, true, 1, 1},   // supported: sent
        {"v1.2.0.0_build3", true, false, false, 0, 0},   // too old: on is refused
        {"v1.2.0.0_build3", false, true, false, 0, 1},   // too old: off only updates the switch
    };
    for (const auto& c : kCases) {
        registry().Reset();
        const bool initial = c.initial;
        auto camera = CurrentCamera(c.firmware, [initial](sim::SimCamera& device) {
            device.WithFamily<sim::SimAiState>([initial](sim::SimAiState& ai) {
                // The two words differ in bit 0x0200, which is the smart adjustment switch. The
                // other bits are the same in both, so the starting states differ in nothing else.
                ai.extend_func = static_cast<std::uint16_t>(initial ? 0x0211 : 0x0011);
            });
        });
        ASSERT_EQ(camera->smartAdjustmentChecked(), c.initial);
        QSignalSpy changed(camera.get(), &CameraZenta::smartAdjustmentCheckStateChanged);
        camera->setSmartAdjustmentChecked(c.on);
        EXPECT_EQ(camera->smartAdjustmentChecked(), c.cached) << c.firmware << c.on;
        // The signal follows the cached value: rows one and three change it and expect one signal,
        // row two leaves it and expects none.
        EXPECT_EQ(changed.count(), c.cached != c.initial ? 1 : 0) << c.firmware << c.on;
        EXPECT_EQ(Writes(kExtendFunc), c.writes) << c.firmware << c.on;
        EXPECT_EQ(Posted().size(), c.reports) << c.firmware << c.on;
    }
}

TEST_F(CameraSettingsTest, GestureSwitchPropertyIsAFullSetter) {
    auto camera = CurrentCamera();
    ASSERT_TRUE(camera->enableAllGestures());
    QSignalSpy changed(camera.get(), &CameraZenta::enableAllGesturesChanged);
    // Writing the property, as QML does, must do the same work as enableGestures(): send the bit,
    // update the cache, signal and report. A property that merely stored the value would fail the
    // checks on the device and the report.
    camera->setProperty("enableAllGestures", false);
    EXPECT_FALSE(camera->enableAllGestures());
    EXPECT_EQ(changed.count(), 1);
    EXPECT_EQ(Ai().extend_func & 0x0010, 0);
    camera->enableGestures(false);
    EXPECT_EQ(Writes(kExtendFunc), 1u) << "the camera already has it";
    EXPECT_EQ(Posted().size(), 1u);
}

// ---------------------------------------------------------------------------------------
// Camera reset

TEST_F(CameraSettingsTest, CameraResetGoesOnPastARefusalAndEmptiesThePresets) {
    auto camera = CurrentCamera("v1.3.1.5_build14", [](sim::SimCamera& device) {
        device.WithFamily<sim::SimAiState>([](sim::SimAiState& ai) {
            // 0x000D is 0x0001 for AI zoom, 0x0004 for HDR and 0x0008 for mirror. Together with
            // the fields below, each setting starts away from its reset value, so every step has
            // something to do.
            ai.extend_func = 0x000D;  // AI zoom, HDR and mirror on, gestures off
            ai.gestures = 0;
            ai.tracking_speed = 2;
            ai.composition_style = 3;
        });
        device.WithFamily<sim::SimStreamState>([](sim::SimStreamState& s) { s.audio_denoise = 0; });
    });
    auto* presets = camera->ptzPosition();
    Webcam::PtzInfo saved;
    saved.name = "Desk";
    saved.valid = saved.visible = true;
    // JsonHelper writes the presets of the manager it was given, so the manager must be set and
    // the position filled in before Serialize() is called.
    Webcam::JsonHelper::Instance()->SetPtzPositionManager(presets);
    presets->SetPosition(0, saved);
    Webcam::JsonHelper::Instance()->Serialize();
    const QString file = Webcam::JsonHelper::Instance()->GetPresetFilePath(camera->displayName());
    // Returns -1 when the file cannot be opened, so a missing file is not mistaken for an empty
    // list of presets.
    auto savedInFile = [&file] {
        QFile f(file);
        if (!f.open(QIODevice::ReadOnly)) return -1;
        return QJsonDocument::fromJson(f.readAll()).object().value("ptz_info").toArray().size();
    };
    // Makes sure the preset really reached the file. Without this the zero expected after the
    // reset could come from a save that never happened.
    ASSERT_EQ(savedInFile(), 1);
    ASSERT_EQ(camera->savedPTZCount(), 1);

    QSignalSpy count(camera.get(), &CameraZenta::savedPTZCountChanged);
    // Refuses one step in the middle of the reset. The checks that follow show that the reset does
    // not stop there and that the refused setting keeps its old value of 2.
    device_->FailNext(1, E_FAIL, SimMatch::Selector(kTrackingSpeed, SimOp::Set));
    LogCapture log;
    camera->resetCameraSettings();

    EXPECT_TRUE(log.contains("RESET CameraSettings"));
    EXPECT_TRUE(log.contains("failed to set tracking speed: 1"));
    EXPECT_EQ(camera->trackingSpeed(), 2) << "the refused step";
    // The steps after it still ran.
    EXPECT_TRUE(camera->enableAllGestures());
    EXPECT_TRUE(camera->useGesturePalm() && camera->useGestureL() && camera->useGestureV());
    EXPECT_FALSE(camera->aiZoomChecked());
    EXPECT_TRUE(camera->audioDenoise());
    EXPECT_EQ(camera->compostionType(), 1);
    EXPECT_FALSE(camera->hdrChecked());
    EXPECT_FALSE(camera->mirrorChecked());
    // The mask 0x001D covers AI zoom, HDR, mirror and gestures. What remains is 0x0010, so the
    // first three are off and gestures are on.
    EXPECT_EQ(Ai().extend_func & 0x001D, 0x0010);
    // 0x0E is 0x02, 0x04 and 0x08 together, the bits of the three single gestures, which all
    // started cleared.
    EXPECT_EQ(Ai().gestures, 0x0E);
    EXPECT_EQ(camera->savedPTZCount(), 0);
    // The presets are emptied, not removed: the model keeps its six rows while the count of saved
    // ones drops to zero.
    EXPECT_EQ(presets->rowCount(), 6);
    EXPECT_GE(count.count(), 1);
    // Zero and not -1, so the file is still there and can be opened. The reset also emptied the
    // saved list, so the preset does not come back from it.
    EXPECT_EQ(savedInFile(), 0);
    // The camera reset includes the image reset, whose report comes first. The single steps add no
    // reports, although the same setters do report when called alone.
    EXPECT_EQ(PostedText(), (QStringList{"ReportAdjustImageEvent(true)", "ReportAdjustCameraEvent(true)"}));
    EXPECT_FALSE(camera->findChild<QTimer*>("imageReportTimer")->isActive());
    const QString text = log.text();
    // The log serves as the record of order here: the preview is closed before the image settings
    // are reset.
    EXPECT_LT(text.indexOf("closePreview"), text.indexOf("RESET ImageSettings"));
    // The previewer is reset after the mirror step, so the settings are already back by the time
    // it is set up again.
    EXPECT_LT(text.indexOf("set mirror: 0"), text.indexOf("reset previewer"));
}

}  // namespace
