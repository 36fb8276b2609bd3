/*
 * Turns a share reference into a route and sends the user there. resolveShareReference does the
 * parsing without touching any widget; the page shows a spinner, and its first mapping schedules
 * resolve() for after the frame. resolve() then goes to the item's route, or shows a toast and
 * goes to the dashboard.
 */
#include "app/screens/share/share_resolver_screen.h"

#include <algorithm>
#include <string_view>
#include <utility>

#include "app/core/route_paths.h"
#include "platform/async/owned_work.h"
#include "platform/router/navigator.h"
#include "shared/src/logging/string_logging_extension.h"
#include "shared/src/widgets/centred_state_views.h"
#include "shared/src/widgets/context_extensions.h"

namespace tessarel {
namespace {

constexpr const char* kNoAccessMessage = "You don't have access to this item";

struct ShareKind {
  std::string_view prefix;
  std::string_view kind;
  std::string (*location)(std::string_view id);
};

// Prefixes are case-sensitive: "REPORT_x" is no report.
constexpr ShareKind kShareKinds[] = {
    {"record_", "record", recordLocation},
    {"report_", "report", reportLocation},
};

// True for an empty id as well, so the caller tests for that first.
bool isPlainId(std::string_view id) {
  return std::all_of(id.begin(), id.end(), [](unsigned char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' || c == '-';
  });
}

}  // namespace

ShareReferenceTarget resolveShareReference(const std::string& ref) {
  for (const ShareKind& share : kShareKinds) {
    // "report_a1" matches the second entry and leaves the id "a1". "recordpub_a1" matches neither,
    // because the underscore is part of the prefix.
    if (!ref.starts_with(share.prefix)) continue;
    ShareReferenceTarget target{.kind = std::string(share.kind), .id = ref.substr(share.prefix.size())};
    if (target.id.empty()) {
      target.reason = target.kind + " ref has empty id";
    } else if (!isPlainId(target.id)) {
      // Only a plain id becomes a route: anything else could lead the path somewhere else ("x/../settings").
      target.reason = target.kind + " ref has invalid id";
    } else {
      target.location = share.location(target.id);
    }
    return target;
  }
  return {.reason = "unrecognised ref prefix"};
}

ShareResolverScreen::ShareResolverScreen(std::string ref) : Gtk::Box(Gtk::ORIENTATION_VERTICAL), ref_(std::move(ref)) {
  set_name("share_resolver");
  Gtk::Widget* spinner = makeCentredProgress("share_resolver_progress", kPageProgressSize);
  pack_start(*spinner, true, true);
  show_all();
}

void ShareResolverScreen::on_map() {
  Gtk::Box::on_map();
  if (resolving_) return;
  // Not set back, so mapping the page again does not schedule a second navigation.
  resolving_ = true;
  platform::runAfterFrame(scope_, [this] { resolve(); });
}

void ShareResolverScreen::resolve() {
  // The page may have been hidden between scheduling and now; navigating then would pull the user
  // off another screen.
  if (!get_mapped()) return;
  logInfo("ShareResolver: resolving ref=" + ref_);
  const ShareReferenceTarget target = resolveShareReference(ref_);
  const platform::Navigator navigator = platform::Navigator::of(*this);
  if (target.valid()) {
    logInfo("ShareResolver: navigating to " + target.kind + " " + target.id);
    // Going replaces the location: Back from the item does not come back here.
    navigator.go(target.location);
    return;
  }
  logWarning("ShareResolver: invalid ref \"" + ref_ + "\" \u2014 " + target.reason);
  // Shown before go(), while this page is still there to serve as the toast's context.
  showErrorToast(*this, kNoAccessMessage);
  navigator.go(kDashboardLocation);
}

}  // namespace tessarel
