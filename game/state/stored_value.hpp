// A value that lives in the preferences store under a fixed key: every read asks the store
// (returning the default when the key is absent, without writing it back), every write stores at
// once. Nothing is cached, so two reads in a row see any write in between. A stored int outside
// the value's range reads as the nearest bound (see stored_checks.hpp).
#pragma once

#include <climits>
#include <string>

class StoredInt {
  public:
    constexpr StoredInt(const char* key, int fallback, int min = INT_MIN, int max = INT_MAX)
        : key_(key), default_(fallback), min_(min), max_(max) {}
    int get() const;
    void set(int value) const;
    operator int() const { return get(); }
    const StoredInt& operator=(int value) const {
        set(value);
        return *this;
    }
    const char* key() const { return key_; }
    int fallback() const { return default_; }

  private:
    const char* key_;
    int default_;
    int min_;
    int max_;
};

class StoredString {
  public:
    // A value that wellFormed refuses is reported once as read (its users cope with it).
    using Check = bool (*)(const std::string&);
    constexpr StoredString(const char* key, const char* fallback, Check wellFormed = nullptr,
                           const char* usedAs = "")
        : key_(key), default_(fallback), wellFormed_(wellFormed), usedAs_(usedAs) {}
    std::string get() const;
    void set(const std::string& value) const;
    operator std::string() const { return get(); }
    const StoredString& operator=(const std::string& value) const {
        set(value);
        return *this;
    }
    const char* key() const { return key_; }
    const char* fallback() const { return default_; }

  private:
    const char* key_;
    const char* default_;
    Check wellFormed_;
    const char* usedAs_;
};
