// A value that lives in the preferences store under a fixed key: every read asks the store
// (returning the default when the key is absent, without writing it back), every write stores at
// once. Nothing is cached, so two reads in a row see any write in between.
#pragma once

#include <string>

class StoredInt {
  public:
    constexpr StoredInt(const char* key, int fallback) : key_(key), default_(fallback) {}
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
};

class StoredString {
  public:
    constexpr StoredString(const char* key, const char* fallback) : key_(key), default_(fallback) {}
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
};
