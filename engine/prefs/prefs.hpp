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
    // store is created; if no store can be made, values live in memory only (an error is logged).
    static std::unique_ptr<Prefs> open(const std::filesystem::path& file);
    ~Prefs();
    Prefs(const Prefs&) = delete;
    Prefs& operator=(const Prefs&) = delete;

    // Reads return def when the key is missing or holds another kind.
    int getInt(std::string_view key, int def = 0) const;
    float getFloat(std::string_view key, float def = 0.f) const;
    std::string getString(std::string_view key, std::string_view def = "") const;
    bool has(std::string_view key) const;

    // Written through at once. A failed write logs an error naming the key and leaves the
    // previous value in place (reads always match what is stored).
    void setInt(std::string_view key, int value);
    void setFloat(std::string_view key, float value);
    void setString(std::string_view key, std::string_view value);
    void remove(std::string_view key);
    void removeAll();

    enum class Kind { Int, Float, String };
    struct Entry {
        std::string key;
        Kind kind;
        std::string text;  // the value as printed; floats in their shortest round-trip form
    };
    std::vector<Entry> entries() const;  // sorted by key

    const std::filesystem::path& file() const;
    bool persistent() const;  // false for the in-memory fallback

  private:
    struct Impl;
    explicit Prefs(std::unique_ptr<Impl> impl);
    std::unique_ptr<Impl> impl_;
};

}  // namespace rh
