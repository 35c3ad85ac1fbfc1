#pragma once
// Waiting on sockets that another library opened (the link checker's connections).

#include <vector>

struct SocketInterest {
    int fd = -1;
    bool read = false;
    bool write = false;
};

// The watched sockets that are ready (a hang-up or an error counts as readable), waiting at most
// timeoutMs (0: not at all).
std::vector<SocketInterest> ReadySockets(const std::vector<SocketInterest>& watched, int timeoutMs);
