#pragma once

#include <compare>
#include <optional>
#include <string>
#include <string_view>

#include "platform/json/json_reader.h"

namespace tessarel {

// An integer of any size, as the agent's state versions are: held as its decimal text. Immutable value.
class BigInteger {
 public:
  BigInteger() = default;
  explicit BigInteger(long long value);

  // An optional sign, then decimal digits or hexadecimal digits after "0x" (either case); none for any other text.
  [[nodiscard]] static std::optional<BigInteger> parse(std::string_view literal);
  // A JSON number, a fraction truncated toward zero; JsonTypeError naming `what` for any other value.
  [[nodiscard]] static BigInteger fromJson(const Json& number, std::string_view what);

  // "-12", "0".
  [[nodiscard]] const std::string& toString() const { return text_; }

  friend bool operator==(const BigInteger&, const BigInteger&) = default;
  friend std::strong_ordering operator<=>(const BigInteger& a, const BigInteger& b);

 private:
  explicit BigInteger(std::string canonical) : text_(std::move(canonical)) {}
  // Decimal digits (leading zeros allowed) and a sign, in canonical form.
  [[nodiscard]] static BigInteger fromDigits(bool negative, std::string digits);

  std::string text_ = "0";
};

}  // namespace tessarel
