/*
 * Serves prepared answers over HTTP on the loopback address and records the requests and the
 * number of open connections. AcceptLoop runs on one thread and starts a Serve thread for each
 * connection, which reads requests, looks up their paths among the routes and answers until the
 * connection ends. Routes, records, counters and the connection list are shared under m_mutex, and
 * methods ending in Locked expect it to be held. The destructor ends the delays first, then the
 * acceptor, then the connection threads.
 */
#include "support/httpserver.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <stdexcept>

namespace {

constexpr std::size_t kMaxHeaderBytes = 64 * 1024;

std::string Lower(std::string text) {
    for (char& c : text) {
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    }
    return text;
}

std::string Trim(const std::string& text) {
    const auto first = text.find_first_not_of(" \t");
    if (first == std::string::npos) return {};
    const auto last = text.find_last_not_of(" \t\r");
    return text.substr(first, last - first + 1);
}

// Drops the port: "One.test:8080" gives "one.test". A bracketed IPv6 address is cut after "]",
// because its own colons do not start a port: "[::1]:8080" gives "[::1]".
std::string HostName(const std::string& header) {
    if (!header.empty() && header.front() == '[') {
        const auto close = header.find(']');
        return Lower(header.substr(0, close == std::string::npos ? header.size() : close + 1));
    }
    return Lower(header.substr(0, header.find(':')));
}

const char* ReasonPhrase(int status) {
    switch (status) {
        case 200:
            return "OK";
        case 300:
            return "Multiple Choices";
        case 301:
            return "Moved Permanently";
        case 302:
            return "Found";
        case 303:
            return "See Other";
        case 307:
            return "Temporary Redirect";
        case 308:
            return "Permanent Redirect";
        case 400:
            return "Bad Request";
        case 401:
            return "Unauthorized";
        case 403:
            return "Forbidden";
        case 404:
            return "Not Found";
        case 405:
            return "Method Not Allowed";
        case 410:
            return "Gone";
        case 429:
            return "Too Many Requests";
        case 500:
            return "Internal Server Error";
        case 501:
            return "Not Implemented";
        case 503:
            return "Service Unavailable";
        default:
            // The number is what clients go by, so any phrase will do.
            return "Status";
    }
}

// send may take only part of the data: if it takes 4,000 of 10,000 bytes, the next call offers the
// other 6,000. MSG_NOSIGNAL makes a closed peer an error instead of a SIGPIPE, which would end the
// test program.
bool SendAll(int fd, const std::string& data) {
    std::size_t sent = 0;
    while (sent < data.size()) {
        const ssize_t n = ::send(fd, data.data() + sent, data.size() - sent, MSG_NOSIGNAL);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        sent += static_cast<std::size_t>(n);
    }
    return true;
}

// Reads until buffer holds a whole request head; false on end of stream or error.
bool ReadHead(int fd, std::string& buffer, std::size_t& headEnd) {
    for (;;) {
        // Searched before recv, because the buffer may already hold the next request, read along
        // with the last one.
        headEnd = buffer.find("\r\n\r\n");
        if (headEnd != std::string::npos) return true;
        // Input that does not start with a capital letter, such as a TLS handshake, may never
        // bring a blank line. Returning true with headEnd still npos makes Serve answer 400
        // instead of waiting.
        if (!buffer.empty() && !(buffer.front() >= 'A' && buffer.front() <= 'Z')) return true;
        // Checked between reads, so the buffer can reach 65,536 + 4,096 bytes before it is given
        // up.
        if (buffer.size() > kMaxHeaderBytes) return true;
        char chunk[4096];
        const ssize_t n = ::recv(fd, chunk, sizeof chunk, 0);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        buffer.append(chunk, static_cast<std::size_t>(n));
    }
}

// Splits "GET /a?x=1 HTTP/1.1" into method "GET", target "/a?x=1", path "/a" and the version. The
// head comes without its closing blank line, so the last header has no line end after it: lineEnd
// becomes npos, substr takes the rest, and the loop stops.
bool ParseHead(const std::string& head, LoopbackHttpServer::Request& request,
               std::string& version) {
    std::size_t lineEnd = head.find("\r\n");
    const std::string line = head.substr(0, lineEnd);
    const auto space1 = line.find(' ');
    const auto space2 = line.find(' ', space1 == std::string::npos ? 0 : space1 + 1);
    if (space1 == std::string::npos || space2 == std::string::npos) return false;
    request.method = line.substr(0, space1);
    request.target = line.substr(space1 + 1, space2 - space1 - 1);
    version = line.substr(space2 + 1);
    request.path = request.target.substr(0, request.target.find('?'));
    while (lineEnd != std::string::npos && lineEnd + 2 < head.size()) {
        const std::size_t start = lineEnd + 2;
        lineEnd = head.find("\r\n", start);
        const std::string header = head.substr(start, lineEnd - start);
        const auto colon = header.find(':');
        if (colon == std::string::npos) continue;
        // Header names ignore case, so they are stored in lower case for lookups; a repeated
        // header replaces the earlier one.
        request.headers[Lower(Trim(header.substr(0, colon)))] = Trim(header.substr(colon + 1));
    }
    // Without a Host header this is empty, and the connection is left out of the counts by host.
    request.host = HostName(request.headers["host"]);
    return true;
}

std::string ResponseHead(const LoopbackHttpServer::Answer& answer, int status, bool keepAlive) {
    std::string out = "HTTP/1.1 " + std::to_string(status) + " " + ReasonPhrase(status) + "\r\n";
    // Tells the client where the body ends, which a kept connection needs. For HEAD it is still
    // the length of the body that is not sent.
    out += "Content-Length: " + std::to_string(answer.body.size()) + "\r\n";
    if (!answer.location.empty()) out += "Location: " + answer.location + "\r\n";
    // HTTP requires an Allow header with a 405.
    if (status == 405) out += "Allow: GET\r\n";
    for (const auto& [name, value] : answer.headers) out += name + ": " + value + "\r\n";
    out += keepAlive ? "Connection: keep-alive\r\n\r\n" : "Connection: close\r\n\r\n";
    return out;
}

}  // namespace

LoopbackHttpServer::LoopbackHttpServer() {
    m_listen = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (m_listen < 0) throw std::runtime_error("test server: no socket");
    const int on = 1;
    ::setsockopt(m_listen, SOL_SOCKET, SO_REUSEADDR, &on, sizeof on);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    // Port 0 lets the kernel pick a free one, so servers of parallel tests do not collide;
    // getsockname then writes the real port into address.
    address.sin_port = 0;
    socklen_t length = sizeof address;
    // The pipe is made last, so a failure at any of these steps leaves only the socket to close.
    if (::bind(m_listen, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
        ::listen(m_listen, 512) != 0 ||
        ::getsockname(m_listen, reinterpret_cast<sockaddr*>(&address), &length) != 0 ||
        ::pipe2(m_wake, O_CLOEXEC) != 0) {
        ::close(m_listen);
        throw std::runtime_error("test server: cannot listen on 127.0.0.1");
    }
    m_port = ntohs(address.sin_port);
    // Started last, because the thread uses the listening socket and the wake pipe at once.
    m_acceptor = std::thread([this] { AcceptLoop(); });
}

LoopbackHttpServer::~LoopbackHttpServer() {
    {
        // Set under the lock, so a Serve thread between its check of m_stopping and its wait
        // cannot miss the notification.
        std::lock_guard lock(m_mutex);
        m_stopping = true;
    }
    m_stopped.notify_all();
    const char byte = 1;
    // Wakes AcceptLoop out of its poll, which has no timeout.
    while (::write(m_wake[1], &byte, 1) < 0 && errno == EINTR) {
    }
    // Once the acceptor has ended, no connection can be added to the list gone through below.
    m_acceptor.join();
    std::vector<std::thread> workers;
    {
        std::lock_guard lock(m_mutex);
        // Wakes the threads that wait in recv for a next request.
        for (auto& connection : m_connections) {
            // One already marked closed needs no shutdown: its descriptor is gone, or its peer
            // hung up and recv ends by itself.
            if (!connection->closed) ::shutdown(connection->fd, SHUT_RDWR);
            workers.push_back(std::move(connection->thread));
        }
    }
    // Joined without the lock, which each Serve takes on its way out; holding it here would
    // deadlock.
    for (std::thread& worker : workers) {
        if (worker.joinable()) worker.join();
    }
    ::close(m_listen);
    ::close(m_wake[0]);
    ::close(m_wake[1]);
}

std::string LoopbackHttpServer::Url(const std::string& path, const std::string& host) const {
    return "http://" + host + ":" + std::to_string(m_port) + path;
}

// Builds "one.test:40000:" plus the loopback address, the form of libcurl's CURLOPT_RESOLVE
// entries, so a made-up host name reaches this server without DNS.
std::string LoopbackHttpServer::ResolveEntry(const std::string& host) const {
    return host + ":" + std::to_string(m_port) + ":127.0.0.1";
}

// Replaces the path's earlier route; a request that has already looked its route up keeps its own
// copy.
void LoopbackHttpServer::Route(const std::string& path, Answer answer) {
    std::lock_guard lock(m_mutex);
    m_routes[path] = std::move(answer);
}

void LoopbackHttpServer::Route(const std::string& path, Handler handler) {
    std::lock_guard lock(m_mutex);
    m_routes[path] = std::move(handler);
}

std::vector<LoopbackHttpServer::Request> LoopbackHttpServer::Requests() const {
    std::lock_guard lock(m_mutex);
    return m_requests;
}

std::size_t LoopbackHttpServer::CountRequests(const std::string& method,
                                              const std::string& path) const {
    std::lock_guard lock(m_mutex);
    return static_cast<std::size_t>(std::count_if(
        m_requests.begin(), m_requests.end(),
        [&](const Request& request) { return request.method == method && request.path == path; }));
}

int LoopbackHttpServer::OpenConnections() const {
    std::lock_guard lock(m_mutex);
    return m_open;
}

int LoopbackHttpServer::MaxOpenConnections() const {
    std::lock_guard lock(m_mutex);
    return m_maxOpen;
}

int LoopbackHttpServer::MaxOpenConnections(const std::string& host) const {
    std::lock_guard lock(m_mutex);
    const auto found = m_maxOpenByHost.find(Lower(host));
    return found == m_maxOpenByHost.end() ? 0 : found->second;
}

void LoopbackHttpServer::ResetCounts() {
    std::lock_guard lock(m_mutex);
    m_requests.clear();
    // The maxima restart from what is open now, not from 0: with 3 connections still open, the new
    // maximum starts at 3.
    m_maxOpen = m_open;
    m_maxOpenByHost = m_openByHost;
}

// A client closes one connection before it opens the next, but the closing side's thread may
// not have run yet: peers that already hung up are marked closed before anything is counted.
void LoopbackHttpServer::NoteClosedPeersLocked(const Connection* except) {
    std::vector<pollfd> fds;
    std::vector<Connection*> owners;
    for (auto& connection : m_connections) {
        if (connection->closed || connection.get() == except) continue;
        fds.push_back({connection->fd, POLLRDHUP, 0});
        owners.push_back(connection.get());
    }
    // The timeout of 0 only looks and does not wait, since the caller holds the lock. fds and
    // owners run in parallel, index by index.
    if (fds.empty() || ::poll(fds.data(), fds.size(), 0) <= 0) return;
    for (std::size_t i = 0; i < fds.size(); ++i) {
        if (fds[i].revents & (POLLRDHUP | POLLHUP | POLLERR)) {
            Connection& peer = *owners[i];
            // Only the counting ends here. The descriptor stays open, because the peer's Serve
            // thread may still be using it and closes it through CloseLocked.
            peer.closed = true;
            --m_open;
            if (!peer.host.empty()) --m_openByHost[peer.host];
        }
    }
}

// NoteClosedPeersLocked may have counted this connection down already, so the counters change only
// if it is not yet marked closed; the descriptor is closed in both cases.
void LoopbackHttpServer::CloseLocked(Connection& connection) {
    if (!connection.closed) {
        connection.closed = true;
        --m_open;
        if (!connection.host.empty()) --m_openByHost[connection.host];
    }
    ::close(connection.fd);
    connection.fd = -1;
}

// Moves out the threads of finished connections for the caller to join. Setting done is the last
// thing Serve does with its Connection, so the object can be erased.
void LoopbackHttpServer::ReapLocked(std::vector<std::thread>& finished) {
    for (auto it = m_connections.begin(); it != m_connections.end();) {
        if ((*it)->done) {
            finished.push_back(std::move((*it)->thread));
            it = m_connections.erase(it);
        } else {
            ++it;
        }
    }
}

void LoopbackHttpServer::AcceptLoop() {
    for (;;) {
        pollfd fds[2] = {{m_listen, POLLIN, 0}, {m_wake[0], POLLIN, 0}};
        if (::poll(fds, 2, -1) < 0) {
            if (errno == EINTR) continue;
            return;
        }
        // Checked before the listening socket, so a stop wins over a client that is waiting.
        if (fds[1].revents) return;
        const int fd = ::accept4(m_listen, nullptr, nullptr, SOCK_CLOEXEC);
        if (fd < 0) continue;
        std::vector<std::thread> finished;
        {
            std::lock_guard lock(m_mutex);
            // The destructor may have begun after poll returned; a connection added now would only
            // have to be ended again.
            if (m_stopping) {
                ::close(fd);
                return;
            }
            ReapLocked(finished);
            // Done before the new connection is counted, so that a client using one connection
            // after another does not appear to have two open.
            NoteClosedPeersLocked(nullptr);
            // Each Connection is held by pointer, so the reference given to Serve stays valid
            // while the list grows or shrinks.
            auto& connection = *m_connections.emplace_back(std::make_unique<Connection>());
            connection.fd = fd;
            m_maxOpen = std::max(m_maxOpen, ++m_open);
            // Assigned under the lock that Serve needs before it can set done, so ReapLocked
            // cannot find a finished connection whose thread is not stored yet.
            connection.thread = std::thread([this, &connection] { Serve(connection); });
        }
        for (std::thread& thread : finished) thread.join();
    }
}

void LoopbackHttpServer::Serve(Connection& connection) {
    const int fd = connection.fd;
    std::string buffer;
    bool keepAlive = true;
    while (keepAlive) {
        std::size_t headEnd = std::string::npos;
        if (!ReadHead(fd, buffer, headEnd)) break;
        Request request;
        std::string version;
        if (headEnd == std::string::npos ||
            !ParseHead(buffer.substr(0, headEnd), request, version)) {
            Answer bad;
            bad.body = "bad request\n";
            SendAll(fd, ResponseHead(bad, 400, false) + bad.body);
            break;
        }
        // Drops the head and its 4-byte blank line; what remains is the body or the start of the
        // next request.
        buffer.erase(0, headEnd + 4);
        const auto length = request.headers.find("content-length");
        if (length != request.headers.end()) {
            const std::size_t bodyBytes = std::stoul(length->second);
            // The body is read only to be thrown away; left in the buffer, it would be taken for
            // the next request's head. With a length of 10 and 4 bytes already here, 6 more are
            // awaited.
            while (buffer.size() < bodyBytes) {
                char chunk[4096];
                const ssize_t n = ::recv(fd, chunk, sizeof chunk, 0);
                if (n <= 0) break;
                buffer.append(chunk, static_cast<std::size_t>(n));
            }
            buffer.erase(0, std::min(bodyBytes, buffer.size()));
        }
        const std::string connectionHeader = Lower(request.headers["connection"]);
        // HTTP/1.1 keeps a connection open unless told to close it; HTTP/1.0 closes it unless
        // asked to keep it.
        keepAlive =
            version == "HTTP/1.0" ? connectionHeader == "keep-alive" : connectionHeader != "close";

        std::variant<Answer, Handler> route = Answer{.status = 404, .body = "not found\n"};
        {
            std::lock_guard lock(m_mutex);
            // The host is unknown when a connection is accepted, so it is counted at the first
            // request that names one. Later requests neither count it again nor change its host.
            if (connection.host.empty() && !request.host.empty()) {
                // This connection is excepted: marked closed here, it would still be added to its
                // host's count below, and CloseLocked would never take it off again.
                NoteClosedPeersLocked(&connection);
                connection.host = request.host;
                m_maxOpenByHost[request.host] =
                    std::max(m_maxOpenByHost[request.host], ++m_openByHost[request.host]);
            }
            // Recorded before the answer goes out, so a client that has its answer can rely on
            // finding the request in Requests.
            m_requests.push_back(request);
            const auto found = m_routes.find(request.path);
            // Copied, so that a handler runs without the lock and may itself call Route or the
            // counting methods.
            if (found != m_routes.end()) route = found->second;
        }
        const Answer answer = std::holds_alternative<Answer>(route)
                                  ? std::get<Answer>(route)
                                  : std::get<Handler>(route)(request);
        if (answer.delay.count() > 0) {
            std::unique_lock lock(m_mutex);
            // Waits on the condition variable instead of sleeping, so the destructor can cut a
            // long delay short; true means the server is stopping.
            if (m_stopped.wait_for(lock, answer.delay, [this] { return m_stopping; })) break;
        }
        // Ends the connection without sending a byte for this request, though the request stays
        // recorded.
        if (answer.hangUp) break;
        const bool head = request.method == "HEAD";
        // With refuseHead a HEAD gets 405 while a GET of the same path gets the real status.
        const int status = head && answer.refuseHead ? 405 : answer.status;
        keepAlive = keepAlive && !answer.close;
        const std::string responseHead = ResponseHead(answer, status, keepAlive);
        if (head || answer.bodyDelay.count() == 0) {
            if (!SendAll(fd, head ? responseHead : responseHead + answer.body)) break;
        } else {
            // The head goes out at once and the body only after bodyDelay, so a client can see the
            // status and length while it still waits for data.
            if (!SendAll(fd, responseHead)) break;
            std::unique_lock lock(m_mutex);
            if (m_stopped.wait_for(lock, answer.bodyDelay, [this] { return m_stopping; })) break;
            // Released before sending, or a slow client would hold up every other thread that
            // needs the lock.
            lock.unlock();
            if (!SendAll(fd, answer.body)) break;
        }
    }
    // Each break above leads here, so the connection is counted down and its descriptor closed
    // however the exchange ended.
    std::lock_guard lock(m_mutex);
    CloseLocked(connection);
    connection.done = true;
}

// Holds a loopback port that refuses connections: the socket is bound but never listens. While the
// object lives, the kernel does not give the port to another socket that asks for a free one.
ClosedPort::ClosedPort() {
    m_fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof address;
    if (m_fd < 0 || ::bind(m_fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
        ::getsockname(m_fd, reinterpret_cast<sockaddr*>(&address), &length) != 0) {
        throw std::runtime_error("closed port: cannot bind 127.0.0.1");
    }
    m_port = ntohs(address.sin_port);
}

ClosedPort::~ClosedPort() {
    ::close(m_fd);
}
