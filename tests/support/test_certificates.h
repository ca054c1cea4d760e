/*
 * Builds a small two-level certificate chain with OpenSSL, so tests can run a TLS server that a
 * client trusts only when given the matching CA file. All the work happens in the constructor: it
 * makes two keys, signs the CA with its own key and the server certificate with the CA's, then
 * writes three PEM files. The files are left in place when the object goes, so their folder's
 * owner has to remove them.
 */
#pragma once

#include <openssl/evp.h>
#include <openssl/pem.h>
#include <openssl/x509.h>
#include <openssl/x509v3.h>

#include <cstdio>
#include <memory>
#include <stdexcept>
#include <string>

namespace orlo_test {

// A throw-away certificate authority and a server certificate signed by it (for 127.0.0.1
// and localhost unless other names are given), written as PEM files into a folder the test owns.
class TestCertificates {
public:
    TestCertificates(const std::string& folder, const std::string& name,
                     const std::string& server_names = "IP:127.0.0.1,DNS:localhost")
        : ca_file(folder + "/" + name + "-ca.pem"),
          server_cert_file(folder + "/" + name + "-server.pem"),
          server_key_file(folder + "/" + name + "-server-key.pem") {
        Key ca_key(EVP_EC_gen("P-256"), EVP_PKEY_free);
        Key server_key(EVP_EC_gen("P-256"), EVP_PKEY_free);
        // The CA must exist before the server certificate, which takes its issuer name and key
        // identifier from it. The two get different serials, 1 and 2.
        Cert ca(MakeCertificate(ca_key.get(), (name + " test CA").c_str(), nullptr, ca_key.get(), 1, ""), X509_free);
        Cert server(MakeCertificate(server_key.get(), "test server", ca.get(), ca_key.get(), 2, server_names), X509_free);
        WriteCertificate(ca_file, ca.get());
        WriteCertificate(server_cert_file, server.get());
        // Only the server's key is written; the CA's key is gone after the constructor, so nothing
        // more can be signed by this CA.
        WriteKey(server_key_file, server_key.get());
    }

    std::string ca_file;
    std::string server_cert_file;
    std::string server_key_file;

private:
    using Key = std::unique_ptr<EVP_PKEY, decltype(&EVP_PKEY_free)>;
    using Cert = std::unique_ptr<X509, decltype(&X509_free)>;

    static void AddExtension(X509* cert, X509V3_CTX* ctx, int nid, const char* value) {
        X509_EXTENSION* ext = X509V3_EXT_conf_nid(nullptr, ctx, nid, value);
        if (!ext) throw std::runtime_error("bad certificate extension");
        // X509_add_ext stores a copy, so the extension made here still has to be freed.
        X509_add_ext(cert, ext, -1);
        X509_EXTENSION_free(ext);
    }

    // A CA certificate when issuer is null (self-signed), else a server certificate.
    static X509* MakeCertificate(EVP_PKEY* key, const char* common_name, X509* issuer, EVP_PKEY* issuer_key, long serial,
                                 const std::string& names) {
        X509* cert = X509_new();
        // Versions count from 0, so 2 means X.509 v3, the version that allows extensions.
        X509_set_version(cert, 2);
        ASN1_INTEGER_set(X509_get_serialNumber(cert), serial);
        // Valid from an hour ago until 24 hours from now, which leaves room for small clock
        // differences.
        X509_gmtime_adj(X509_getm_notBefore(cert), -3600);
        X509_gmtime_adj(X509_getm_notAfter(cert), 24 * 3600);
        X509_set_pubkey(cert, key);
        X509_NAME* subject = X509_get_subject_name(cert);
        X509_NAME_add_entry_by_txt(subject, "CN", MBSTRING_ASC, reinterpret_cast<const unsigned char*>(common_name), -1,
                                   -1, 0);
        // A self-signed certificate copies its own subject, so the common name has to be added
        // before this.
        X509_set_issuer_name(cert, issuer ? X509_get_subject_name(issuer) : subject);
        X509V3_CTX ctx;
        X509V3_set_ctx_nodb(&ctx);
        X509V3_set_ctx(&ctx, issuer ? issuer : cert, cert, nullptr, nullptr, 0);
        // The identifier is a hash of the public key, which must therefore already be set.
        AddExtension(cert, &ctx, NID_subject_key_identifier, "hash");
        if (!issuer) {
            AddExtension(cert, &ctx, NID_basic_constraints, "critical,CA:TRUE");
            AddExtension(cert, &ctx, NID_key_usage, "critical,keyCertSign,cRLSign");
        } else {
            AddExtension(cert, &ctx, NID_basic_constraints, "CA:FALSE");
            // Copies the issuer's subject key identifier, which is why the CA gets one too.
            AddExtension(cert, &ctx, NID_authority_key_identifier, "keyid");
            // Clients match the host they connect to against these names, so an address needs an
            // IP: entry and a host name a DNS: entry.
            AddExtension(cert, &ctx, NID_subject_alt_name, names.c_str());
            AddExtension(cert, &ctx, NID_ext_key_usage, "serverAuth");
        }
        // Signing comes last, because the signature covers every field and extension set above.
        X509_sign(cert, issuer_key, EVP_sha256());
        return cert;
    }

    static void WriteCertificate(const std::string& path, X509* cert) {
        std::FILE* file = std::fopen(path.c_str(), "w");
        if (!file) throw std::runtime_error("cannot write " + path);
        PEM_write_X509(file, cert);
        std::fclose(file);
    }

    static void WriteKey(const std::string& path, EVP_PKEY* key) {
        std::FILE* file = std::fopen(path.c_str(), "w");
        if (!file) throw std::runtime_error("cannot write " + path);
        // Written without a cipher, so the key can be loaded without a password.
        PEM_write_PrivateKey(file, key, nullptr, nullptr, 0, nullptr, nullptr);
        std::fclose(file);
    }
};

}  // namespace orlo_test
