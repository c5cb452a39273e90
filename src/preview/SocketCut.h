#pragma once

#include <microhttpd.h>

// Ends a connection's socket both ways, so the HTTP daemon drops the
// connection at its next look.
class SocketCut
{
public:
    static void cut(MHD_socket socket);
};
