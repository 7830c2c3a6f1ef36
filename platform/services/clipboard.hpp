// The desktop clipboard, for shares when no share address is set.
#pragma once

#include <string>
#include <vector>

class Clipboard {
  public:
    virtual ~Clipboard() = default;
    virtual bool setText(const std::string& text) = 0;  // false when it could not be set
};

// SDL's clipboard; needs SDL's video to be up (a window), else it refuses.
class SdlClipboard final : public Clipboard {
  public:
    bool setText(const std::string& text) override;
};

// Keeps what was copied: headless runs and tests.
class RecordingClipboard final : public Clipboard {
  public:
    bool setText(const std::string& text) override {
        copied.push_back(text);
        return true;
    }
    std::vector<std::string> copied;
};
