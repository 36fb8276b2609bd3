#include "shared/src/utils/customer_email_pattern.h"

#include <regex>
#include <string>

namespace tessarel {

namespace {

// libstdc++ matches a repetition by recursion, one frame per character: the length bound keeps it shallow.
constexpr std::size_t kMaxAddressLength = 254;

}  // namespace

bool isValidCustomerEmail(std::string_view text) {
  if (text.size() > kMaxAddressLength) return false;
  static const std::regex pattern(R"(^[\w.+\-]+@[\w\-]+(\.[\w\-]+)*\.[A-Za-z]{2,}$)");
  return std::regex_match(text.begin(), text.end(), pattern);
}

}  // namespace tessarel
