#pragma once

#include <gtkmm/box.h>

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "platform/async/cancellation_scope.h"
#include "platform/async/future.h"
#include "platform/async/owned_work.h"

namespace tessarel {
class LineItem;
struct ThemeData;
struct Color;
namespace platform {
class ProviderContainer;
}
}  // namespace tessarel

namespace cadix {

class IssueCardController;

struct IssueCardOptions {
  std::shared_ptr<tessarel::LineItem> issue;
  std::string projectId;
  int depth = 0;
  bool hasChildren = false;
  bool isExpanded = false;
  std::function<void()> onToggleExpanded;
};

enum class IssueCardLayout { compact, wide, wideInline };

// The hover background of the draggable issue rows: the primary colour at α 72 in a dark theme, 44 in a light one.
[[nodiscard]] tessarel::Color rowHoverBackground(const tessarel::ThemeData& theme);

// The layout for the width left inside the card's border and inset: below 560 compact, below 1200 wide with the
// update time on a second line, else wide with it inline.
[[nodiscard]] IssueCardLayout issueCardLayoutFor(double innerWidth);

// The editable content of an issue's row: chevron, type tile, name block, dates, postpone menu, status pill,
// priority badge, creator and assignees, and the timer slot (a container's progress chip when wide, nothing when
// compact; a task's time and toggle when wide, its time only while its timer runs when compact), laid out wide on one
// line (and the update time) or compact on three. Each control opens its picker and saves the choice through the
// issue's IssueCardController, which it binds, and is off while that field's write runs; a click elsewhere is left to
// the row. Its content sits inside its depth's inset (16 × depth + 16
// on the left, 12 on the right, 8 above and below), with the indent guides drawn behind it; it picks its layout from
// the width left inside that inset and a 2 px border: it builds its content when first measured for a width, in that
// width's layout (so a new card is built once), and rebuilds when an allocation changes the layout. Named
// "issue_card_" + id; the controls "issue_card_type", "issue_card_status", "priority_badge", "date_range_chip",
// "postpone_menu_button", "issue_card_assignees". Main loop only; `container` outlives it.
class IssueCard : public Gtk::Box {
 public:
  IssueCard(tessarel::platform::ProviderContainer& container, IssueCardOptions options);
  ~IssueCard() override;

  [[nodiscard]] IssueCardLayout layout() const { return layout_; }
  // How many times its content was built.
  [[nodiscard]] int builds() const { return builds_; }
  [[nodiscard]] IssueCardController& controller() { return *controller_; }

 protected:
  [[nodiscard]] Gtk::SizeRequestMode get_request_mode_vfunc() const override;
  void get_preferred_width_vfunc(int& minimum, int& natural) const override;
  void get_preferred_height_vfunc(int& minimum, int& natural) const override;
  void get_preferred_height_for_width_vfunc(int width, int& minimum, int& natural) const override;
  void on_size_allocate(Gtk::Allocation& allocation) override;
  bool on_draw(const Cairo::RefPtr<Cairo::Context>& cr) override;

 private:
  void build();
  // Builds the content if it was never built, in the layout of `width` when one is known.
  void buildOnce(std::optional<int> width);
  [[nodiscard]] IssueCardLayout layoutForWidth(int width) const;
  // The issue object changed in place (a choice, or a failed write put the old value back).
  void showChange();

  [[nodiscard]] static tessarel::platform::Future<void> pickStatus(IssueCard* self,
                                                                   tessarel::platform::CancellationToken alive);
  [[nodiscard]] static tessarel::platform::Future<void> pickPriority(IssueCard* self,
                                                                     tessarel::platform::CancellationToken alive);
  [[nodiscard]] static tessarel::platform::Future<void> pickType(IssueCard* self,
                                                                 tessarel::platform::CancellationToken alive);
  [[nodiscard]] static tessarel::platform::Future<void> pickAssignees(IssueCard* self,
                                                                      tessarel::platform::CancellationToken alive);
  // A custom field's write: the card shows the issue again once it ended.
  void followField(tessarel::platform::Future<void> writing);

  tessarel::platform::ProviderContainer& container_;
  IssueCardOptions options_;
  // The issue's, in the container; it outlives the card.
  IssueCardController* controller_ = nullptr;
  Gtk::Box content_{Gtk::ORIENTATION_VERTICAL, 4};
  IssueCardLayout layout_ = IssueCardLayout::wide;
  bool timerMine_ = false;
  int builds_ = 0;
  Gtk::Widget* statusAnchor_ = nullptr;
  Gtk::Widget* priorityAnchor_ = nullptr;
  Gtk::Widget* typeAnchor_ = nullptr;
  Gtk::Widget* assigneeAnchor_ = nullptr;
  tessarel::platform::CancellationScope scope_;
  tessarel::platform::CoalescedLater rebuildLater_{scope_, [this] { build(); }};
};

}  // namespace cadix
