// Build-time service values and their run-time overrides.
#include "settings/config_values.h"

#include <gtest/gtest.h>

#include <QRegularExpression>
#include <QUrl>

#include <functional>

namespace {

using Webcam::ConfigValues;

TEST(ConfigValuesTest, BuiltInValuesHaveTheirFormAndTheEnvironmentOverrides) {
    const struct {
        const char* variable;
        // Holds the accessor itself, not its result, so each read() in the loop runs it again
        // under the environment set just before. An accessor that cached its first answer would
        // fail the override check.
        std::function<QString()> read;
    } values[] = {
        {"ORLO_ANALYTICS_ENDPOINT", ConfigValues::AnalyticsEndpoint},
        {"ORLO_ANALYTICS_PROJECT_ID", ConfigValues::AnalyticsProjectId},
        {"ORLO_ANALYTICS_TEST_PROJECT_ID", ConfigValues::AnalyticsTestProjectId},
        {"ORLO_EXTRA_CA_FILE", ConfigValues::ExtraCaFile},
        {"ORLO_UPGRADE_API_BASE", ConfigValues::UpgradeApiBase},
        {"ORLO_UPGRADE_API_TEST_BASE", ConfigValues::UpgradeApiTestBase},
        {"ORLO_PRIVACY_POLICY_URL", ConfigValues::PrivacyPolicyUrl},
        {"ORLO_SUPPORT_PAGE_URL", ConfigValues::SupportPageUrl},
    };
    for (const auto& value : values) {
        // A value inherited from the shell would otherwise be recorded as the built-in one.
        qunsetenv(value.variable);
        const QString built_in = value.read();
        qputenv(value.variable, "");
        EXPECT_EQ(value.read(), built_in) << value.variable;  // empty counts as unset
        qputenv(value.variable, "from-environment");
        EXPECT_EQ(value.read(), QStringLiteral("from-environment")) << value.variable;
        // The checks after the loop call the same accessors and need the built-in values; a
        // leftover "from-environment" would fail the project ID pattern, for example. EXPECT_EQ
        // does not return on failure, so this line still runs after a mismatch.
        qunsetenv(value.variable);
    }
    EXPECT_TRUE(QUrl(ConfigValues::AnalyticsEndpoint(), QUrl::StrictMode).isValid());
    const QRegularExpression projectId(QStringLiteral("^[0-9a-f]{32}$"));
    EXPECT_TRUE(projectId.match(ConfigValues::AnalyticsProjectId()).hasMatch());
    EXPECT_TRUE(projectId.match(ConfigValues::AnalyticsTestProjectId()).hasMatch());
    EXPECT_TRUE(ConfigValues::ExtraCaFile().isEmpty());
    // The built-in addresses name no real host, and the request paths go right after the bases.
    for (const QString& address :
         {ConfigValues::UpgradeApiBase(), ConfigValues::UpgradeApiTestBase(), ConfigValues::PrivacyPolicyUrl(),
          ConfigValues::SupportPageUrl()}) {
        // StrictMode rejects malformed text that QUrl's default tolerant parsing would quietly
        // repair.
        const QUrl url(address, QUrl::StrictMode);
        EXPECT_TRUE(url.isValid()) << address.toStdString();
        EXPECT_EQ(url.scheme(), QStringLiteral("https")) << address.toStdString();
        EXPECT_TRUE(url.host().endsWith(QStringLiteral(".invalid"))) << address.toStdString();
    }
    // The trailing slash matters because a path is appended directly: "common/" plus "x" gives
    // "common/x", while "common" would give "commonx".
    EXPECT_TRUE(ConfigValues::UpgradeApiBase().endsWith(QStringLiteral("/app/v1/common/")));
    EXPECT_TRUE(ConfigValues::UpgradeApiTestBase().endsWith(QStringLiteral("/app/v1/common/")));
}

}  // namespace
