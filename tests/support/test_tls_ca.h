/*
 * Builds two P-256 key pairs and two X.509 certificates in memory with OpenSSL: a self-signed
 * authority, then a server certificate signed with the authority's key. All of it happens in the
 * constructor, keys first, because a certificate needs both its own key and its signer's. An HTTPS
 * server takes the certificate and key from the accessors, while a client learns to trust them
 * through the PEM file holding the authority's certificate.
 */
#pragma once

#include <openssl/evp.h>
#include <openssl/pem.h>
#include <openssl/x509.h>
#include <openssl/x509v3.h>

#include <QString>

#include <cstdio>
#include <stdexcept>
#include <string>

namespace orlo_test {

// A throw-away certificate authority and a server certificate it signed for 127.0.0.1, ::1 and
// localhost (or the names given), so loopback HTTPS servers can be verified by clients that
// trust the authority.
class TestCertificateAuthority {
public:
    explicit TestCertificateAuthority(const char* server_names = "IP:127.0.0.1,IP:::1,DNS:localhost")
        : server_names_(server_names) {
        ca_key_ = EVP_EC_gen("P-256");
        server_key_ = EVP_EC_gen("P-256");
        if (!ca_key_ || !server_key_) throw std::runtime_error("key generation failed");
        // A null issuer makes this one self-signed. It must exist before the next call, which
        // takes the issuer name and key identifier from it.
        ca_ = MakeCertificate("Orlo Test CA", ca_key_, nullptr, ca_key_, true);
        server_ = MakeCertificate("127.0.0.1", server_key_, ca_, ca_key_, false, server_names_);
    }
    ~TestCertificateAuthority() {
        X509_free(server_);
        X509_free(ca_);
        EVP_PKEY_free(server_key_);
        EVP_PKEY_free(ca_key_);
    }
    TestCertificateAuthority(const TestCertificateAuthority&) = delete;
    TestCertificateAuthority& operator=(const TestCertificateAuthority&) = delete;

    // The object keeps ownership and frees both in its destructor, so callers must not free them.
    X509* serverCertificate() const { return server_; }
    EVP_PKEY* serverKey() const { return server_key_; }

    // Writes the authority's certificate as PEM; true on success.
    bool WriteCaPem(const QString& path) const {
        std::FILE* file = std::fopen(path.toLocal8Bit().constData(), "w");
        if (!file) return false;
        const bool ok = PEM_write_X509(file, ca_) == 1;
        // Closing comes first in the expression, so the file is closed even after a failed write,
        // and an error while flushing also counts as failure.
        return std::fclose(file) == 0 && ok;
    }

private:
    static void AddExtension(X509* certificate, X509* issuer, int nid, const char* value) {
        X509V3_CTX context;
        X509V3_set_ctx_nodb(&context);
        // A self-signed certificate stands as its own issuer here. The "hash" and "keyid" values
        // are computed from the certificates in this context.
        X509V3_set_ctx(&context, issuer ? issuer : certificate, certificate, nullptr, nullptr, 0);
        X509_EXTENSION* extension = X509V3_EXT_conf_nid(nullptr, &context, nid, value);
        if (!extension) throw std::runtime_error("certificate extension failed");
        // X509_add_ext stores a copy, so the local extension is still ours to free.
        X509_add_ext(certificate, extension, -1);
        X509_EXTENSION_free(extension);
    }

    static X509* MakeCertificate(const char* common_name, EVP_PKEY* key, X509* issuer, EVP_PKEY* issuer_key,
                                 bool authority, const char* server_names = nullptr) {
        // Shared by all instances in the process: the first authority gets serials 1 and 2, the
        // next 3 and 4.
        static long serial = 1;
        X509* certificate = X509_new();
        // The field counts from zero, so 2 means X.509 v3, the version that allows extensions.
        X509_set_version(certificate, 2);
        ASN1_INTEGER_set(X509_get_serialNumber(certificate), serial++);
        X509_gmtime_adj(X509_getm_notBefore(certificate), -3600);
        X509_gmtime_adj(X509_getm_notAfter(certificate), 86400);
        X509_set_pubkey(certificate, key);
        X509_NAME* name = X509_get_subject_name(certificate);
        X509_NAME_add_entry_by_txt(name, "CN", MBSTRING_ASC, reinterpret_cast<const unsigned char*>(common_name), -1,
                                   -1, 0);
        X509_set_issuer_name(certificate, issuer ? X509_get_subject_name(issuer) : name);
        if (authority) {
            AddExtension(certificate, issuer, NID_basic_constraints, "critical,CA:TRUE");
            AddExtension(certificate, issuer, NID_key_usage, "critical,keyCertSign,cRLSign");
            AddExtension(certificate, issuer, NID_subject_key_identifier, "hash");
        } else {
            AddExtension(certificate, issuer, NID_basic_constraints, "critical,CA:FALSE");
            AddExtension(certificate, issuer, NID_key_usage, "critical,digitalSignature,keyAgreement");
            AddExtension(certificate, issuer, NID_ext_key_usage, "serverAuth");
            AddExtension(certificate, issuer, NID_subject_alt_name, server_names);
            AddExtension(certificate, issuer, NID_authority_key_identifier, "keyid:always");
        }
        // Signing comes last because the signature covers every field and extension set above.
        if (X509_sign(certificate, issuer_key, EVP_sha256()) <= 0) throw std::runtime_error("signing failed");
        return certificate;
    }

    const char* server_names_;
    EVP_PKEY* ca_key_ = nullptr;
    EVP_PKEY* server_key_ = nullptr;
    X509* ca_ = nullptr;
    X509* server_ = nullptr;
};

}  // namespace orlo_test
