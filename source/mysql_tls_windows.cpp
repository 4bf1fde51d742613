#include "mysql_tls.h"

namespace fixora {

// The client library's Schannel code asks QueryContextAttributes for the stream sizes of a
// context whose handshake failed (it does not look at the handshake's result); under Wine
// that crashes the program. An old server whose TLS Schannel refuses must not cost a shop
// the connection it has today, so TLS is asked for only when the login needs it.
bool TlsForEveryLogin() { return false; }

// Whether the library's Schannel reads, too, hand a wait back once their timeout has run
// out, or fail the read, no test here can tell (the tests' TLS server is POSIX only): the
// library keeps the program's own bound, so that a slow answer over TLS is never failed
// early.
unsigned int LibraryIoTimeoutS(unsigned int bound) { return bound; }

}  // namespace fixora
