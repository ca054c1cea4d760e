// Test-only program: sets up the event store at the path given, as the event handler's worker
// does, under the store gate of its environment (which may kill it on the way).
#include "modules/ThinkingData/event_store.h"
#include "store_gate.h"

#include <QFile>

#include <cstdio>

int main(int argc, char* argv[]) {
    if (argc < 2) return 2;
    orlo_test::StoreGate::ArmFromEnvironment();
    Webcam::EventStore store(QFile::decodeName(argv[1]));
    store.Open();
    std::printf("event store set up\n");
    return 0;
}
