#include "mysql_tls.h"

namespace fixora {

// A TLS handshake the library refuses (an old server's TLS 1.0) fails cleanly there, and
// the connect is made again without TLS.
bool TlsForEveryLogin() { return true; }

// Over TLS (OpenSSL) Connector/C 3.3 first waits for a read inside the library, without
// returning to the non-blocking caller, for this long: the least it takes, so that the
// window's messages wait 1 s at the most. A slower answer is waited for all the same: the
// library then hands the wait back.
unsigned int LibraryIoTimeoutS(unsigned int) { return 1; }

}  // namespace fixora
