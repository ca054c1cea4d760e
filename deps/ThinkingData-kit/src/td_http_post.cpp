/*
 * Sends one body by HTTP POST through libcurl and reports the status with the start of the answer.
 * PostBody sets up a fresh handle per call, and libcurl calls back into KeepReply for answer data
 * and, when an extra CA file is named, into AddExtraCa while it prepares TLS. Both callbacks reach
 * PostBody's data through raw pointers, which stay valid because the transfer ends before the
 * function returns.
 */
#include "td_http_post.h"

#include <curl/curl.h>
#include <openssl/pem.h>
#include <openssl/ssl.h>
#include <openssl/x509.h>

#include <algorithm>
#include <cstdio>
#include <memory>
#include <mutex>

namespace thinkingdata {
namespace internal {

namespace {

// Only this much of an answer is kept; it is read for the log line alone.
constexpr std::size_t kKeptReplyBytes = 4096;

void InitCurlOnce() {
    // Global initialisation may not be thread-safe in libcurl, so concurrent first posts must wait
    // for one run of it.
    static std::once_flag once;
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

std::size_t KeepReply(char* data, std::size_t size, std::size_t count, void* user) {
    auto* reply = static_cast<std::string*>(user);
    const std::size_t bytes = size * count;
    // With 4000 bytes kept, a chunk of 500 adds only 96.
    if (reply->size() < kKeptReplyBytes) reply->append(data, std::min(bytes, kKeptReplyBytes - reply->size()));
    // The full count is reported even when bytes were dropped; a smaller number would make libcurl
    // abort the transfer with a write error.
    return bytes;
}

// Adds the certificates of the PEM file to the verification store OpenSSL already holds.
CURLcode AddExtraCa(CURL*, void* ssl_ctx, void* user) {
    const auto* file = static_cast<const std::string*>(user);
    std::unique_ptr<BIO, decltype(&BIO_free)> bio(BIO_new_file(file->c_str(), "r"), BIO_free);
    // Returning an error here fails the whole post, so a configured but unreadable CA file is not
    // silently ignored.
    if (!bio) return CURLE_SSL_CACERT_BADFILE;
    X509_STORE* store = SSL_CTX_get_cert_store(static_cast<SSL_CTX*>(ssl_ctx));
    int added = 0;
    // Reads certificates one after another until the file yields no more.
    while (X509* cert = PEM_read_bio_X509(bio.get(), nullptr, nullptr, nullptr)) {
        if (X509_STORE_add_cert(store, cert) == 1) ++added;
        // The store holds its own reference to an added certificate, so ours is released either
        // way.
        X509_free(cert);
    }
    return added > 0 ? CURLE_OK : CURLE_SSL_CACERT_BADFILE;
}

}  // namespace

PostResult PostBody(const std::string& url, const std::string& body, const std::string& extra_ca_file) {
    InitCurlOnce();
    PostResult result;
    std::unique_ptr<CURL, decltype(&curl_easy_cleanup)> curl(curl_easy_init(), curl_easy_cleanup);
    if (!curl) {
        result.reply = "curl_easy_init failed";
        return result;
    }
    curl_slist* headers = nullptr;
    headers = curl_slist_append(headers, "Accept-Encoding: gzip, deflate, br");
    headers = curl_slist_append(headers, "Content-Type: text/plain");
    // The handle only borrows the list, so it has to live until the transfer is over.
    std::unique_ptr<curl_slist, decltype(&curl_slist_free_all)> header_list(headers, curl_slist_free_all);

    char error[CURL_ERROR_SIZE] = {0};
    CURL* handle = curl.get();
    curl_easy_setopt(handle, CURLOPT_URL, url.c_str());
    curl_easy_setopt(handle, CURLOPT_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(handle, CURLOPT_POST, 1L);
    // libcurl does not copy these bytes. The explicit size below spares it from looking for a
    // terminating NUL.
    curl_easy_setopt(handle, CURLOPT_POSTFIELDS, body.data());
    curl_easy_setopt(handle, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(body.size()));
    curl_easy_setopt(handle, CURLOPT_HTTPHEADER, headers);
    // The header above names what we accept; this lets libcurl decode such an answer.
    curl_easy_setopt(handle, CURLOPT_ACCEPT_ENCODING, "");
    curl_easy_setopt(handle, CURLOPT_TIMEOUT_MS, kPostTimeoutMs);
    // Keeps libcurl from using signals for time-outs, which would disturb a multi-threaded
    // program.
    curl_easy_setopt(handle, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(handle, CURLOPT_FOLLOWLOCATION, 0L);
    curl_easy_setopt(handle, CURLOPT_SSL_VERIFYPEER, 1L);
    curl_easy_setopt(handle, CURLOPT_SSL_VERIFYHOST, 2L);
    if (!extra_ca_file.empty()) {
        curl_easy_setopt(handle, CURLOPT_SSL_CTX_FUNCTION, AddExtraCa);
        curl_easy_setopt(handle, CURLOPT_SSL_CTX_DATA, &extra_ca_file);
    }
    curl_easy_setopt(handle, CURLOPT_WRITEFUNCTION, KeepReply);
    curl_easy_setopt(handle, CURLOPT_WRITEDATA, &result.reply);
    curl_easy_setopt(handle, CURLOPT_ERRORBUFFER, error);

    const CURLcode code = curl_easy_perform(handle);
    if (code != CURLE_OK) {
        result.status = 0;
        // Replaces any partial answer with the error; the buffer's text is more specific than the
        // generic one, but may be empty.
        result.reply = error[0] != '\0' ? std::string(error) : std::string(curl_easy_strerror(code));
        return result;
    }
    curl_easy_getinfo(handle, CURLINFO_RESPONSE_CODE, &result.status);
    return result;
}

}  // namespace internal
}  // namespace thinkingdata
