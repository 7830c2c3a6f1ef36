// The preferences store: int, float and string values by key in one SQLite file. Every set is
// its own committed write (durable against a process crash); WAL checkpoints run on a worker
// thread so the calling frame never waits for an fsync. Use one Prefs from one thread at a time
// (calls are serialised internally, so a stray call from another thread is safe but not fast).
#pragma once

#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace rh {

class Prefs {
  public:
    // Opens or creates the store file, creating parent folders. A damaged or foreign file is
    // renamed aside ("<file>.corrupt-<UTC yyyymmddThhmmss>[-N]") with one warning and a fresh
    // store is created. Anything else that keeps the file from being written (permissions, a
    // folder in the way of it or of its -wal/-shm companions, a read-only file system, a store
    // of a newer version of the game) leaves every file as it is: the values are read when they
    // can be and live in memory for this run, with one error naming the file and the cause.
    static std::unique_ptr<Prefs> open(const std::filesystem::path& file);
    ~Prefs();
    Prefs(const Prefs&) = delete;
    Prefs& operator=(const Prefs&) = delete;

    // Reads return def when the key is missing or holds another kind.
    int getInt(std::string_view key, int def = 0) const;
    float getFloat(std::string_view key, float def = 0.f) const;
    std::string getString(std::string_view key, std::string_view def = "") const;
    bool has(std::string_view key) const;

    // Written through at once; true when the change reached the file. Reads see the change
    // either way: a write that fails (a full disk, a read-only store) keeps the value in memory
    // for this run, the first failure logs one error, and the next write that succeeds also
    // stores every change kept in memory meanwhile.
    bool setInt(std::string_view key, int value);
    bool setFloat(std::string_view key, float value);
    bool setString(std::string_view key, std::string_view value);
    bool remove(std::string_view key);
    bool removeAll();
    // Why the last change did not reach the file (empty after one that did).
    std::string writeProblem() const;

    enum class Kind { Int, Float, String };
    struct Entry {
        std::string key;
        Kind kind;
        std::string text;  // the value as printed; floats in their shortest round-trip form
    };
    std::vector<Entry> entries() const;  // sorted by key

    const std::filesystem::path& file() const;
    bool persistent() const;  // false when values live in memory only

  private:
    struct Impl;
    explicit Prefs(std::unique_ptr<Impl> impl);
    template <std::size_t Index, class T>
    bool put(std::string_view key, const T& value);
    std::unique_ptr<Impl> impl_;
};

}  // namespace rh
