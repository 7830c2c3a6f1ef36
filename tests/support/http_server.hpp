// A cpp-httplib server on 127.0.0.1 for tests: routes can change while it runs, and it counts
// the requests of every path.
#pragma once

#include <httplib.h>

#include <map>
#include <mutex>
#include <string>
#include <thread>

// Answers GET requests on a loopback port from a table of routes that a test edits while httplib's
// threads read it. One catch-all handler counts the request under its path, looks up the route and
// fills the response from it; a path without a route gives 404. One mutex guards both the routes
// and the counts, so tests may change or query them between or during requests. The constructor
// returns once the server loop runs, and the destructor stops it before joining its thread.
class LocalHttpServer {
  public:
    struct Route {
        int status = 200;
        std::string body;
        std::string type = "application/xml";
        std::string location;  // a redirect's target
    };

    LocalHttpServer() {
        server_.Get(".*", [this](const httplib::Request& req, httplib::Response& res) {
            Route route;
            {
                std::lock_guard lock(mutex_);
                // Counted before the lookup, so a request that ends in 404 shows up in hits() as
                // well.
                ++hits_[req.path];
                auto it = routes_.find(req.path);
                if (it == routes_.end()) {
                    res.status = 404;
                    return;
                }
                // A copy, so the response can be built after the lock is released even if serve()
                // or remove() changes the table meanwhile.
                route = it->second;
            }
            res.status = route.status;
            if (!route.location.empty()) res.set_header("Location", route.location);
            res.set_content(route.body, route.type.c_str());
        });
        // One request per connection: a client's kept-alive connection would hold up stop().
        server_.set_keep_alive_max_count(1);
        port_ = server_.bind_to_any_port("127.0.0.1");
        thread_ = std::thread([this] { server_.listen_after_bind(); });
        // stop() before the loop runs would be lost and the destructor would wait forever.
        while (!server_.is_running()) std::this_thread::yield();
    }
    ~LocalHttpServer() {
        server_.stop();
        thread_.join();
    }
    LocalHttpServer(const LocalHttpServer&) = delete;
    LocalHttpServer& operator=(const LocalHttpServer&) = delete;

    void serve(const std::string& path, Route route) {
        std::lock_guard lock(mutex_);
        routes_[path] = std::move(route);
    }
    void serve(const std::string& path, const std::string& body, int status = 200) {
        serve(path, Route{status, body, "application/xml", ""});
    }
    void remove(const std::string& path) {
        std::lock_guard lock(mutex_);
        // Drops the route but keeps its count; later requests for the path get 404 and still add
        // to it.
        routes_.erase(path);
    }
    int hits(const std::string& path) const {
        std::lock_guard lock(mutex_);
        auto it = hits_.find(path);
        return it == hits_.end() ? 0 : it->second;
    }
    int totalHits() const {
        std::lock_guard lock(mutex_);
        int n = 0;
        for (const auto& [path, count] : hits_) n += count;
        return n;
    }
    std::string url(const std::string& path) const {
        return "http://127.0.0.1:" + std::to_string(port_) + path;
    }

  private:
    httplib::Server server_;
    int port_ = 0;
    std::thread thread_;
    mutable std::mutex mutex_;
    std::map<std::string, Route> routes_;
    std::map<std::string, int> hits_;
};
