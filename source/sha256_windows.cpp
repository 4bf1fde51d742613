#include <windows.h>
// After windows.h, which it needs.
#include <bcrypt.h>

#include <memory>

#include "errors.h"
#include "sha256.h"

namespace fixora {
namespace {

bool Succeeded(NTSTATUS status) { return status >= 0; }

struct AlgorithmCloser {
    void operator()(BCRYPT_ALG_HANDLE algorithm) const noexcept {
        BCryptCloseAlgorithmProvider(algorithm, 0);
    }
};

struct HashCloser {
    void operator()(BCRYPT_HASH_HANDLE hash) const noexcept { BCryptDestroyHash(hash); }
};

}  // namespace

Sha256Digest Sha256(std::initializer_list<std::string_view> pieces) {
    BCRYPT_ALG_HANDLE opened = nullptr;
    bool done =
        Succeeded(BCryptOpenAlgorithmProvider(&opened, BCRYPT_SHA256_ALGORITHM, nullptr, 0));
    const std::unique_ptr<void, AlgorithmCloser> algorithm(done ? opened : nullptr);
    BCRYPT_HASH_HANDLE created = nullptr;
    // Windows 7 and later keep the hash object themselves when given none.
    done =
        done && Succeeded(BCryptCreateHash(algorithm.get(), &created, nullptr, 0, nullptr, 0, 0));
    const std::unique_ptr<void, HashCloser> hash(done ? created : nullptr);
    for (const std::string_view piece : pieces) {
        done = done && Succeeded(BCryptHashData(
                           hash.get(), reinterpret_cast<PUCHAR>(const_cast<char*>(piece.data())),
                           static_cast<ULONG>(piece.size()), 0));
    }
    Sha256Digest digest{};
    done = done && Succeeded(BCryptFinishHash(hash.get(), digest.data(),
                                              static_cast<ULONG>(digest.size()), 0));
    if (!done) throw DatabaseError("System Windows nie policzył skrótu SHA-256 (BCrypt)");
    return digest;
}

}  // namespace fixora
