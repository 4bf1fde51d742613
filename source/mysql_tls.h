#pragma once

namespace fixora {

// Whether every MySQL login asks for TLS when the server offers it, or only one that
// needs it (a server that refused the logins that are safe without TLS).
// mysql_tls_posix.cpp, mysql_tls_windows.cpp.
bool TlsForEveryLogin();

// The client library's own read and write timeout, in seconds, given bound: the program's
// bound of a wait for the server, which it keeps itself (mysql_wait.cpp).
unsigned int LibraryIoTimeoutS(unsigned int bound);

}  // namespace fixora
