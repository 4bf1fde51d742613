#pragma once

namespace fixora {

// Whether every MySQL login asks for TLS when the server offers it, or only one that
// needs it (a server that refused the logins that are safe without TLS).
// mysql_tls_posix.cpp, mysql_tls_windows.cpp.
bool TlsForEveryLogin();

}  // namespace fixora
