// One HTTP GET whose outcome comes back on the main thread: what the install count report needs
// of the game's downloader. A world service; none installed means the report cannot be made.
#pragma once

#include <functional>
#include <string>

class HttpGetService {
  public:
    virtual ~HttpGetService() = default;
    // Starts the request and returns at once; `done` runs later on the main thread with true
    // when the transfer completed without error (the body is not needed).
    virtual void get(const std::string& url, std::function<void(bool ok)> done) = 0;
};
