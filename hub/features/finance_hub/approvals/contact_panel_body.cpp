/*
 * Shows one CRM contact in the inspector and follows its provider. Each change discards all
 * children and builds them again from the provider's current state: a failure notice, a spinner,
 * or the contact's chips, rows and notes. Nothing is carried over between builds except the
 * contact's id.
 */
#include "hub/features/finance_hub/approvals/contact_panel_body.h"

#include <gtkmm/label.h>

#include "hub/features/finance_hub/approvals/finance_panel_parts.h"
#include "hub/features/finance_hub/approvals/finance_panel_rules.h"
#include "hub/features/project_hub/intercept/intercept_list_parts.h"
#include "hub/models/panel_request.h"
#include "hub/shared/cadix/cadix_primitives.h"
#include "platform/state/async_value.h"
#include "platform/state/provider_container.h"
#include "platform/state/widget_binding.h"
#include "shared/src/crm/contact.h"
#include "shared/src/crm/contacts_provider.h"
#include "shared/src/errors/exception_text.h"
#include "shared/src/theme/theme_data.h"
#include "shared/src/widgets/box_children.h"
#include "shared/src/widgets/styled_markup.h"

namespace cadix {

ContactInspectorBody::ContactInspectorBody(tessarel::platform::ProviderContainer& container,
                                           const ContactInspector& request)
    : Gtk::Box(Gtk::ORIENTATION_VERTICAL, 12), container_(container), contactId_(request.contactId) {
  set_name("ContactInspectorBody");
  // The constructor does not call build() itself; what the body shows comes from this callback.
  tessarel::platform::bindProvider(*this, container_, tessarel::contactDetailProvider(contactId_),
                                   [this](const auto&) { build(); });
}

void ContactInspectorBody::build() {
  tessarel::discardChildren(*this);
  const auto& contact = container_.read(tessarel::contactDetailProvider(contactId_));
  // The error is tested first, so a failure is shown even if a value is there as well.
  if (contact.hasError()) {
    pack_start(*financeInspectorNotice(
                   "contact_inspector_error",
                   "Failed to load the contact: " + tessarel::describeException(contact.error()->exception).text,
                   [this] { container_.invalidate(tessarel::contactDetailProvider(contactId_)); }),
               false, false);
  } else if (!contact.value()) {
    pack_start(*financeInspectorLoading("contact_inspector_loading"), false, false);
  } else {
    // A reference into the provider's value, used only during this build. What a label needs later
    // is copied, as with the notes below.
    const tessarel::Contact& shown = *contact.value();
    auto* chips = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 6);
    chips->set_name("contact_inspector_chips");
    for (const ApMatchChip& chip : contactInspectorChips(shown)) {
      chips->pack_start(*Gtk::make_managed<CadixChip>(chip.label, chip.variant), false, false);
    }
    pack_start(*chips, false, false);
    auto* rows = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 8);
    rows->set_name("contact_inspector_rows");
    for (const FinanceInspectorRow& row : contactInspectorRows(shown)) {
      rows->pack_start(*financeDetailRow(row, true), false, false);
    }
    pack_start(*rows, false, false);
    // Missing and empty notes are both left out together with the heading, so "NOTES" does not
    // stand over nothing.
    if (shown.ownerNotes && !shown.ownerNotes->empty()) {
      pack_start(*interceptCaption("NOTES"), false, false);
      const std::string notes = *shown.ownerNotes;
      pack_start(*interceptLabel("contact_inspector_notes",
                                 [notes](const tessarel::ThemeData& theme) {
                                   return tessarel::textSpan(notes, {.color = theme.colorScheme.onSurface});
                                 }),
                 false, false);
    }
  }
  // New GTK 3 widgets start hidden, so the children made above would not appear without this.
  show_all();
}

}  // namespace cadix
