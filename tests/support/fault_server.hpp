// A misbehaving web server on 127.0.0.1: each instance answers every connection with one fault,
// so tests can show that a transfer ends (within its limits) whatever the peer does.
#pragma once

#include <arpa/inet.h>
#include <httplib.h>
#include <netinet/in.h>
#include <openssl/evp.h>
#include <openssl/x509.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

// Opens a loopback port that misbehaves in the one way picked at construction. For the plain
// faults an accept thread polls the listener and gives every connection its own thread, which
// reads once, plays the fault and closes the socket. The TLS fault hands the port to an httplib
// server instead. Both paths share the connection counter and the port number that url() builds
// on. The destructor raises the stop flag, which the loops watch, and joins the threads before it
// closes the listener.
enum class Fault {
    Refuse,         // nothing listens on the port
    NeverAnswer,    // accepts and reads, never writes
    Drip,           // a complete header, then the body one byte a second
    Status500,      // an error status
    Garbage,        // bytes that are no HTTP at all, then close
    EndlessBody,    // a 200 whose body never ends
    RedirectLoop,   // redirects to itself
    CloseMidBody,   // announces 10000 bytes, sends 100, closes
    BadCertificate  // TLS with a self-signed certificate for another name
};

inline const char* faultName(Fault f) {
    switch (f) {
        case Fault::Refuse:
            return "refuse";
        case Fault::NeverAnswer:
            return "never answer";
        case Fault::Drip:
            return "drip";
        case Fault::Status500:
            return "500";
        case Fault::Garbage:
            return "garbage";
        case Fault::EndlessBody:
            return "endless body";
        case Fault::RedirectLoop:
            return "redirect loop";
        case Fault::CloseMidBody:
            return "close mid-body";
        case Fault::BadCertificate:
            return "bad certificate";
    }
    return "?";
}

class FaultServer {
  public:
    explicit FaultServer(Fault fault) : fault_(fault) {
        if (fault == Fault::BadCertificate) {
            startTls();
            return;
        }
        listener_ = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in addr{};
        addr.sin_family = AF_INET;
        addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        int yes = 1;
        ::setsockopt(listener_, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes);
        ::bind(listener_, reinterpret_cast<sockaddr*>(&addr), sizeof addr);
        // The address was bound with port 0, so the kernel chose a free port; getsockname() reads
        // back which one, in network byte order.
        socklen_t len = sizeof addr;
        ::getsockname(listener_, reinterpret_cast<sockaddr*>(&addr), &len);
        port_ = ntohs(addr.sin_port);
        if (fault == Fault::Refuse) {  // the port was free a moment ago and nobody listens
            ::close(listener_);
            listener_ = -1;
            return;
        }
        ::listen(listener_, 16);
        // listen() has already run, so a client that connects before this thread gets going waits
        // in the backlog.
        acceptor_ = std::thread([this] { acceptLoop(); });
    }
    // The acceptor is joined before the connection threads, so nothing can be added to
    // connections_ while they are joined. The listener is closed last because acceptLoop() polls
    // it.
    ~FaultServer() {
        stop_ = true;
        if (tls_) {
            tls_->stop();
            acceptor_.join();
            return;
        }
        if (acceptor_.joinable()) acceptor_.join();
        std::lock_guard lock(mutex_);
        for (auto& t : connections_) t.join();
        if (listener_ >= 0) ::close(listener_);
    }
    FaultServer(const FaultServer&) = delete;
    FaultServer& operator=(const FaultServer&) = delete;

    std::string url(const std::string& path = "/config.xml") const {
        return std::string(fault_ == Fault::BadCertificate ? "https" : "http") +
               "://127.0.0.1:" + std::to_string(port_) + path;
    }
    // Counts accepted sockets on the plain path but answered requests on the TLS path, where a
    // client that rejects the certificate never reaches the handler and leaves the count as it
    // was.
    int connections() const { return accepted_; }

  private:
    bool waitReadable(int fd, int ms) {
        pollfd p{fd, POLLIN, 0};
        return ::poll(&p, 1, ms) > 0;
    }
    void acceptLoop() {
        while (!stop_) {
            // The 50 ms limit bounds how long the loop goes without looking at stop_, and so how
            // long the destructor waits for it.
            if (!waitReadable(listener_, 50)) continue;
            int fd = ::accept(listener_, nullptr, nullptr);
            if (fd < 0) continue;
            ++accepted_;
            std::lock_guard lock(mutex_);
            // fd is captured by value because the loop's variable is gone by the time the thread
            // uses it. The thread owns the socket, and its close ends the connection for the
            // client.
            connections_.emplace_back([this, fd] {
                serve(fd);
                ::close(fd);
            });
        }
    }
    bool send(int fd, const std::string& s) {
        // MSG_NOSIGNAL turns a write to a departed peer into an error; the SIGPIPE it would raise
        // otherwise kills the test process. A short write counts as failure too, which ends the
        // sending loops in serve().
        return ::send(fd, s.data(), s.size(), MSG_NOSIGNAL) == static_cast<ssize_t>(s.size());
    }
    // Sleeps in small steps so the destructor never waits long.
    bool pause(int ms) {
        for (int t = 0; t < ms && !stop_; t += 20)
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        return !stop_;
    }
    void serve(int fd) {
        char buf[4096];
        // The request is not parsed, so its path makes no difference. It is read because closing a
        // socket with unread data can reset the connection and lose the answer.
        if (waitReadable(fd, 2000)) ::recv(fd, buf, sizeof buf, 0);  // the request
        switch (fault_) {
            case Fault::NeverAnswer:
                while (pause(100)) {
                }
                break;
            case Fault::Drip:
                send(fd,
                     "HTTP/1.1 200 OK\r\nContent-Type: application/xml\r\n"
                     "Content-Length: 1000\r\n\r\n");
                // At this pace the announced 1000 bytes take over 16 minutes. A client limit on
                // silence between bytes need not trip, so this exercises the limit on the whole
                // transfer.
                while (pause(1000) && send(fd, "<")) {
                }
                break;
            case Fault::Status500:
                send(fd,
                     "HTTP/1.1 500 Internal Server Error\r\nContent-Length: 5\r\n"
                     "Connection: close\r\n\r\nerror");
                break;
            case Fault::Garbage: {
                static const char bytes[] = "\x16\x03\x01\xff\x00garbage\r\n\r\n\x7f\x80\x81";
                // The literal has a zero byte in its middle, so the length comes from sizeof, less
                // the terminator; building the string from the pointer alone would stop at that
                // zero.
                send(fd, std::string(bytes, sizeof bytes - 1));
                break;
            }
            case Fault::EndlessBody: {
                send(fd,
                     "HTTP/1.1 200 OK\r\nContent-Type: application/xml\r\n"
                     "Connection: close\r\n\r\n<gameconfigs>");
                // The header gave no length, so the body lasts until the connection closes. Chunks
                // go out as fast as the client takes them.
                const std::string chunk(16384, ' ');
                while (!stop_ && send(fd, chunk)) {
                }
                break;
            }
            case Fault::RedirectLoop:
                // The target leads back to this server, and closing after each answer makes every
                // hop a new connection, so connections() counts the hops.
                send(fd,
                     "HTTP/1.1 302 Found\r\nLocation: /config.xml\r\nContent-Length: 0\r\n"
                     "Connection: close\r\n\r\n");
                break;
            case Fault::CloseMidBody:
                send(fd,
                     "HTTP/1.1 200 OK\r\nContent-Type: application/xml\r\n"
                     "Content-Length: 10000\r\n\r\n" +
                         std::string(100, ' '));
                break;
            default:
                break;
        }
    }
    void startTls() {
        EVP_PKEY* key = EVP_RSA_gen(2048);
        X509* cert = X509_new();
        ASN1_INTEGER_set(X509_get_serialNumber(cert), 1);
        // Valid from now for 3600 s, so the dates are in order and a refusal comes from the name
        // or the missing trusted issuer.
        X509_gmtime_adj(X509_getm_notBefore(cert), 0);
        X509_gmtime_adj(X509_getm_notAfter(cert), 3600);
        X509_set_pubkey(cert, key);
        X509_NAME* name = X509_get_subject_name(cert);
        X509_NAME_add_entry_by_txt(name, "CN", MBSTRING_ASC,
                                   reinterpret_cast<const unsigned char*>("untrusted.invalid"), -1,
                                   -1, 0);
        // Issuer equals subject and the certificate's own key signs it, which makes it
        // self-signed. The fields must be filled before X509_sign(), since the signature covers
        // them.
        X509_set_issuer_name(cert, name);
        X509_sign(cert, key, EVP_sha256());
        tls_ = std::make_unique<httplib::SSLServer>(cert, key);
        X509_free(cert);
        EVP_PKEY_free(key);
        tls_->Get(".*", [this](const httplib::Request&, httplib::Response& res) {
            ++accepted_;
            res.set_content("<gameconfigs/>", "application/xml");
        });
        port_ = tls_->bind_to_any_port("127.0.0.1");
        acceptor_ = std::thread([this] { tls_->listen_after_bind(); });
        while (!tls_->is_running()) std::this_thread::yield();
    }

    Fault fault_;
    int listener_ = -1;
    int port_ = 0;
    std::atomic<bool> stop_{false};
    std::atomic<int> accepted_{0};
    std::thread acceptor_;
    std::mutex mutex_;
    std::vector<std::thread> connections_;
    std::unique_ptr<httplib::SSLServer> tls_;
};
