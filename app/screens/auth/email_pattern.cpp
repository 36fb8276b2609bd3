#include "app/screens/auth/email_pattern.h"

#include <regex>

namespace tessarel {

bool isValidEmail(const std::string& text) {
  // libstdc++ refuses "[\w-\.]" (a range from a class); "[\w\-.]" is the same set.
  static const std::regex pattern(R"(^[\w\-.]+@([\w\-]+\.)+[\w\-]{2,4}$)");
  return std::regex_match(text, pattern);
}

}  // namespace tessarel
