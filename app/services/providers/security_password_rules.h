#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace tessarel {

// The checks of the password change form, on the texts as typed (nothing trimmed, lengths in UTF-16 code units):
// the first failing rule's message, or none. The character classes are left to the identity service.
[[nodiscard]] std::optional<std::string> passwordChangeProblem(std::string_view current, std::string_view next,
                                                               std::string_view confirmation);

// 0.2 from 8 characters, 0.1 more from 12, then 0.15, 0.15, 0.2 and 0.2 for a lower-case letter, an upper-case
// letter, a digit and one of `!@#$%^&*(),.?":{}|<>`, added in that order as doubles (so 0.8999999999999999 for eight
// characters of all four kinds), clamped to 0..1; 0 for an empty text.
[[nodiscard]] double passwordStrength(std::string_view password);

enum class PasswordStrengthTone { red, amber, green };

struct PasswordStrengthBand {
  std::string word;
  PasswordStrengthTone tone = PasswordStrengthTone::red;
};

// "Weak" below 0.3, "Fair" below 0.5, "Good" below 0.7, else "Strong".
[[nodiscard]] PasswordStrengthBand passwordStrengthBand(double strength);
// The truncated percentage with "%": "89%" for 0.8999999999999999.
[[nodiscard]] std::string passwordStrengthPercent(double strength);

// The message the form shows for a failed change, from the failure's text.
[[nodiscard]] std::string passwordChangeFailureMessage(std::string_view failureText);

}  // namespace tessarel
