// Weak handles. Anything that can outlive what it points at (singleton fields, references
// between scenes, callbacks held by services) holds a Ref<T>, which reads as empty once its
// target is destroyed. Raw pointers are only for use within one scene's lifetime.
#pragma once

#include <memory>

namespace rh {

// Owned by every scene object and component; reset when the owner is destroyed.
using LifeToken = std::shared_ptr<const bool>;

inline LifeToken makeLifeToken() {
    return std::make_shared<const bool>(true);
}

template <class T>
class Ref {
  public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* target) {
        if (target) {
            ptr_ = target;
            token_ = target->lifeToken();
        }
    }
    template <class U>
    Ref(const Ref<U>& other) : ptr_(other.get()), token_(other.token()) {
        if (!ptr_) token_.reset();
    }

    T* get() const { return token_.expired() ? nullptr : ptr_; }
    T* operator->() const { return get(); }
    T& operator*() const { return *get(); }
    explicit operator bool() const { return get() != nullptr; }
    bool operator==(const Ref& o) const { return get() == o.get(); }
    bool operator==(const T* o) const { return get() == o; }
    void reset() {
        ptr_ = nullptr;
        token_.reset();
    }
    const std::weak_ptr<const bool>& token() const { return token_; }

  private:
    T* ptr_ = nullptr;
    std::weak_ptr<const bool> token_;
};

}  // namespace rh
