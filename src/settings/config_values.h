#pragma once

#include <QString>

namespace Webcam {

// Service addresses and ids fixed when the program is built. Each can be replaced at run
// time by the environment variable ORLO_<NAME> (read here and nowhere else), which is how
// tests point the program at loopback servers.
class ConfigValues {
public:
    // ORLO_ANALYTICS_ENDPOINT: base URL of the analytics ingestion service.
    static QString AnalyticsEndpoint();
    // ORLO_ANALYTICS_PROJECT_ID: the analytics project of released builds.
    static QString AnalyticsProjectId();
    // ORLO_ANALYTICS_TEST_PROJECT_ID: the project used while the developer test-server option is on.
    static QString AnalyticsTestProjectId();
    // ORLO_EXTRA_CA_FILE: PEM certificates the program's HTTPS clients trust besides the
    // system's; no build default.
    static QString ExtraCaFile();
    // ORLO_UPGRADE_API_BASE: the upgrade service, ending in "/app/v1/common/".
    static QString UpgradeApiBase();
    // ORLO_UPGRADE_API_TEST_BASE: the upgrade service's test instance (developer option).
    static QString UpgradeApiTestBase();
    // ORLO_PRIVACY_POLICY_URL: the privacy-policy page opened from the About popup.
    static QString PrivacyPolicyUrl();
    // ORLO_SUPPORT_PAGE_URL: the support page opened by "Help" in the settings menu.
    static QString SupportPageUrl();
};

}  // namespace Webcam
