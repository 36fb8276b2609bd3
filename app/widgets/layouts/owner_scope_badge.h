#pragma once

#include <gtkmm/box.h>

namespace Gtk {
class Label;
}

namespace tessarel {

namespace platform {
class ProviderContainer;
}

// Whether the owner-scoped records of a page (templates, contacts, rates) are the user's or the company's (named
// "owner_scope_badge"): with a company, its name (or "Company") in the primary colour, "Shared with your company";
// otherwise, also while the company loads or failed to, "Personal" in the secondary colour, "Only visible to you".
// The container must outlive the badge.
class OwnerScopeBadge : public Gtk::Box {
 public:
  explicit OwnerScopeBadge(platform::ProviderContainer& container);

 private:
  Gtk::Box* content_ = nullptr;
};

}  // namespace tessarel
