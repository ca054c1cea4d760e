/*
 * Answers each lookup of a service address or id from the process environment first and from a
 * macro set by the build second. The public methods only pair a variable name with its macro;
 * Value makes the choice. The checks at the top stop the build when one of the macros they name is
 * missing.
 */
#include "config_values.h"

#include <QtGlobal>

#if !defined(ORLO_ANALYTICS_ENDPOINT) || !defined(ORLO_ANALYTICS_PROJECT_ID) || !defined(ORLO_ANALYTICS_TEST_PROJECT_ID)
#error "the analytics configuration values must be defined by the build"
#endif
#if !defined(ORLO_UPGRADE_API_BASE) || !defined(ORLO_UPGRADE_API_TEST_BASE) || !defined(ORLO_PRIVACY_POLICY_URL)
#error "the upgrade service and privacy-policy addresses must be defined by the build"
#endif
#if !defined(ORLO_SUPPORT_PAGE_URL)
#error "the support page address must be defined by the build"
#endif

namespace Webcam {

namespace {

// The environment's value when it is set and not empty, else the build's.
QString Value(const char* name, const char* built_in) {
    // An unset variable and one set to nothing both read as empty, so the environment can replace
    // a built-in value but not blank it. Nothing is cached: each call reads the environment again.
    const QString value = qEnvironmentVariable(name);
    return value.isEmpty() ? QString::fromUtf8(built_in) : value;
}

}  // namespace

QString ConfigValues::AnalyticsEndpoint() { return Value("ORLO_ANALYTICS_ENDPOINT", ORLO_ANALYTICS_ENDPOINT); }

QString ConfigValues::AnalyticsProjectId() { return Value("ORLO_ANALYTICS_PROJECT_ID", ORLO_ANALYTICS_PROJECT_ID); }

QString ConfigValues::AnalyticsTestProjectId() {
    return Value("ORLO_ANALYTICS_TEST_PROJECT_ID", ORLO_ANALYTICS_TEST_PROJECT_ID);
}

// The one value with no macro behind it, so the checks above do not cover it.
QString ConfigValues::ExtraCaFile() { return Value("ORLO_EXTRA_CA_FILE", ""); }

QString ConfigValues::UpgradeApiBase() { return Value("ORLO_UPGRADE_API_BASE", ORLO_UPGRADE_API_BASE); }

QString ConfigValues::UpgradeApiTestBase() {
    return Value("ORLO_UPGRADE_API_TEST_BASE", ORLO_UPGRADE_API_TEST_BASE);
}

QString ConfigValues::PrivacyPolicyUrl() { return Value("ORLO_PRIVACY_POLICY_URL", ORLO_PRIVACY_POLICY_URL); }

QString ConfigValues::SupportPageUrl() { return Value("ORLO_SUPPORT_PAGE_URL", ORLO_SUPPORT_PAGE_URL); }

}  // namespace Webcam
