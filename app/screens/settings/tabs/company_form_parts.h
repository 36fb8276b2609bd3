#pragma once

#include <gtkmm/textbuffer.h>

#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "platform/async/cancellation_scope.h"
#include "platform/async/future.h"

namespace Gtk {
class Box;
class Widget;
}  // namespace Gtk

namespace tessarel {

namespace platform {
class ProviderContainer;
}  // namespace platform

class User;
struct CompanyFields;

// The parts the application's "Company" tab and the module's share.

// A multi-line box over `buffer`, `lines` high, with `hint` over it while it is empty (none when blank).
[[nodiscard]] Gtk::Widget* companyTextArea(const Glib::RefPtr<Gtk::TextBuffer>& buffer, const std::string& name,
                                           int lines, const std::string& hint, bool editable);

// The load error: its icon, "Error loading company data", `message` and "Retry".
[[nodiscard]] Gtk::Widget* makeCompanyLoadError(const std::string& message, std::function<void()> onRetry);
// The invitation without a company: "No Company Profile", its text and "Create Company Profile".
[[nodiscard]] Gtk::Widget* makeCompanyCreateCard(std::function<void()> onCreate);
// "Company Profile" with the owner's or the reader's line; anyone but the owner gets the "Read Only" badge.
[[nodiscard]] Gtk::Widget* makeCompanyProfileHeader(bool owner);
// A label over a one-line field "company_field_<key>" holding `text`; a read-only one is shaded. Each edit goes to
// `onChanged`.
[[nodiscard]] Gtk::Widget* makeCompanyField(const std::string& label, std::string_view key, const std::string& text,
                                            bool editable, std::function<void(std::string)> onChanged);
// The six one-line fields: two columns ("Company Name", "Industry", "Website" | "Legal Name", "Company Size",
// "Phone Number"), or one column in the narrow form; `makeField` builds each from its label and key.
using CompanyFieldMaker = std::function<Gtk::Widget*(const std::string& label, std::string_view key)>;
void addCompanyProfileFields(Gtk::Box& column, bool narrow, const CompanyFieldMaker& makeField);
// "Company Description" over its four-line box "company_field_description" holding `text`. Each edit goes to
// `onChanged`.
void addCompanyDescription(Gtk::Box& column, const std::string& text, bool editable,
                           std::function<void(std::string)> onChanged);

struct CompanyActionsOptions {
  bool narrow = false;
  bool saveSensitive = true;
  bool deleteSensitive = true;
  std::function<void()> onSave;
  std::function<void()> onDelete;
};

// The owner's row: "Save Changes" ("company_settings_save") and "Delete Company" ("company_settings_delete") in the
// error colour, stacked in the narrow form.
[[nodiscard]] Gtk::Widget* makeCompanyActions(CompanyActionsOptions options);

using CompanyToast = void (*)(Gtk::Widget& context, const std::string& message);

// What the create dialog asks of its tab's controller, which runs the create once and outlives the dialog. Each
// function reaches the controller through the provider container, never through a widget.
struct CreateCompanyDialogOptions {
  // Starts the create: the trimmed name and the optional texts.
  std::function<void(std::string name, CompanyFields fields)> create;
  // Binds `show` on the dialog to the controller: it runs now and after each change of it, until the dialog goes.
  std::function<void(Gtk::Widget& dialog, std::function<void()> show)> bind;
  // The create runs; it went through.
  std::function<bool()> creating;
  std::function<bool()> created;
  // The host's error toast, for a blank name; the application's by default.
  CompanyToast showError = nullptr;
};

// The "Create Company Profile" dialog over `host`: the eight fields, "Cancel" and "Create". "Create" refuses a blank
// name ("Company name is required") and is off while its create runs; the dialog closes once the create went
// through, and stays open with its input when it failed (the tab tells either outcome). Its own work belongs to
// `scope`. Main loop only.
void openCreateCompanyDialog(Gtk::Widget& host, platform::CancellationScope& scope, CreateCompanyDialogOptions options);

// Asks "Delete Company" over `host` and, on "Delete", calls `remove` (confirmThenWrite).
[[nodiscard]] platform::Future<void> deleteCompanyAfterAsking(Gtk::Widget& host, platform::ProviderContainer& container,
                                                              std::function<void(platform::ProviderContainer&)> remove);

}  // namespace tessarel
