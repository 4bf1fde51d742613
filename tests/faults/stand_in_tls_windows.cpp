#include "stand_in_channel.h"

namespace fixora::faults {

// A TLS server of the tests' own would need Schannel's server side; the TLS cases run on
// POSIX, and Windows keeps the cases without TLS.
bool StandInTlsAvailable() { return false; }

std::unique_ptr<ClientChannel> AcceptTls(Socket) { return nullptr; }

}  // namespace fixora::faults
