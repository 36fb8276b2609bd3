/*
 * Holds the password form's rules as pure functions: the checks before sending, the strength meter
 * and the wording of a failed change. The meter runs in steps, from the score to its band and its
 * percentage, and has no say in whether a password is accepted.
 */
#include "app/services/providers/security_password_rules.h"

#include <algorithm>

#include "shared/src/models/model_text.h"

namespace tessarel {

namespace {

bool passwordHasAny(std::string_view text, bool (*test)(char)) { return std::any_of(text.begin(), text.end(), test); }

}  // namespace

// The order decides which message shows: empty fields come before length, and a mismatch before
// reuse. The confirmation needs no empty check of its own, since an empty one differs from the
// non-empty new password.
std::optional<std::string> passwordChangeProblem(std::string_view current, std::string_view next,
                                                 std::string_view confirmation) {
  if (current.empty()) return "Please enter your current password";
  if (next.empty()) return "Please enter a new password";
  // A character outside the basic plane takes two UTF-16 units, so four emoji of that kind count
  // as 8 and pass.
  if (utf16Units(next).size() < 8) return "Password must be at least 8 characters";
  if (next != confirmation) return "Passwords do not match";
  if (current == next) return "New password must be different from current password";
  return std::nullopt;
}

double passwordStrength(std::string_view password) {
  if (password.empty()) return 0.0;
  const std::size_t length = utf16Units(password).size();
  double strength = length >= 8 ? 0.2 : 0.0;
  // Comes on top of the 0.2 for 8: twelve lower-case letters score 0.2 + 0.1 + 0.15, about 0.45,
  // which is "Fair".
  if (length >= 12) strength += 0.1;
  if (passwordHasAny(password, [](char c) { return c >= 'a' && c <= 'z'; })) strength += 0.15;
  if (passwordHasAny(password, [](char c) { return c >= 'A' && c <= 'Z'; })) strength += 0.15;
  if (passwordHasAny(password, [](char c) { return c >= '0' && c <= '9'; })) strength += 0.2;
  if (passwordHasAny(password, [](char c) {
        return std::string_view(R"(!@#$%^&*(),.?":{}|<>)").find(c) != std::string_view::npos;
      })) {
    strength += 0.2;
  }
  // The parts add up to about 1.0 at most; the clamp keeps rounding from carrying the score past
  // the end of the meter.
  return std::clamp(strength, 0.0, 1.0);
}

PasswordStrengthBand passwordStrengthBand(double strength) {
  if (strength < 0.3) return {"Weak", PasswordStrengthTone::red};
  if (strength < 0.5) return {"Fair", PasswordStrengthTone::amber};
  if (strength < 0.7) return {"Good", PasswordStrengthTone::amber};
  return {"Strong", PasswordStrengthTone::green};
}

std::string passwordStrengthPercent(double strength) { return std::to_string(static_cast<int>(strength * 100)) + "%"; }

// Looks for known fragments in the failure's text, and the first match wins. Text that matches
// none gets the general message, so the raw failure is not shown to the user.
std::string passwordChangeFailureMessage(std::string_view failureText) {
  const auto has = [failureText](std::string_view part) { return failureText.find(part) != std::string_view::npos; };
  if (has("Incorrect username or password") || has("NotAuthorizedException")) return "Current password is incorrect";
  if (has("password") && has("policy")) {
    return "Password does not meet requirements: must include uppercase, lowercase, number, and special character";
  }
  if (has("LimitExceededException")) return "Too many attempts. Please try again later.";
  return "Failed to change password";
}

}  // namespace tessarel
