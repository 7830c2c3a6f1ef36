// Sequences: C++20 coroutines owned by the component that starts them (Component::startSequence).
//
//   Sequence Page::openPage() {
//       panel->setActive(true);
//       co_await Wait(0.5f);          // resumes on the first frame at or after 0.5 s of game time
//       co_await Wait(0);             // resumes on the next frame
//       co_await WaitUntil([&] { return ready; });  // checked once per frame
//   }
//
// With g++ 12, a lambda written inside a co_await expression that captures something with a
// destructor (a shared_ptr, a string) may be destroyed twice when the sequence is stopped while
// it waits there; give such a condition a name first: `auto ready = [op] {...}; co_await
// WaitUntil(ready);`.
//
// A sequence runs at once up to its first wait. Waiting sequences resume in the frame's sequence
// phase (after tick and scheduled calls). A sequence ends when it returns, when its owner is
// destroyed (a scene change), or when its owner's object is deactivated.
#pragma once

#include <coroutine>
#include <cstdint>
#include <exception>
#include <functional>
#include <utility>

namespace rh {

struct SequenceWait {
    enum class Kind { None, Seconds, RealSeconds, Until } kind = Kind::None;
    double seconds = 0;
    std::function<bool()> until;
};

class Sequence {
  public:
    struct promise_type {
        SequenceWait wait;
        std::exception_ptr error;

        Sequence get_return_object() {
            return Sequence(std::coroutine_handle<promise_type>::from_promise(*this));
        }
        std::suspend_always initial_suspend() noexcept { return {}; }
        std::suspend_always final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception() { error = std::current_exception(); }
    };
    using Handle = std::coroutine_handle<promise_type>;

    Sequence() = default;
    explicit Sequence(Handle h) : handle_(h) {}
    Sequence(Sequence&& o) noexcept : handle_(std::exchange(o.handle_, {})) {}
    Sequence& operator=(Sequence&& o) noexcept {
        if (this != &o) {
            destroy();
            handle_ = std::exchange(o.handle_, {});
        }
        return *this;
    }
    Sequence(const Sequence&) = delete;
    Sequence& operator=(const Sequence&) = delete;
    ~Sequence() { destroy(); }

    bool done() const { return !handle_ || handle_.done(); }
    Handle release() { return std::exchange(handle_, {}); }

  private:
    void destroy() {
        if (handle_) handle_.destroy();
        handle_ = {};
    }
    Handle handle_;
};

namespace detail {
struct WaitAwaiter {
    SequenceWait wait;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Sequence::Handle h) noexcept { h.promise().wait = std::move(wait); }
    void await_resume() const noexcept {}
};
}  // namespace detail

// Waits `seconds` of scaled game time; 0 resumes on the next frame.
inline detail::WaitAwaiter Wait(double seconds) {
    return {{SequenceWait::Kind::Seconds, seconds, {}}};
}
// Waits `seconds` of unscaled time (runs while the game time is paused).
inline detail::WaitAwaiter WaitRealtime(double seconds) {
    return {{SequenceWait::Kind::RealSeconds, seconds, {}}};
}
// Resumes on the first later frame on which `condition` holds.
inline detail::WaitAwaiter WaitUntil(std::function<bool()> condition) {
    return {{SequenceWait::Kind::Until, 0, std::move(condition)}};
}

}  // namespace rh
