#include "stand_in_channel.h"

namespace fixora::faults {

long ClientChannel::Receive(char* buffer, std::size_t size, int timeout_ms) {
    if (!Readable(socket_, timeout_ms)) return 0;
    const long got = faults::Receive(socket_, buffer, size);
    return got > 0 ? got : -1;
}

bool ClientChannel::SendAll(const std::string& bytes) {
    std::size_t sent = 0;
    while (sent < bytes.size()) {
        const long n = Send(socket_, bytes.data() + sent, bytes.size() - sent);
        if (n <= 0) return false;
        sent += static_cast<std::size_t>(n);
    }
    return true;
}

}  // namespace fixora::faults
