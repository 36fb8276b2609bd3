#pragma once

#include <gtkmm/box.h>

#include <map>
#include <string>

#include "platform/async/cancellation_scope.h"
#include "platform/async/owned_work.h"

namespace tessarel::platform {
class ProviderContainer;
}

namespace cadix {

struct CadixOrderPool;
struct CadixOrderPoolGroup;

// Section 05 of the finance centre: the company's order pool, a summary, one card per material group
// ("pool_group_" + the group key) and the spend per supplier. A group on two or more projects can be consolidated
// from its card ("pool_group_consolidate"). A refresh keeps the pool on screen; each card keeps its open state and
// its running consolidation for as long as a group with that key is listed. Rebuilds once per turn however many of
// the pool, the project list, the currency and the theme changed. Named "OrderPoolView". Main loop only;
// `container` outlives the view.
class OrderPoolView : public Gtk::Box {
 public:
  explicit OrderPoolView(tessarel::platform::ProviderContainer& container);

 private:
  void rebuild();
  [[nodiscard]] Gtk::Widget* poolBody(const CadixOrderPool& pool);
  [[nodiscard]] Gtk::Widget* groupCard(const CadixOrderPoolGroup& group, const std::string& currency);
  void toggle(const std::string& groupKey);
  void forgetUnlisted(const CadixOrderPool& pool);

  tessarel::platform::ProviderContainer& container_;
  Gtk::Box* holder_ = nullptr;
  std::map<std::string, bool> open_;
  tessarel::platform::CancellationScope scope_;
  tessarel::platform::CoalescedLater rebuildLater_{scope_, [this] { rebuild(); }};
  // Kept while their groups are listed. Last, so that it goes first: no action calls back into a view being torn down.
};

}  // namespace cadix
