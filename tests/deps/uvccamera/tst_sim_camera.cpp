// The simulated camera itself: how it answers raw property requests, its
// journal, faults, presence, extension by protocol families and its clock.
#include "port/sim/sim_camera.h"

#include <gtest/gtest.h>

#include <atomic>
#include <condition_variable>
#include <thread>

#include "port/bytes.h"
#include "sim_camera_fixture.h"
#include "win/device/dshow_helper.h"

namespace {

using namespace std::chrono_literals;
using orlo_test::SimCameraTest;
using sim::SimMatch;
using sim::SimOp;

// Exercises a simulated camera from three sides: raw property requests, its presence in the
// registry and its clock. The protocol fixture adds one camera, finds it as a capture device and
// keeps the resulting KsControl. Its tests build a request with Block, push it through Send, and
// compare the status and returned length with expectations and often with the camera's journal.
// The registry tests count change notifications, and the SimClock tests run a clock of their own
// in virtual and in real time.
const HRESULT kMoreData = HRESULT_FROM_WIN32(ERROR_MORE_DATA);

// A request block written out by hand, independent of the library's builder.
std::vector<std::uint8_t> Block(std::uint32_t selector, std::uint32_t flags, std::uint32_t node = 1) {
    // Bytes 0 to 15 name the property set; the selector, flags and node follow as little-endian
    // words at offsets 16, 20 and 24.
    std::vector<std::uint8_t> block = {0x2D, 0x67, 0xF1, 0xFA, 0x1B, 0xB7, 0x93, 0x47,
                                       0x8C, 0x91, 0x7B, 0x1C, 0x9B, 0x7F, 0x95, 0xF8};
    // Zero filling leaves bytes 28 to 31 at zero, the part of the 32-byte block that no field
    // below writes.
    block.resize(32, 0);
    port::PutLe32(&block[16], selector);
    port::PutLe32(&block[20], flags);
    port::PutLe32(&block[24], node);
    return block;
}

// Talks to one camera through a control opened in SetUp. That control belongs to the device as it
// was then, which matters to the tests that make it leave.
class SimCameraProtocolTest : public SimCameraTest {
protected:
    // The filter is dropped when SetUp returns, and the tests go on with ks_ alone. A failed
    // ASSERT here keeps the test body from running with a null control.
    void SetUp() override {
        SimCameraTest::SetUp();
        camera_ = AddCamera();
        std::shared_ptr<port::CaptureFilter> filter;
        ASSERT_EQ(FindCaptureDevice(EntryFor(*camera_), &filter), S_OK);
        ks_ = filter->QueryKsControl();
        ASSERT_NE(ks_, nullptr);
    }

    // The size of data is the length announced to the camera, so a test asks for 100 bytes by
    // passing a vector of 100. Null or empty data becomes a null pointer with length 0, which on a
    // get is a size query. The block goes out at its real size, so a truncated one arrives short.
    HRESULT Send(const std::vector<std::uint8_t>& block, std::vector<std::uint8_t>* data, std::uint32_t* returned) {
        return ks_->KsProperty(block.data(), static_cast<std::uint32_t>(block.size()),
                               data && !data->empty() ? data->data() : nullptr,
                               data ? static_cast<std::uint32_t>(data->size()) : 0, returned);
    }

    std::shared_ptr<sim::SimCamera> camera_;
    std::shared_ptr<port::KsControl> ks_;
};

TEST_F(SimCameraProtocolTest, AnswersRequestsAsTheDriverWould) {
    // Bit 28 is the topology flag, 1 means get and 2 means set. The bad cases below are built from
    // the same bits: 0x1 lacks the topology flag and 0x10000003 asks for both operations.
    constexpr std::uint32_t kGet = 0x10000001, kSet = 0x10000002;
    const std::vector<std::uint8_t> full = Block(12, kGet);
    // Twenty bytes end right after the selector, so the flags and node are missing.
    const std::vector<std::uint8_t> truncated(full.begin(), full.begin() + 20);
    struct Case {
        const char* name;
        std::vector<std::uint8_t> block;
        std::size_t data_length;
        HRESULT status;
        std::uint32_t returned;
    } cases[] = {
        {"size query", Block(12, kGet), 0, kMoreData, 255},
        {"get of the whole selector", Block(12, kGet), 255, S_OK, 255},
        {"get into a buffer too small", Block(12, kGet), 100, kMoreData, 255},
        {"set of the wrong length", Block(12, kSet), 100, E_INVALIDARG, 0},
        {"set of the exact length", Block(12, kSet), 255, S_OK, 0},
        {"unknown selector", Block(99, kGet), 0, HRESULT_FROM_WIN32(ERROR_NOT_FOUND), 0},
        {"other node", Block(12, kGet, 2), 0, HRESULT_FROM_WIN32(ERROR_NOT_FOUND), 0},
        {"no topology flag", Block(12, 0x1), 0, E_INVALIDARG, 0},
        {"get and set at once", Block(12, 0x10000003), 255, E_INVALIDARG, 0},
        {"write to the read-only status", Block(11, kSet), 8, HRESULT_FROM_WIN32(ERROR_NOT_SUPPORTED), 0},
        {"read of the write-only command", Block(14, kGet), 1, HRESULT_FROM_WIN32(ERROR_NOT_SUPPORTED), 0},
        {"short request block", truncated, 0, E_INVALIDARG, 0},
    };
    // Inverting one byte makes the property set unknown while selector, flags and node stay valid,
    // so the error must be about the set and not about the selector.
    std::vector<std::uint8_t> other_set = Block(12, kGet);
    other_set[0] ^= 0xFF;
    for (const auto& c : cases) {
        std::vector<std::uint8_t> data(c.data_length, 0);
        // A preset that no case expects shows that the camera writes the length itself, 0 included
        // when a request fails.
        std::uint32_t returned = 12345;
        EXPECT_EQ(Send(c.block, &data, &returned), c.status) << c.name;
        EXPECT_EQ(returned, c.returned) << c.name;
    }
    std::uint32_t returned = 0;
    EXPECT_EQ(Send(other_set, nullptr, &returned), HRESULT_FROM_WIN32(ERROR_SET_NOT_FOUND));
    // Every request reached the camera and is in its journal, in order.
    const auto journal = camera_->Journal();
    // Twelve cases and the request with the other set make 13 entries; refused requests are
    // journalled too.
    ASSERT_EQ(journal.size(), sizeof(cases) / sizeof(cases[0]) + 1);
    // Stopping one short keeps i within 0 to 11, the indexes of cases, while i + 1 still reaches
    // the thirteenth entry.
    for (std::size_t i = 0; i + 1 < journal.size(); ++i) {
        EXPECT_EQ(journal[i].status, cases[i].status) << journal[i];
        EXPECT_LT(journal[i].sequence, journal[i + 1].sequence);
    }
    EXPECT_EQ(journal.back().channel, sim::SimChannel::KsProperty);
}

TEST_F(SimCameraProtocolTest, UnpluggedDeviceAnswersNotConnectedWithoutReachingTheCamera) {
    camera_->Unplug();
    std::vector<std::uint8_t> data(255);
    std::uint32_t returned = 7;
    EXPECT_EQ(Send(Block(12, 0x10000001), &data, &returned), HRESULT_FROM_WIN32(ERROR_DEVICE_NOT_CONNECTED));
    EXPECT_EQ(returned, 0u);
    // Plugging the camera back in does not revive a control opened before the unplug.
    camera_->Replug();
    EXPECT_EQ(Send(Block(12, 0x10000001), &data, &returned), HRESULT_FROM_WIN32(ERROR_DEVICE_NOT_CONNECTED));
    EXPECT_TRUE(camera_->Journal().empty());
}

TEST_F(SimCameraProtocolTest, FaultsApplyToMatchingRequestsOnly) {
    const HRESULT busy = MakeHresult(0x800700AAu);
    // The two failures are used up only by gets of selector 12 that carry a buffer. The size query
    // and the get of selector 13 below leave the count at two.
    camera_->FailNext(2, busy, SimMatch::Selector(12, SimOp::Get));
    std::vector<std::uint8_t> data(255);
    std::uint32_t returned = 0;
    EXPECT_EQ(Send(Block(12, 0x10000001), nullptr, &returned), kMoreData);  // size queries unaffected
    EXPECT_EQ(Send(Block(13, 0x10000001), &data, &returned), S_OK);        // other selectors unaffected
    EXPECT_EQ(Send(Block(12, 0x10000001), &data, &returned), busy);
    EXPECT_EQ(returned, 0u);
    EXPECT_EQ(Send(Block(12, 0x10000001), &data, &returned), busy);
    EXPECT_EQ(Send(Block(12, 0x10000001), &data, &returned), S_OK);
    // Two failed gets and the successful one make three; the size query counts as another
    // operation.
    EXPECT_EQ(camera_->Requests(SimMatch::Selector(12, SimOp::Get)).size(), 3u);
}

// Requests 1 to 5 are sent at 0, 1, 2, 3 and 4 virtual seconds. With a limit of 3 the first two
// entries are dropped, and the rest keep their sequence numbers and times instead of being
// renumbered.
TEST_F(SimCameraProtocolTest, JournalKeepsTheNewestEntriesWithVirtualTimes) {
    camera_->SetJournalLimit(3);
    std::uint32_t returned = 0;
    for (int i = 0; i < 5; ++i) {
        Send(Block(12, 0x10000001), nullptr, &returned);
        clock().SleepFor(1s);
    }
    const auto journal = camera_->Journal();
    ASSERT_EQ(journal.size(), 3u);
    EXPECT_EQ(journal[0].sequence, 3u);
    EXPECT_EQ(journal[0].time, 2s);
    EXPECT_EQ(journal[2].time, 4s);
}

// A protocol family added from outside: its own state, its own selector, and an
// effect (leaving the bus) that runs once the request is done.
struct ModeSwitchFamily {
    // Kept by the camera and looked up by type, so the handler and the test reach the same
    // counter.
    int writes = 0;
};

TEST_F(SimCameraProtocolTest, FamiliesAddSelectorsWithStateAndDeferredEffects) {
    // The write handler counts each write, and the value 3 also queues the change of personality.
    camera_->RegisterSelector(40, {1, nullptr, [](sim::SimCamera& camera, const std::vector<std::uint8_t>& bytes) {
                                       ++camera.family<ModeSwitchFamily>().writes;
                                       if (bytes[0] == 3) {
                                           // Changing personality takes the device off the bus, so
                                           // it waits until the request has its answer and Send
                                           // can still return S_OK. The queued lambda holds a
                                           // reference, so the camera must outlive it; camera_
                                           // sees to that here.
                                           camera.RunAfterRequest(
                                               [&camera] { camera.SetPersonality(sim::Personality::SimpleClass); });
                                       }
                                       return S_OK;
                                   }});
    int changes = 0;
    // Added after SetUp has plugged the camera in, so only the personality change is counted.
    port::GetBackend()->AddDevicesChangedListener([&] { ++changes; });
    std::vector<std::uint8_t> data = {3};
    std::uint32_t returned = 0;
    EXPECT_EQ(Send(Block(40, 0x10000002), &data, &returned), S_OK);
    int writes = 0;
    // The number is copied out inside the callback, so nothing refers to the camera's state
    // afterwards.
    camera_->WithFamily<ModeSwitchFamily>([&](ModeSwitchFamily& family) { writes = family.writes; });
    EXPECT_EQ(writes, 1);
    EXPECT_EQ(changes, 1);
    EXPECT_EQ(camera_->personality(), sim::Personality::SimpleClass);
    EXPECT_TRUE(ListDevices().empty());
    // The old handle belongs to the UVC device that left.
    EXPECT_EQ(Send(Block(12, 0x10000001), nullptr, &returned), HRESULT_FROM_WIN32(ERROR_DEVICE_NOT_CONNECTED));
}

// The get still returns S_OK because its answer is settled before the observer runs. The observer
// calls back into the camera that is reporting to it.
TEST_F(SimCameraProtocolTest, ObserverMaySteerTheCamera) {
    camera_->SetRequestObserver([this](const sim::SimRequest& request) {
        if (request.op == SimOp::Get) camera_->Unplug();  // pulled right after the answer
    });
    std::vector<std::uint8_t> data(255);
    std::uint32_t returned = 0;
    EXPECT_EQ(Send(Block(12, 0x10000001), &data, &returned), S_OK);
    EXPECT_FALSE(camera_->IsPresent());
}

// Opens no camera, so each test starts with an empty registry.
class SimRegistryTest : public SimCameraTest {};

// Each step adds one: add, unplug, replug, mass storage and back to UVC give 5, and removal gives
// 6. Leaving the UVC personality counts like leaving the bus.
TEST_F(SimRegistryTest, ListChangesAreNotified) {
    std::atomic<int> changes{0};
    auto backend = port::GetBackend();
    const int id = backend->AddDevicesChangedListener([&] { ++changes; });
    auto camera = AddCamera();
    EXPECT_EQ(changes, 1);
    camera->Unplug();
    camera->Replug();
    camera->SetPersonality(sim::Personality::MassStorage);
    camera->SetPersonality(sim::Personality::Uvc);
    EXPECT_EQ(changes, 5);
    EXPECT_TRUE(registry().Remove(camera));
    EXPECT_EQ(changes, 6);
    // The test's own pointer keeps the removed camera alive, but its changes reach no listener and
    // a second removal returns false.
    camera->Unplug();  // no longer in the simulated world
    EXPECT_FALSE(registry().Remove(camera));
    EXPECT_EQ(changes, 6);
    backend->RemoveDevicesChangedListener(id);
    AddCamera();
    EXPECT_EQ(changes, 6);
}

// The first and third cameras share a product id and the second has another, so the path and uuid
// are what tell two of the same product apart.
TEST_F(SimRegistryTest, DefaultCamerasHaveDistinctIdentities) {
    registry().AddDefaultCameras(3);
    const auto cameras = registry().Cameras();
    ASSERT_EQ(cameras.size(), 3u);
    EXPECT_NE(cameras[0]->device_path(), cameras[2]->device_path());
    EXPECT_NE(cameras[0]->State().info.uuid, cameras[2]->State().info.uuid);
    EXPECT_NE(cameras[0]->State().serial_number, cameras[1]->State().serial_number);
    EXPECT_EQ(cameras[0]->identity().product_id, cameras[2]->identity().product_id);
    EXPECT_NE(cameras[0]->identity().product_id, cameras[1]->identity().product_id);
    EXPECT_EQ(cameras[0]->State().info.uuid.size(), 32u);
}

TEST(SimClock, VirtualSleepsRunDueEventsInOrder) {
    sim::SimClock clock;
    std::vector<std::string> ran;
    clock.Schedule(5s, [&] { ran.push_back("5s at " + std::to_string(clock.Now() / 1s)); });
    clock.Schedule(1s, [&] {
        ran.push_back("1s");
        clock.Schedule(1s, [&] { ran.push_back("chained at " + std::to_string(clock.Now() / 1s)); });
    });
    clock.Schedule(1s, [&] { ran.push_back("1s second"); });
    const auto real_start = std::chrono::steady_clock::now();
    clock.SleepFor(1500ms);
    EXPECT_EQ(ran, (std::vector<std::string>{"1s", "1s second"}));
    EXPECT_EQ(clock.Now(), 1500ms);
    clock.SleepFor(60s);
    EXPECT_EQ(ran, (std::vector<std::string>{"1s", "1s second", "chained at 2", "5s at 5"}));
    EXPECT_EQ(clock.Now(), 61500ms);
    EXPECT_EQ(clock.PendingEvents(), 0u);
    EXPECT_LT(std::chrono::steady_clock::now() - real_start, 1s);
}

// If the event fires before the wait begins, the predicate finds ran already set, so no wake-up is
// lost. The 10 s only bound a failure.
TEST(SimClock, RealTimeModeRunsEventsOnItsOwnThread) {
    sim::SimClock clock(sim::SimClock::Mode::RealTime);
    std::mutex mutex;
    std::condition_variable done;
    bool ran = false;
    clock.Schedule(20ms, [&] {
        std::lock_guard<std::mutex> lock(mutex);
        ran = true;
        done.notify_all();
    });
    std::unique_lock<std::mutex> lock(mutex);
    EXPECT_TRUE(done.wait_for(lock, 10s, [&] { return ran; }));
    EXPECT_GE(clock.Now(), 20ms);
}

// The backend's clock and the fixture's are one: sleeping 362 s on the first moves the second by
// exactly that, at almost no real time.
TEST_F(SimRegistryTest, BackendClockIsTheSimulatedOne) {
    const auto real_start = std::chrono::steady_clock::now();
    port::GetBackend()->GetClock().SleepFor(362s);
    EXPECT_EQ(clock().Now(), 362s);
    EXPECT_LT(std::chrono::steady_clock::now() - real_start, 1s);
}

}  // namespace
