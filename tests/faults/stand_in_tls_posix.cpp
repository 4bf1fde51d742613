#include <openssl/evp.h>
#include <openssl/ssl.h>
#include <openssl/x509.h>
#include <sys/socket.h>
#include <sys/time.h>

#include <mutex>

#include "stand_in_channel.h"

namespace fixora::faults {
namespace {

// One key and self-signed certificate for the test program's stand-ins.
SSL_CTX* ServerContext() {
    static std::once_flag once;
    static SSL_CTX* context = nullptr;
    std::call_once(once, [] {
        EVP_PKEY* key = EVP_EC_gen("P-256");
        X509* certificate = X509_new();
        if (!key || !certificate) return;
        X509_set_version(certificate, 2);
        ASN1_INTEGER_set(X509_get_serialNumber(certificate), 1);
        X509_gmtime_adj(X509_getm_notBefore(certificate), -60);
        X509_gmtime_adj(X509_getm_notAfter(certificate), 24 * 3600);
        X509_set_pubkey(certificate, key);
        X509_NAME* name = X509_get_subject_name(certificate);
        X509_NAME_add_entry_by_txt(name, "CN", MBSTRING_ASC,
                                   reinterpret_cast<const unsigned char*>("stand-in"), -1, -1, 0);
        X509_set_issuer_name(certificate, name);
        X509_sign(certificate, key, EVP_sha256());
        SSL_CTX* made = SSL_CTX_new(TLS_server_method());
        if (made && SSL_CTX_use_certificate(made, certificate) == 1 &&
            SSL_CTX_use_PrivateKey(made, key) == 1)
            context = made;
        X509_free(certificate);
        EVP_PKEY_free(key);
    });
    return context;
}

class TlsChannel : public ClientChannel {
  public:
    TlsChannel(Socket socket, SSL* ssl) : ClientChannel(socket), ssl_(ssl) {}
    ~TlsChannel() override {
        SSL_shutdown(ssl_);
        SSL_free(ssl_);
    }

    long Receive(char* buffer, std::size_t size, int timeout_ms) override {
        if (SSL_pending(ssl_) == 0 && !Readable(socket(), timeout_ms)) return 0;
        const int got = SSL_read(ssl_, buffer, static_cast<int>(size));
        if (got > 0) return got;
        const int error = SSL_get_error(ssl_, got);
        return error == SSL_ERROR_WANT_READ ? 0 : -1;
    }

    bool SendAll(const std::string& bytes) override {
        return bytes.empty() || SSL_write(ssl_, bytes.data(), static_cast<int>(bytes.size())) ==
                                    static_cast<int>(bytes.size());
    }

    bool Tls() const override { return true; }

  private:
    SSL* ssl_;
};

}  // namespace

bool StandInTlsAvailable() { return ServerContext() != nullptr; }

std::unique_ptr<ClientChannel> AcceptTls(Socket socket) {
    SSL_CTX* context = ServerContext();
    if (!context) return nullptr;
    // A client that stops in the middle of the handshake must not hold the test.
    timeval wait{10, 0};
    setsockopt(static_cast<int>(socket), SOL_SOCKET, SO_RCVTIMEO, &wait, sizeof wait);
    SSL* ssl = SSL_new(context);
    if (!ssl) return nullptr;
    SSL_set_fd(ssl, static_cast<int>(socket));
    if (SSL_accept(ssl) != 1) {
        SSL_free(ssl);
        return nullptr;
    }
    return std::make_unique<TlsChannel>(socket, ssl);
}

}  // namespace fixora::faults
