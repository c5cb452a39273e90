/*
 * Shuts down both directions but leaves the descriptor for its owner to close.
 */
#include "SocketCut.h"

#include <sys/socket.h>

void SocketCut::cut(MHD_socket socket)
{
    ::shutdown(socket, SHUT_RDWR);
}
