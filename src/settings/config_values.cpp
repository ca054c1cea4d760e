#include "config_values.h"

#include <QtGlobal>

#if !defined(ORLO_ANALYTICS_ENDPOINT) || !defined(ORLO_ANALYTICS_PROJECT_ID) || !defined(ORLO_ANALYTICS_TEST_PROJECT_ID)
#error "the analytics configuration values must be defined by the build"
#endif

namespace Webcam {

namespace {

// The environment's value when it is set and not empty, else the build's.
QString Value(const char* name, const char* built_in) {
    const QString value = qEnvironmentVariable(name);
    return value.isEmpty() ? QString::fromUtf8(built_in) : value;
}

}  // namespace

QString ConfigValues::AnalyticsEndpoint() { return Value("ORLO_ANALYTICS_ENDPOINT", ORLO_ANALYTICS_ENDPOINT); }

QString ConfigValues::AnalyticsProjectId() { return Value("ORLO_ANALYTICS_PROJECT_ID", ORLO_ANALYTICS_PROJECT_ID); }

QString ConfigValues::AnalyticsTestProjectId() {
    return Value("ORLO_ANALYTICS_TEST_PROJECT_ID", ORLO_ANALYTICS_TEST_PROJECT_ID);
}

QString ConfigValues::ExtraCaFile() { return Value("ORLO_EXTRA_CA_FILE", ""); }

}  // namespace Webcam
