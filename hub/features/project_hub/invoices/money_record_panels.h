#pragma once

#include <gtkmm/box.h>

#include <memory>
#include <string>

#include "platform/async/cancellation_scope.h"
#include "platform/async/owned_work.h"

namespace tessarel::platform {
class ProviderContainer;
}

namespace cadix {

struct ClaimInspector;
struct RetentionInspector;

// The read-only claim and retention inspectors, over the project's own cached claims and retentions (released
// retentions included): a request without a project shows its notice and reads nothing; a failed list, and a record
// gone from it, show theirs. Amounts are in the project's currency once the money state has it. Named
// "ClaimInspectorBody" and "RetentionInspectorBody". Main loop only; `container` outlives the body.
class ClaimInspectorBody : public Gtk::Box {
 public:
  ClaimInspectorBody(tessarel::platform::ProviderContainer& container, std::shared_ptr<const ClaimInspector> request);

 private:
  void build();

  tessarel::platform::ProviderContainer& container_;
  std::shared_ptr<const ClaimInspector> request_;
  tessarel::platform::CancellationScope scope_;
  tessarel::platform::CoalescedLater rebuild_{scope_, [this] { build(); }};
};

class RetentionInspectorBody : public Gtk::Box {
 public:
  RetentionInspectorBody(tessarel::platform::ProviderContainer& container,
                         std::shared_ptr<const RetentionInspector> request);

 private:
  void build();

  tessarel::platform::ProviderContainer& container_;
  std::shared_ptr<const RetentionInspector> request_;
  tessarel::platform::CancellationScope scope_;
  tessarel::platform::CoalescedLater rebuild_{scope_, [this] { build(); }};
};

}  // namespace cadix
