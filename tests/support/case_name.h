// Names for the cases of parameterised tests, made from their descriptions.
#pragma once

#include <cctype>
#include <string>
#include <string_view>

namespace test {

// A case's description as a test name: letters and digits, '_' for the rest.
inline std::string case_name(std::string_view description) {
  std::string name;
  for (const char c : description) name += std::isalnum(static_cast<unsigned char>(c)) ? c : '_';
  return name;
}

}  // namespace test
