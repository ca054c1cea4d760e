// Records five seconds of camera packets and then waits to be killed, as a program
// killed in the middle of a recording would be. Prints "written" once the writer has
// passed five seconds of video. Argument: the recording's path.
#include "camera/camera_recorder.h"
#include "packet_fixture.h"

#include <QCoreApplication>

#include <cstdio>

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    if (argc != 2) return 2;
    orlo_test::PacketFixture::Options options;
    options.pictures = 10;
    orlo_test::PacketFixture fixture(options);
    Webcam::WinCameraRecorder recorder;
    recorder.SetFilePath(QString::fromLocal8Bit(argv[1]));
    recorder.SetStatus(RecordStarting);
    Webcam::RecordParams params;
    params.inStream = fixture.stream();
    if (recorder.StartRecord(params) < 0) return 3;
    // Fed a second ahead of what the writer has written, well inside its queue.
    constexpr int kPackets = 5 * 30 + 1;
    constexpr int kAhead = 30;
    int fed = 0;
    const auto feed = [&](qlonglong written_ms) {
        for (; fed < kPackets && fed * 1000 / 30 <= written_ms + kAhead * 1000 / 30; ++fed)
            recorder.WriteVideoPacket(fixture.time_base(), fixture.Copy(fed, fed, fed));
    };
    bool told = false;
    QObject::connect(&recorder, &Webcam::CameraRecorder::updateRecordTime, [&](qlonglong ms) {
        feed(ms);
        if (ms < 5000 || told) return;
        told = true;
        std::puts("written");
        std::fflush(stdout);
    });
    feed(0);
    return app.exec();
}
