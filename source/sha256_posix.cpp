#include <openssl/evp.h>

#include <memory>

#include "errors.h"
#include "sha256.h"

namespace fixora {

Sha256Digest Sha256(std::initializer_list<std::string_view> pieces) {
    const std::unique_ptr<EVP_MD_CTX, decltype(&EVP_MD_CTX_free)> context(EVP_MD_CTX_new(),
                                                                          EVP_MD_CTX_free);
    bool done = context && EVP_DigestInit_ex(context.get(), EVP_sha256(), nullptr) == 1;
    for (const std::string_view piece : pieces)
        done = done && EVP_DigestUpdate(context.get(), piece.data(), piece.size()) == 1;
    Sha256Digest digest{};
    unsigned int size = 0;
    done = done && EVP_DigestFinal_ex(context.get(), digest.data(), &size) == 1 &&
           size == digest.size();
    if (!done) throw DatabaseError("Biblioteka systemowa libcrypto nie policzyła skrótu SHA-256");
    return digest;
}

}  // namespace fixora
