#include "shared/src/api/api_retry.h"

#include <libsoup/soup.h>

#include <algorithm>
#include <cmath>
#include <random>
#include <string>

#include "platform/http/transport_error.h"
#include "shared/src/utils/trim_text.h"

namespace tessarel {

bool ApiRetry::surelyUnsent(const ApiError& error) {
  const auto* cause = std::get_if<std::exception_ptr>(&error.details());
  if (error.code() != "NETWORK_ERROR" || cause == nullptr || !*cause) return false;
  try {
    std::rethrow_exception(*cause);
  } catch (const platform::GlibError& failure) {
    return failure.isUnsentFailure();
  } catch (...) {
  }
  return false;
}

bool ApiRetry::shouldRetryByDefault(const ApiError& error) {
  if (dynamic_cast<const AuthenticationError*>(&error)) return error.code() == "TOKEN_EXPIRED";
  return dynamic_cast<const ServerError*>(&error) != nullptr || dynamic_cast<const NetworkError*>(&error) != nullptr ||
         error.code() == "HTTP_429";
}

bool ApiRetry::shouldRetryNotIdempotent(const ApiError& error) {
  if (dynamic_cast<const AuthenticationError*>(&error)) return error.code() == "TOKEN_EXPIRED";
  if (const auto* server = dynamic_cast<const ServerError*>(&error)) return server->statusCode() == 503;
  return surelyUnsent(error) || error.code() == "HTTP_429";
}

std::chrono::microseconds ApiRetry::nextDelay(std::chrono::microseconds current, const RetryConfig& config) {
  const auto wholeMillis = static_cast<double>(current.count() / 1000);
  const auto next = std::chrono::milliseconds(std::llround(wholeMillis * config.backoffMultiplier));
  return next > config.maxDelay ? config.maxDelay : std::chrono::microseconds(next);
}

std::chrono::milliseconds ApiRetry::jittered(std::chrono::microseconds wait) {
  // A partly used millisecond counts whole: a wait of 1.5 ms is at most 2 ms of the millisecond clock.
  const auto whole = std::chrono::ceil<std::chrono::milliseconds>(wait).count();
  if (whole <= 1) return std::chrono::milliseconds(std::max<long long>(whole, 0));
  static std::mt19937_64 generator{std::random_device{}()};
  std::uniform_int_distribution<long long> draw((whole + 1) / 2, whole);
  return std::chrono::milliseconds(draw(generator));
}

std::optional<std::chrono::milliseconds> ApiRetry::serverWait(std::string_view retryAfter, std::int64_t nowWallMillis) {
  const std::string_view value = trimText(retryAfter);
  if (value.empty()) return std::nullopt;
  constexpr std::chrono::milliseconds kMost = kMaxServerWait;
  if (std::all_of(value.begin(), value.end(), [](char c) { return c >= '0' && c <= '9'; })) {
    // More digits than a wait within the cap can have is the cap too.
    if (value.size() > 6) return kMost;
    return std::min<std::chrono::milliseconds>(std::chrono::seconds(std::stoi(std::string(value))), kMost);
  }
  GDateTime* date = soup_date_time_new_from_http_string(std::string(value).c_str());
  if (date == nullptr) return std::nullopt;
  const std::int64_t dateMillis = g_date_time_to_unix(date) * 1000;
  g_date_time_unref(date);
  return std::clamp(std::chrono::milliseconds(dateMillis - nowWallMillis), std::chrono::milliseconds(0), kMost);
}

}  // namespace tessarel
