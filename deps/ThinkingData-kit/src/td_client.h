#pragma once

#include "thinkingdata/client_environment.h"
#include "thinkingdata/td_json_object.h"

#include <string>

namespace thinkingdata {
namespace internal {

// One configured client: who sends (project, account, distinct id), where to, and the
// body of its last Track attempt.
class Client {
public:
    Client(const std::string& server_url, const std::string& appid, const std::string& tag_folder,
           ClientEnvironment environment);

    void Login(const std::string& account_id);
    bool Track(const std::string& event_name, const PropertiesNode& properties);
    std::string Encode(const std::string& event_name, const PropertiesNode& properties) const;
    bool SendRaw(const std::string& data) const;

    const std::string& last_send_data() const { return last_send_data_; }
    const std::string& post_url() const { return post_url_; }
    const std::string& project_id() const { return project_id_; }
    const std::string& account_id() const { return account_id_; }
    const std::string& distinct_id() const { return distinct_id_; }

    // The endpoint with "sync" appended after a final slash, else "/sync".
    static std::string PostUrl(const std::string& server_url);

private:
    std::string TagFilePath(const char* suffix) const;
    utils::TDJSONObject BuildBatch(const std::string& event_name, const PropertiesNode& properties) const;
    bool Post(const std::string& body) const;

    ClientEnvironment environment_;
    std::string project_id_;
    std::string server_url_;
    std::string post_url_;
    std::string tag_folder_;
    std::string account_id_;
    std::string distinct_id_;
    std::string last_send_data_;
};

// Drops the process's client so that a test can set up another one.
void ResetClientForTesting();

}  // namespace internal
}  // namespace thinkingdata
