/*
 * Shows as an icon and a label whether records belong to the user or to a company. The binding's
 * callback rebuilds the whole content for each state it receives, so nothing from the previous
 * state has to be updated in place.
 */
#include "app/widgets/layouts/owner_scope_badge.h"

#include <gtkmm/label.h>

#include "app/services/providers/company_provider.h"
#include "platform/state/provider_container.h"
#include "platform/state/widget_binding.h"
#include "shared/src/models/user.h"
#include "shared/src/utils/trim_text.h"
#include "shared/src/widgets/box_children.h"
#include "shared/src/widgets/material_icon.h"
#include "shared/src/widgets/styled_markup.h"

namespace tessarel {
OwnerScopeBadge::OwnerScopeBadge(platform::ProviderContainer& container) : Gtk::Box(Gtk::ORIENTATION_HORIZONTAL, 6) {
  set_name("owner_scope_badge");
  get_style_context()->add_class("owner-scope-badge");
  set_valign(Gtk::ALIGN_CENTER);
  platform::bindProvider(
      *this, container, companyProvider, [this](const platform::AsyncValue<std::shared_ptr<User>>& state) {
        // Loading and failure are treated like having no company, even if the state still carries
        // a value. A loaded but null company ends the same way.
        const std::shared_ptr<User>* loaded = state.isLoading() || state.hasError() ? nullptr : state.value();
        const std::shared_ptr<User> company = loaded ? *loaded : nullptr;
        discardChildren(*this);
        auto style = get_style_context();
        // The opposite class is removed first, so the two never apply together after a change. On
        // the first run there is nothing to remove, which GTK accepts.
        style->remove_class(company ? "personal" : "company");
        style->add_class(company ? "company" : "personal");
        std::string label = "Personal";
        if (company) {
          const std::string first = company->firstName.value_or("");
          // Trimming comes before the empty test, so a name of only spaces becomes "Company",
          // while " Acme " is shown as "Acme".
          const std::string name(trimText(first));
          label = name.empty() ? "Company" : name;
        }
        set_tooltip_text(company ? "Shared with your company" : "Only visible to you");
        pack_start(*makeMaterialIcon(company ? "business" : "person", 13), false, false);
        auto* text = Gtk::make_managed<Gtk::Label>();
        text->set_name("owner_scope_badge_label");
        text->set_ellipsize(Pango::ELLIPSIZE_END);
        text->set_markup(textSpan(label, {.namedSize = "smaller", .weight = 600}));
        pack_start(*text, false, false);
        // New GTK 3 children start hidden, so every rebuild has to show them again.
        show_all();
      });
}

}  // namespace tessarel
