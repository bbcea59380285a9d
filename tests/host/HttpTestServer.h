// A small HTTP/1.1 server for the download tests: bound to 127.0.0.1 on a port the system
// picks, one thread per connection, one request per connection ("Connection: close").
// Each path has a handler that writes whatever bytes it likes, waits, or resets the
// connection; a path without one answers 404. Requests are bounded in count and every
// wait in time, and the destructor stops and joins everything.
#pragma once

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <ctime>
#include <functional>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace nbtest {

class HttpTestServer {
public:
    static constexpr int kMaxConnections = 64;

    struct Request {
        std::string method; // "HEAD", "GET"
        std::string path;
    };

    class Connection {
    public:
        Connection(int fd, const std::atomic<bool>& stopping) : m_fd(fd), m_stopping(stopping) {}
        // False once the peer is gone.
        bool send(const std::string& bytes) {
            size_t sent = 0;
            while (sent < bytes.size()) {
                const ssize_t n = ::send(m_fd, bytes.data() + sent, bytes.size() - sent, MSG_NOSIGNAL);
                if (n <= 0) return false;
                sent += size_t(n);
            }
            return true;
        }
        // Closes with a reset (RST) instead of an orderly end.
        void reset() {
            struct linger hard = {1, 0};
            ::setsockopt(m_fd, SOL_SOCKET, SO_LINGER, &hard, sizeof hard);
            m_reset = true;
        }
        bool wasReset() const { return m_reset; }
        // Waits up to `seconds`, or until `until` holds or the server stops; true when
        // `until` held.
        bool wait(double seconds, const std::function<bool()>& until = nullptr) {
            const auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
            while (std::chrono::steady_clock::now() < end && !m_stopping) {
                if (until && until()) return true;
                std::this_thread::sleep_for(std::chrono::milliseconds(5));
            }
            return until && until();
        }

    private:
        int m_fd;
        const std::atomic<bool>& m_stopping;
        bool m_reset = false;
    };

    using Handler = std::function<void(const Request&, Connection&)>;

    HttpTestServer() {
        m_listen = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        sockaddr_in addr{};
        addr.sin_family = AF_INET;
        addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        addr.sin_port = 0;
        socklen_t len = sizeof addr;
        if (m_listen < 0 || ::bind(m_listen, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0 ||
            ::listen(m_listen, 16) != 0 || ::getsockname(m_listen, reinterpret_cast<sockaddr*>(&addr), &len) != 0)
            return;
        m_port = ntohs(addr.sin_port);
        m_acceptor = std::thread([this] { acceptLoop(); });
    }

    ~HttpTestServer() {
        m_stopping = true;
        if (m_acceptor.joinable()) m_acceptor.join();
        for (std::thread& t : m_connections)
            t.join();
        if (m_listen >= 0) ::close(m_listen);
    }

    HttpTestServer(const HttpTestServer&) = delete;
    HttpTestServer& operator=(const HttpTestServer&) = delete;

    int port() const { return m_port; }
    std::string url(const std::string& path) const { return "http://127.0.0.1:" + std::to_string(m_port) + path; }

    // Set the routes before the first request.
    void route(const std::string& path, Handler handler) { m_routes[path] = std::move(handler); }

    std::vector<Request> requests() const {
        std::lock_guard<std::mutex> lock(m_mutex);
        return m_requests;
    }
    std::vector<std::string> requestLines() const {
        std::vector<std::string> out;
        for (const Request& r : requests())
            out.push_back(r.method + " " + r.path);
        return out;
    }

    // A status line and headers; a negative length sends no Content-Length, a negative time
    // no Last-Modified.
    static std::string header(int status, long long length, time_t lastModified = -1, const std::string& extra = "") {
        std::string h = "HTTP/1.1 " + std::to_string(status) + (status == 200 ? " OK" : " Status") + "\r\n";
        if (length >= 0) h += "Content-Length: " + std::to_string(length) + "\r\n";
        if (lastModified >= 0) {
            char date[64];
            struct tm tm;
            gmtime_r(&lastModified, &tm);
            strftime(date, sizeof date, "%a, %d %b %Y %H:%M:%S GMT", &tm);
            h += std::string("Last-Modified: ") + date + "\r\n";
        }
        return h + extra + "Connection: close\r\n\r\n";
    }

    // A plain file: the headers for HEAD, headers and body for GET.
    static Handler file(const std::string& body, time_t lastModified = -1, int status = 200) {
        return [=](const Request& r, Connection& c) {
            c.send(header(status, (long long)body.size(), lastModified) + (r.method == "HEAD" ? "" : body));
        };
    }

private:
    void acceptLoop() {
        int accepted = 0;
        while (!m_stopping) {
            pollfd p{m_listen, POLLIN, 0};
            if (::poll(&p, 1, 20) <= 0) continue;
            const int fd = ::accept4(m_listen, nullptr, nullptr, SOCK_CLOEXEC);
            if (fd < 0) continue;
            if (++accepted > kMaxConnections) {
                ::close(fd);
                continue;
            }
            m_connections.emplace_back([this, fd] { serve(fd); });
        }
    }

    void serve(int fd) {
        timeval limit{5, 0};
        ::setsockopt(fd, SOL_SOCKET, SO_RCVTIMEO, &limit, sizeof limit);
        std::string head;
        char buf[1024];
        while (head.find("\r\n\r\n") == std::string::npos && head.size() < 8192) {
            const ssize_t n = ::recv(fd, buf, sizeof buf, 0);
            if (n <= 0) break;
            head.append(buf, size_t(n));
        }
        Request request;
        bool reset = false;
        const size_t sp1 = head.find(' '), sp2 = head.find(' ', sp1 + 1);
        if (sp1 != std::string::npos && sp2 != std::string::npos) {
            request.method = head.substr(0, sp1);
            request.path = head.substr(sp1 + 1, sp2 - sp1 - 1);
            {
                std::lock_guard<std::mutex> lock(m_mutex);
                m_requests.push_back(request);
            }
            Connection connection(fd, m_stopping);
            auto route = m_routes.find(request.path);
            if (route != m_routes.end()) route->second(request, connection);
            else file("not found", -1, 404)(request, connection);
            reset = connection.wasReset();
        }
        if (!reset) ::shutdown(fd, SHUT_WR);
        ::close(fd);
    }

    int m_listen = -1;
    int m_port = 0;
    std::atomic<bool> m_stopping{false};
    std::map<std::string, Handler> m_routes;
    mutable std::mutex m_mutex;
    std::vector<Request> m_requests;
    std::thread m_acceptor;
    std::vector<std::thread> m_connections; // acceptor thread only, until it is joined
};

} // namespace nbtest
