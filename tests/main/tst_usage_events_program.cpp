// The program on the simulated camera, sending its usage events to a loopback analytics
// service: opening the app, switching a mode and taking a preset arrive as their events.
#include "../app/helper_process.h"
#include "analytics_body.h"
#include "analytics_server.h"
#include "program_env.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <map>

namespace {

using orlo_test::AnalyticsServer;
using orlo_test::HelperProcess;
using orlo_test::ProgramEnv;

// The two ids only have to differ: the tests compare them with the id in a received batch to tell
// which project the program sent to.
const char kProject[] = "0123456789abcdef0123456789abcdef";
const char kTestProject[] = "fedcba9876543210fedcba9876543210";

// The first event of each name the service received, with its properties.
std::map<std::string, QJsonObject> EventsByName(const AnalyticsServer& server) {
    // emplace leaves an existing entry alone, so a later event of the same name never replaces the
    // properties of the first.
    std::map<std::string, QJsonObject> events;
    for (const AnalyticsServer::Request& request : server.Requests()) {
        const QJsonObject batch =
            QJsonDocument::fromJson(QByteArray::fromStdString(orlo_test::DecodeBody(request.body))).object();
        // Only the first entry of a batch's data is read. A body without usable data ends as an
        // event with an empty name, because Qt's JSON getters return empty values instead of
        // failing.
        const QJsonObject event = batch.value("data").toArray().first().toObject();
        events.emplace(event.value("#event_name").toString().toStdString(), event.value("properties").toObject());
    }
    return events;
}

// The project id belongs to the batch, not to the events in it. A missing id gives an empty
// string, which equals neither project.
std::string ProjectOf(const AnalyticsServer::Request& request) {
    const QJsonObject batch =
        QJsonDocument::fromJson(QByteArray::fromStdString(orlo_test::DecodeBody(request.body))).object();
    return batch.value("#app_id").toString().toStdString();
}

// Decodes all requests again in each round until every name is present. The time limit is counted
// in rounds of 50, however long a round really took: 60000 allows 1200 checks, and 0 returns false
// without a check.
bool WaitForEvents(const AnalyticsServer& server, const std::vector<std::string>& names, int timeoutMs) {
    for (int waited = 0; waited < timeoutMs; waited += 50) {
        const auto events = EventsByName(server);
        bool all = true;
        for (const std::string& name : names) all = all && events.count(name);
        if (all) return true;
        // Asks for one request more than have arrived, so the wait is for something new and not
        // for what was just examined.
        server.WaitForRequests(server.Requests().size() + 1, 50);
    }
    return false;
}

TEST(UsageEventsProgram, OpeningSwitchingAModeAndAPresetReachTheService) {
    AnalyticsServer server;
    ProgramEnv env;
    // The environment is completed before the HelperProcess is built from it. Both project ids are
    // given, so the check at the end shows which one the program picked.
    env.env().insert(QStringLiteral("ORLO_ANALYTICS_ENDPOINT"), QString::fromStdString(server.url()));
    env.env().insert(QStringLiteral("ORLO_ANALYTICS_PROJECT_ID"), kProject);
    env.env().insert(QStringLiteral("ORLO_ANALYTICS_TEST_PROJECT_ID"), kTestProject);
    HelperProcess program(QStringLiteral(RUN_APP_HELPER), env.env());
    ASSERT_TRUE(program.Start({QStringLiteral(USAGE_EVENTS_ROOT)}));

    // The result is kept and asserted later, so that a timeout can list the names that did arrive.
    const bool arrived = WaitForEvents(server, {"open_app", "switch_mode", "add_preset", "click_preset"}, 60000);
    std::map<std::string, QJsonObject> events = EventsByName(server);
    std::string names;
    for (const auto& e : events) names += e.first + " ";
    ASSERT_TRUE(arrived) << names << "\n" << program.Output().toStdString();

    // operator[] would add an empty object for a missing name; the assertion above rules that out
    // for the four awaited events.
    const QJsonObject open = events["open_app"];
    EXPECT_EQ(open.value("status").toString(), "main_window");
    EXPECT_TRUE(open.value("camera_opened").isBool());
    EXPECT_TRUE(open.value("gpu").isArray());
    EXPECT_TRUE(open.value("ram").isDouble());
    EXPECT_FALSE(open.value("app_locale").toString().isEmpty());
    const QString serial = open.value("camera_serial_number").toString();
    // Needed for the comparisons below: a serial number missing everywhere would read as an empty
    // string each time and compare equal.
    EXPECT_FALSE(serial.isEmpty());

    const QJsonObject mode = events["switch_mode"];
    EXPECT_EQ(mode.value("last_mode").toString(), "none");
    EXPECT_EQ(mode.value("current_mode").toString(), "whiteboard");
    EXPECT_EQ(mode.value("switch_method").toString(), "app");
    EXPECT_EQ(mode.value("app_status").toString(), "main_window");
    EXPECT_EQ(mode.value("camera_serial_number").toString(), serial);

    const QJsonObject added = events["add_preset"];
    EXPECT_EQ(added.value("preset_mode").toString(), "whiteboard");
    EXPECT_EQ(added.value("current_preset_number").toInt(), 1);
    EXPECT_EQ(added.value("camera_serial_number").toString(), serial);

    const QJsonObject clicked = events["click_preset"];
    EXPECT_EQ(clicked.value("preset_mode").toString(), "whiteboard");
    EXPECT_EQ(clicked.value("app_status").toString(), "main_window");
    EXPECT_EQ(clicked.value("camera_serial_number").toString(), serial);

    // A map holds a name once, so 1 means the event arrived at least once, not exactly once.
    EXPECT_EQ(events.count("connect_camera"), 1u);
    EXPECT_EQ(ProjectOf(server.Requests().front()), kProject);

    ASSERT_TRUE(program.Terminate(30000)) << program.Output().toStdString();
    EXPECT_EQ(program.ExitCode(), 0);
    // The queue was ended before the program's end, not left to it.
    EXPECT_TRUE(program.Output().contains("event_handler finished")) << program.Output().toStdString();
}

// The developer option sends to the test project from the start.
TEST(UsageEventsProgram, DeveloperTestServerOptionChoosesTheTestProject) {
    AnalyticsServer server;
    ProgramEnv env;
    env.env().insert(QStringLiteral("ORLO_ANALYTICS_ENDPOINT"), QString::fromStdString(server.url()));
    env.env().insert(QStringLiteral("ORLO_ANALYTICS_PROJECT_ID"), kProject);
    env.env().insert(QStringLiteral("ORLO_ANALYTICS_TEST_PROJECT_ID"), kTestProject);
    const QString folder = env.FilePath(QStringLiteral("data/Zentavix/Zentavix Orlo Controller"));
    // QFile does not create missing folders, so the path has to exist before the file is opened.
    QDir().mkpath(folder);
    QFile ini(folder + QStringLiteral("/startup.ini"));
    ASSERT_TRUE(ini.open(QIODevice::WriteOnly));
    ini.write("[develop]\nuse_test_server=true\n");
    // Closing flushes the buffered text, so the option is on disk before the program starts.
    ini.close();

    HelperProcess program(QStringLiteral(RUN_APP_HELPER), env.env());
    ASSERT_TRUE(program.Start({QStringLiteral(USAGE_EVENTS_ROOT)}));
    ASSERT_TRUE(WaitForEvents(server, {"open_app"}, 60000)) << program.Output().toStdString();
    // Covers every request received so far, not just the one with open_app; the wait above ensures
    // there is at least one.
    for (const AnalyticsServer::Request& request : server.Requests()) EXPECT_EQ(ProjectOf(request), kTestProject);
    ASSERT_TRUE(program.Terminate(30000));
}

}  // namespace
