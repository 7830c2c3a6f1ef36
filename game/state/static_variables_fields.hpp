// The StaticVariables fields by name, for the automation console: read as JSON, set from text.
#pragma once

#include <string>
#include <string_view>

namespace static_fields {

// One JSON object with every plain field, in declaration order.
std::string plainFieldsJson();
// One JSON object with the five stored values.
std::string storedValuesJson();
// Sets a plain field from text; false with *error set for an unknown field or a bad value.
bool setField(std::string_view name, std::string_view value, std::string* error);

}  // namespace static_fields
