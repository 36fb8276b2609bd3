#include "app/services/images/dialog_entry_curves.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace tessarel {

namespace {

double clamp01(double t) { return std::clamp(t, 0.0, 1.0); }

// The y of a cubic Bézier from (0, 0) to (1, 1) at the x `t`, by bisection on x (monotonic for these controls).
double cubic(double x1, double y1, double x2, double y2, double t) {
  const auto at = [](double a, double b, double m) {
    return 3 * a * (1 - m) * (1 - m) * m + 3 * b * (1 - m) * m * m + m * m * m;
  };
  double low = 0;
  double high = 1;
  for (int i = 0; i < 40; ++i) {
    const double middle = (low + high) / 2;
    if (at(x1, x2, middle) < t) {
      low = middle;
    } else {
      high = middle;
    }
  }
  return at(y1, y2, (low + high) / 2);
}

}  // namespace

double elasticOut(double t) {
  t = clamp01(t);
  if (t == 0 || t == 1) return t;
  constexpr double period = 0.4;
  return std::pow(2.0, -10 * t) * std::sin((t - period / 4) * (2 * std::numbers::pi) / period) + 1;
}

double easeOut(double t) {
  t = clamp01(t);
  if (t == 0 || t == 1) return t;
  return cubic(0.0, 0.0, 0.58, 1.0, t);
}

double easeInOut(double t) {
  t = clamp01(t);
  if (t == 0 || t == 1) return t;
  return cubic(0.42, 0.0, 0.58, 1.0, t);
}

DialogEntryLook dialogEntryLook(DialogEntryKind kind, double progress) {
  if (kind == DialogEntryKind::damageItemInput) {
    return {0.7 + 0.3 * elasticOut(progress), easeInOut(progress)};
  }
  return {0.8 + 0.2 * elasticOut(progress), easeOut(progress)};
}

std::chrono::milliseconds reverseDuration(double progress) {
  return std::chrono::milliseconds(std::lround(clamp01(progress) * kDialogEntryDuration.count()));
}

}  // namespace tessarel
