#pragma once

#include <gtkmm/box.h>

#include <string>

#include "platform/async/cancellation_scope.h"

namespace tessarel {

// Where a signed-in user's share reference leads: "record_<id>" to "/records/<id>", "report_<id>" to
// "/reports/<id>". An id passes only when it is letters, digits, "_" and "-"; otherwise `location` is empty and
// `reason` says why.
struct ShareReferenceTarget {
  std::string location;
  std::string kind;
  std::string id;
  std::string reason;

  [[nodiscard]] bool valid() const { return !location.empty(); }
};

[[nodiscard]] ShareReferenceTarget resolveShareReference(const std::string& ref);

// The page of "/s/<ref>" for references a signed-in user opens through the normal screens: a spinner, then, once
// painted, the reference's screen in place of this page; an invalid reference shows the error toast "You don't have
// access to this item" and goes to "/dashboard". Access is the destination's to check. Named "share_resolver".
class ShareResolverScreen : public Gtk::Box {
 public:
  explicit ShareResolverScreen(std::string ref);

 protected:
  void on_map() override;

 private:
  void resolve();

  std::string ref_;
  bool resolving_ = false;
  platform::CancellationScope scope_;
};

}  // namespace tessarel
