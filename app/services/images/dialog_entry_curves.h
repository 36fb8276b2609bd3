#pragma once

#include <chrono>

namespace tessarel {

// The easing curves of the damage dialogs' entry, over a progress from 0 to 1 (ends exact: f(0) = 0, f(1) = 1).
// Elastic-out overshoots and settles (period 0.4); ease-out and ease-in-out are the cubic Béziers (0, 0, 0.58, 1)
// and (0.42, 0, 0.58, 1).
[[nodiscard]] double elasticOut(double t);
[[nodiscard]] double easeOut(double t);
[[nodiscard]] double easeInOut(double t);

// How a dialog card looks at a point of its entry: scaled about its centre and faded.
struct DialogEntryLook {
  double scale = 1;
  double opacity = 1;
};

// The input dialog's card: 0.7 to 1 elastic-out, opacity ease-in-out. The delete dialog's: 0.8 to 1, ease-out.
enum class DialogEntryKind { damageItemInput, deleteDamageItem };
[[nodiscard]] DialogEntryLook dialogEntryLook(DialogEntryKind kind, double progress);

inline constexpr std::chrono::milliseconds kDialogEntryDuration{300};

// Running back from `progress` takes the share of the entry that was run, so a cancel during the entry goes back
// from where it is at the entry's pace.
[[nodiscard]] std::chrono::milliseconds reverseDuration(double progress);

}  // namespace tessarel
