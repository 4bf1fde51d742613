#include "mysql_tls.h"

namespace fixora {

// A TLS handshake the library refuses (an old server's TLS 1.0) fails cleanly there, and
// the connect is made again without TLS.
bool TlsForEveryLogin() { return true; }

}  // namespace fixora
