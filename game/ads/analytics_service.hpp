// The analytics event service: custom events with a name and an optional attribute map. A world
// service; the desktop build appends them to a file in the data folder (platform/services/).
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <variant>

using AnalyticsValue = std::variant<bool, std::int64_t, double, std::string>;
using AnalyticsAttributes = std::map<std::string, AnalyticsValue>;

class AnalyticsService {
  public:
    virtual ~AnalyticsService() = default;
    virtual void LogCustomEvent(const std::string& name, const AnalyticsAttributes& attributes) = 0;
};
