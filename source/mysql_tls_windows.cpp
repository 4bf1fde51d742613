#include "mysql_tls.h"

namespace fixora {

// The client library's Schannel code asks QueryContextAttributes for the stream sizes of a
// context whose handshake failed (it does not look at the handshake's result); under Wine
// that crashes the program. An old server whose TLS Schannel refuses must not cost a shop
// the connection it has today, so TLS is asked for only when the login needs it.
bool TlsForEveryLogin() { return false; }

}  // namespace fixora
