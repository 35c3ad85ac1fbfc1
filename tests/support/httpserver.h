#pragma once
// A small threaded HTTP/1.1 server on 127.0.0.1 for tests: one thread per connection, answers
// from routes the test sets, keeps connections alive, records every request, and counts the
// connections open at once, in all and per host name (the Host header), so a client's
// connection limits can be seen from the server's side.
//
//   LoopbackHttpServer server;                     // listens on 127.0.0.1, a free port
//   server.Route("/ok", {});                       // 200
//   server.Route("/old", {.status = 301, .location = "/ok"});
//   server.Route("/slow", {.delay = std::chrono::milliseconds(500)});
//   server.Route("/nohead", {.refuseHead = true}); // HEAD 405, GET 200
//   server.Route("/broken", {.hangUp = true});     // the connection closes, no answer
//   server.Route("/any", [](const LoopbackHttpServer::Request& r) { ... return answer; });
//   server.Url("/ok", "a.test")  ->  "http://a.test:PORT/ok"
//   server.ResolveEntry("a.test") -> "a.test:PORT:127.0.0.1" (for CURLOPT_RESOLVE)
// Paths without a route answer 404. Bytes that do not start like an HTTP request (a TLS
// handshake, say) get a 400 and the connection is closed.

#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <functional>
#include <list>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <utility>
#include <variant>
#include <vector>

class LoopbackHttpServer {
  public:
    struct Request {
        std::string method;
        std::string target;  // as sent: path and query
        std::string path;    // without the query
        std::string host;    // the Host header without its port, in lower case
        std::map<std::string, std::string> headers;  // names in lower case
    };

    struct Answer {
        int status = 200;
        std::string location{};              // sent as Location when not empty
        std::chrono::milliseconds delay{0};  // before the answer is sent
        bool refuseHead = false;             // HEAD gets 405 with "Allow: GET"
        std::vector<std::pair<std::string, std::string>> headers{};
        std::string body = "ok\n";
        std::chrono::milliseconds bodyDelay{0};  // between the head and the body
        bool close = false;                      // close the connection after this answer
        bool hangUp = false;                     // close the connection instead of answering
    };

    using Handler = std::function<Answer(const Request&)>;

    LoopbackHttpServer();  // throws std::runtime_error when it cannot listen
    ~LoopbackHttpServer();
    LoopbackHttpServer(const LoopbackHttpServer&) = delete;
    LoopbackHttpServer& operator=(const LoopbackHttpServer&) = delete;

    int Port() const { return m_port; }
    std::string Url(const std::string& path, const std::string& host = "127.0.0.1") const;
    std::string ResolveEntry(const std::string& host) const;

    void Route(const std::string& path, Answer answer);
    void Route(const std::string& path, Handler handler);

    std::vector<Request> Requests() const;
    std::size_t CountRequests(const std::string& method, const std::string& path) const;
    int OpenConnections() const;
    int MaxOpenConnections() const;
    int MaxOpenConnections(const std::string& host) const;
    // Forgets the recorded requests and the maxima (the connections open now stay counted).
    void ResetCounts();

  private:
    struct Connection {
        int fd = -1;
        std::string host;
        bool closed = false;
        bool done = false;
        std::thread thread;
    };

    void AcceptLoop();
    void Serve(Connection& connection);
    void NoteClosedPeersLocked(const Connection* except);
    void CloseLocked(Connection& connection);
    void ReapLocked(std::vector<std::thread>& finished);

    int m_listen = -1;
    int m_wake[2] = {-1, -1};
    int m_port = 0;
    std::thread m_acceptor;

    mutable std::mutex m_mutex;
    std::condition_variable m_stopped;
    bool m_stopping = false;
    std::map<std::string, std::variant<Answer, Handler>> m_routes;
    std::list<std::unique_ptr<Connection>> m_connections;
    std::vector<Request> m_requests;
    int m_open = 0;
    int m_maxOpen = 0;
    std::map<std::string, int> m_openByHost;
    std::map<std::string, int> m_maxOpenByHost;
};

// A port on 127.0.0.1 that refuses connections: bound, never listening, for the object's life.
class ClosedPort {
  public:
    ClosedPort();
    ~ClosedPort();
    ClosedPort(const ClosedPort&) = delete;
    ClosedPort& operator=(const ClosedPort&) = delete;
    int Port() const { return m_port; }

  private:
    int m_fd = -1;
    int m_port = 0;
};
