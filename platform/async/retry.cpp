#include "platform/async/retry.h"

#include <glib.h>

#include <algorithm>
#include <cmath>

namespace tessarel::platform {

Clock::Duration retryDelay(const RetryPolicy& policy, int attempt) {
  const double grown = static_cast<double>(policy.firstDelay.count()) * std::pow(policy.factor, attempt - 1);
  const double capped = std::min(grown, static_cast<double>(policy.maxDelay.count()));
  return Clock::Duration(static_cast<Clock::Duration::rep>(std::max(0.0, capped)));
}

Clock::Duration retryWait(const RetryPolicy& policy, int attempt) {
  const Clock::Duration delay = retryDelay(policy, attempt);
  if (!policy.jitter || delay.count() < 2) return delay;
  const auto half = delay.count() / 2;
  return Clock::Duration(half + g_random_int_range(0, static_cast<gint32>(delay.count() - half) + 1));
}

}  // namespace tessarel::platform
