#pragma once

#include <functional>
#include <optional>
#include <set>
#include <string>

#include "platform/async/future.h"
#include "platform/json/json_reader.h"
#include "shared/src/crm/contact_form_rules.h"

namespace Gtk {
class Button;
class Widget;
}  // namespace Gtk

namespace tessarel {

namespace platform {
class ProviderContainer;
}

// The CRM view's dialogs and its contact form. Each only asks and returns the answer; the opener writes. All are
// shown over the nearest overlay above `context` and close on a tap outside as a cancel. Main loop only.

// "Log follow-up" ("log_followup"): a note, "Schedule next" / "No next" and the next day, 7 days on unless picked.
[[nodiscard]] platform::Future<std::optional<CrmFollowUpResult>> showLogFollowUpDialog(Gtk::Widget& context);

// "Delete contact": true only on "Delete".
[[nodiscard]] platform::Future<bool> showDeleteContactConfirm(Gtk::Widget& context, const Contact& contact);

// The contact form as a page over the window ("contact_form_page"): "New contact" / "Create", or with `existing`
// "Edit contact" / "Save". Its work is its ContactFormController's in `container` (which outlives the page): once
// the inputs pass their checks the contact is stored, and the page closes with true only then; a failed save keeps
// the page open with what was typed and the failure's text ("contact-form-failure"). None on back. `onMessage`
// hears the outcomes ("Contact added", "Contact updated") and the uploads' failures.
[[nodiscard]] platform::Future<std::optional<bool>> openContactFormPage(
    Gtk::Widget& context, platform::ProviderContainer& container, std::set<std::string> knownTags,
    std::function<void(const std::string&, bool)> onMessage, std::optional<Contact> existing = std::nullopt);

}  // namespace tessarel
