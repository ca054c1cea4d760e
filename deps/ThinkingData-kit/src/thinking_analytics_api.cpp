/*
 * Exposes one process-wide client behind static calls. Init creates it, and the other calls take
 * the same mutex and forward to it; without a client they return false or an empty text. The mutex
 * stays locked during a post, so one slow send holds up the other callers until it ends or times
 * out.
 */
#include "thinkingdata/thinkingdata.h"

#include "td_client.h"
#include "td_text.h"

#include <memory>
#include <mutex>

namespace thinkingdata {

namespace {

std::mutex& ClientMutex() {
    static std::mutex mutex;
    return mutex;
}

// Hold ClientMutex while using the returned reference; the pointer itself is not synchronised.
std::unique_ptr<internal::Client>& TheClient() {
    static std::unique_ptr<internal::Client> client;
    return client;
}

}  // namespace

bool ThinkingAnalyticsAPI::Init(const std::string& server_url, const std::string& appid,
                                const std::string& tag_folder) {
    std::lock_guard<std::mutex> lock(ClientMutex());
    // The first call wins: later ones still return true, but their arguments are ignored.
    if (!TheClient()) {
        TheClient() = std::make_unique<internal::Client>(server_url, appid, tag_folder, GetClientEnvironment());
    }
    return true;
}

void ThinkingAnalyticsAPI::Login(const std::string& account_id, const std::string& server_url,
                                 const std::string& appid) {
    // Init must finish before the lock is taken here, because it locks the same non-recursive
    // mutex. If a client already exists, the account goes to that one, whatever server and project
    // are passed.
    Init(server_url, appid, std::string());
    std::lock_guard<std::mutex> lock(ClientMutex());
    if (TheClient()) TheClient()->Login(account_id);
}

bool ThinkingAnalyticsAPI::Track(const std::string& event_name, const PropertiesNode& properties) {
    std::lock_guard<std::mutex> lock(ClientMutex());
    if (!TheClient()) {
        internal::Log("Track: the analytics client is not initialised; event dropped: " + event_name);
        return false;
    }
    return TheClient()->Track(event_name, properties);
}

std::string ThinkingAnalyticsAPI::LastSendData() {
    std::lock_guard<std::mutex> lock(ClientMutex());
    return TheClient() ? TheClient()->last_send_data() : std::string();
}

std::string ThinkingAnalyticsAPI::Encode(const std::string& event_name, const PropertiesNode& properties) {
    std::lock_guard<std::mutex> lock(ClientMutex());
    // Builds the body without sending it or touching last_send_data; a new id and time make each
    // result differ.
    return TheClient() ? TheClient()->Encode(event_name, properties) : std::string();
}

bool ThinkingAnalyticsAPI::SendRaw(const std::string& data) {
    std::lock_guard<std::mutex> lock(ClientMutex());
    return TheClient() ? TheClient()->SendRaw(data) : false;
}

namespace internal {
void ResetClientForTesting() {
    std::lock_guard<std::mutex> lock(ClientMutex());
    TheClient().reset();
}
}  // namespace internal

}  // namespace thinkingdata
