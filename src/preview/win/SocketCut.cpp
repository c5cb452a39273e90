/*
 * Shuts down both directions but leaves the socket for its owner to close.
 */
#include "SocketCut.h"

#include <winsock2.h>

void SocketCut::cut(MHD_socket socket)
{
    ::shutdown(socket, SD_BOTH);
}
