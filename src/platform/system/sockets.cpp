/*
 * Asks poll about the watched sockets and lists those with events, in the order given.
 */
#include "platform/system/sockets.h"

#include <poll.h>

std::vector<SocketInterest> ReadySockets(const std::vector<SocketInterest>& watched,
                                         int timeoutMs) {
    std::vector<pollfd> fds;
    fds.reserve(watched.size());
    for (const SocketInterest& w : watched)
        fds.push_back(
            {w.fd, static_cast<short>((w.read ? POLLIN : 0) | (w.write ? POLLOUT : 0)), 0});
    std::vector<SocketInterest> ready;
    // A timeout and a failed poll, EINTR included, both give an empty list.
    if (fds.empty() || ::poll(fds.data(), fds.size(), timeoutMs) <= 0) return ready;
    for (const pollfd& p : fds) {
        if (p.revents == 0) continue;
        // poll reports POLLHUP and POLLERR unasked, so a socket watched only for writing can come
        // back readable.
        ready.push_back(
            {p.fd, (p.revents & (POLLIN | POLLHUP | POLLERR)) != 0, (p.revents & POLLOUT) != 0});
    }
    return ready;
}
