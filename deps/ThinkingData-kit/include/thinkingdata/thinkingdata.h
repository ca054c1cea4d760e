#pragma once

#include "thinkingdata/td_json_object.h"

#include <string>

namespace thinkingdata {

// The one analytics client of the process. Init and Login run on one thread before any
// event is sent; Track, LastSendData, Encode and SendRaw then run on the sending thread.
class ThinkingAnalyticsAPI {
public:
    // Creates the client on the first call; later calls change nothing. An empty tag folder
    // means the folder of the client environment. Always true.
    static bool Init(const std::string& server_url, const std::string& appid, const std::string& tag_folder);
    // Every later batch carries this account id; it is also written to the account tag file.
    static void Login(const std::string& account_id, const std::string& server_url, const std::string& appid);
    // Builds, encodes and posts one batch now; true exactly when the service answered 200.
    static bool Track(const std::string& event_name, const PropertiesNode& properties);
    // The encoded body of the last Track attempt; empty when there was none or it failed to encode.
    static std::string LastSendData();
    // The encoded body Track would post for this event, without posting it; empty without a client.
    static std::string Encode(const std::string& event_name, const PropertiesNode& properties);
    // Posts an encoded body unchanged; true exactly when the service answered 200.
    static bool SendRaw(const std::string& data);
};

}  // namespace thinkingdata
