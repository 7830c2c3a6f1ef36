// Pictures decoded on a worker thread, so that no picture holds up a frame: the game asks for a
// decode and goes on drawing frames; the result comes back on the main thread in poll(), which
// the world runs every frame in its completions phase (World::addFrameService). The decoder
// bounds the work of each decode (its size and scan limits), so the worker never falls far
// behind.
//
//   PictureDecodeJobPtr job = worker.decode(std::move(bytes));
//   job->onFinished = [](const PictureDecodeJob& j) { use(j.picture(), j.error()); };
//
// Runs on a fixed step (headless runs, console scripts) wait in poll() until every decode asked
// for before it is done, so a picture arrives at the end of the frame that asked for it however
// fast the machine is: those runs stay deterministic in frames and game time.
#pragma once

#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "engine/render/picture_decoder.hpp"

namespace rh {

class PictureDecodeJob {
  public:
    bool finished() const { return finished_; }
    const PicturePtr& picture() const { return picture_; }  // null when unreadable
    const std::string& error() const { return error_; }     // why, when unreadable
    // Runs once, on the main thread inside poll(), when the job finishes. It must not hold the
    // job's own handle (that would keep an abandoned job alive).
    std::function<void(const PictureDecodeJob&)> onFinished;

  private:
    friend class PictureDecodeWorker;
    std::vector<std::uint8_t> bytes_;
    PicturePtr picture_;
    std::string error_;
    bool done_ = false;      // the worker is through with it (guarded by the worker's mutex)
    bool finished_ = false;  // main thread only
};

using PictureDecodeJobPtr = std::shared_ptr<PictureDecodeJob>;

class PictureDecodeWorker {
  public:
    // waitInPoll: poll() waits for the decodes asked for so far (fixed-step runs).
    PictureDecodeWorker(std::shared_ptr<const PictureDecoder> decoder, bool waitInPoll);
    ~PictureDecodeWorker();  // waits for the decode in progress, drops the rest
    PictureDecodeWorker(const PictureDecodeWorker&) = delete;
    PictureDecodeWorker& operator=(const PictureDecodeWorker&) = delete;

    PictureDecodeJobPtr decode(std::vector<std::uint8_t> bytes);
    PictureDecodeJobPtr decode(const std::string& bytes);

    // Finishes the jobs whose decode is done (in the order they were asked for), after waiting
    // for all of them when `wait` (or the worker's waitInPoll) says so.
    void poll() { poll(waitInPoll_); }
    void poll(bool wait);
    std::size_t pending() const { return jobs_.size(); }

  private:
    void run();

    std::shared_ptr<const PictureDecoder> decoder_;
    bool waitInPoll_;
    std::vector<PictureDecodeJobPtr> jobs_;  // asked for, not finished (main thread)
    std::mutex mutex_;
    std::condition_variable wake_, decoded_;
    // For the worker (mutex_); a job nobody holds any more is not decoded.
    std::deque<std::weak_ptr<PictureDecodeJob>> queue_;
    bool stop_ = false;
    std::thread thread_;  // started with the first decode
};

}  // namespace rh
