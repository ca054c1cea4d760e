/*
 * Turns a named event and its properties into one JSON batch, has it compressed and encoded as
 * text, and posts it to the server's sync address. The constructor restores the account and
 * distinct ids from small tag files, so an earlier login outlives the process. Track runs the full
 * path: BuildBatch, Encode, then Post, keeping the encoded body in last_send_data_. SendRaw joins
 * at Post with a body the caller already holds. There is no lock in here, so callers must
 * serialise Login and Track on one client.
 */
#include "td_client.h"

#include "td_encoding.h"
#include "td_event_id.h"
#include "td_http_post.h"
#include "td_text.h"

#include <chrono>
#include <fstream>

namespace thinkingdata {
namespace internal {

namespace {

const char kAccountTagSuffix[] = "_accountId_tag";
const char kDistinctTagSuffix[] = "_distinctId_tag";
const char kLibVersion[] = "1.0.0";
const char kLib[] = "Cpp";

// A file that cannot be opened gives the same empty text as an empty first line, and the
// constructor treats both as no stored id.
std::string FirstLine(const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    std::string line;
    if (file) std::getline(file, line, '\n');
    return line;
}

void SetNow(utils::TDJSONObject* object, const std::string& key) {
    const auto now = std::chrono::system_clock::now();
    const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(now.time_since_epoch()).count();
    // Splits the epoch milliseconds: 1700000000123 becomes 1700000000 seconds and 123 ms.
    object->SetDateTime(key, static_cast<std::time_t>(ms / 1000), static_cast<int>(ms % 1000));
}

// A key is left out when its text is empty.
void SetIfNotEmpty(utils::TDJSONObject* object, const std::string& key, const std::string& value) {
    if (!value.empty()) object->SetString(key, value);
}

std::string DeviceId(const ClientEnvironment& environment) {
    return environment.device_id ? environment.device_id() : std::string();
}

}  // namespace

// The initialisers of tag_folder_ and distinct_id_ read environment_, so it must stay declared
// before them in the class.
Client::Client(const std::string& server_url, const std::string& appid, const std::string& tag_folder,
               ClientEnvironment environment)
    : environment_(std::move(environment)),
      project_id_(appid),
      server_url_(server_url),
      post_url_(PostUrl(server_url)),
      tag_folder_(tag_folder.empty() ? environment_.tag_folder : tag_folder),
      distinct_id_(DeviceId(environment_)) {
    const std::string account = FirstLine(TagFilePath(kAccountTagSuffix));
    if (!account.empty()) account_id_ = account;
    // A stored distinct id wins over the device id set above, which remains the fallback.
    const std::string distinct = FirstLine(TagFilePath(kDistinctTagSuffix));
    if (!distinct.empty()) distinct_id_ = distinct;
}

std::string Client::PostUrl(const std::string& server_url) {
    const bool slash = !server_url.empty() && server_url.back() == '/';
    return server_url + (slash ? "sync" : "/sync");
}

// Folder "/data" and project "p1" give "/data/p1_accountId_tag"; an empty folder gives a path
// relative to the working directory.
std::string Client::TagFilePath(const char* suffix) const {
    std::string folder = tag_folder_;
    if (!folder.empty() && folder.back() != '/') folder.push_back('/');
    return folder + project_id_ + suffix;
}

void Client::Login(const std::string& account_id) {
    account_id_ = account_id;
    // Truncating leaves one id in the file. If it cannot be opened the login still holds for this
    // client, but is not restored by the next one.
    std::ofstream file(TagFilePath(kAccountTagSuffix), std::ios::binary | std::ios::trunc);
    if (file) file << account_id << '\n';
}

utils::TDJSONObject Client::BuildBatch(const std::string& event_name, const PropertiesNode& properties) const {
    utils::TDJSONObject event;
    SetNow(&event, "#time");
    event.SetString("#uuid", NewEventId());
    SetIfNotEmpty(&event, "#account_id", account_id_);
    SetIfNotEmpty(&event, "#distinct_id", distinct_id_);
    event.SetString("#type", "track");
    SetIfNotEmpty(&event, "#event_name", event_name);

    utils::TDJSONObject presets;
    presets.SetString("#lib_version", kLibVersion);
    presets.SetString("#os", environment_.os);
    presets.SetString("#os_version", environment_.os_version);
    presets.SetString("#device_id", DeviceId(environment_));
    presets.SetString("#lib", kLib);
    presets.SetString("#app_version", environment_.app_version);
    // Merged last, so a caller's property replaces a preset of the same key.
    presets.Merge(properties);
    event.SetObject("properties", presets);

    utils::TDJSONObject batch;
    batch.SetString("#app_id", project_id_);
    SetNow(&batch, "#flush_time");
    // The event travels as a one-element array inside the batch.
    batch.SetObjects("data", {event});
    return batch;
}

std::string Client::Encode(const std::string& event_name, const PropertiesNode& properties) const {
    return EncodeBody(BuildBatch(event_name, properties).ToJson());
}

bool Client::Track(const std::string& event_name, const PropertiesNode& properties) {
    last_send_data_.clear();
    // The body is stored before posting, so it can still be read after a failed post. An empty
    // body means compression failed, and nothing is sent.
    last_send_data_ = Encode(event_name, properties);
    if (last_send_data_.empty()) return false;
    return Post(last_send_data_);
}

bool Client::SendRaw(const std::string& data) const { return Post(data); }

bool Client::Post(const std::string& body) const {
    const PostResult result = PostBody(post_url_, body, environment_.extra_ca_file);
    // Other 2xx answers count as failures too, as does status 0 from a transport error, whose text
    // is then in reply.
    if (result.status == 200) return true;
    Log("thinking response error! " + LogExcerpt(result.reply));
    return false;
}

}  // namespace internal
}  // namespace thinkingdata
