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

// Sends a create: the trimmed name and the optional texts.
using CompanyCreate = std::function<platform::Future<std::shared_ptr<User>>(std::string name, CompanyFields fields)>;
using CompanyToast = void (*)(Gtk::Widget& context, const std::string& message);

struct CreateCompanyDialogOptions {
  CompanyCreate create;
  // The host's toasts; the application's by default.
  CompanyToast showSuccess = nullptr;
  CompanyToast showError = nullptr;
};

// The "Create Company Profile" dialog over `host`: the eight fields, "Cancel" and "Create". "Create" refuses a blank
// name ("Company name is required"), is off while its create runs, then closes with "Company profile created
// successfully" or stays open with its input and "Error creating company: …". Its work belongs to `scope`; once
// `hostShown` expired or the dialog went, a reply changes nothing. Main loop only.
void openCreateCompanyDialog(Gtk::Widget& host, platform::CancellationScope& scope, std::weak_ptr<bool> hostShown,
                             CreateCompanyDialogOptions options);

struct CompanyWriteSteps {
  // Called once the host's own step (the save, or the question before a delete) is over, while the host is shown.
  std::function<void()> settled;
  // The host's toasts; the application's by default.
  CompanyToast showSuccess = nullptr;
  CompanyToast showError = nullptr;
};

// Awaits a save of the company over `host`: "Company information updated successfully!" or "Error saving changes:
// …". Once `hostShown` expired, the reply changes nothing.
[[nodiscard]] platform::Future<void> finishCompanySave(Gtk::Widget& host, std::weak_ptr<bool> hostShown,
                                                       platform::Future<std::shared_ptr<User>> saving,
                                                       CompanyWriteSteps steps);
// Asks "Delete Company" over `host` and, on "Delete", sends `remove`: "Company deleted successfully" or "Error
// deleting company: …". Once `hostShown` expired, nothing more is sent or shown.
[[nodiscard]] platform::Future<void> deleteCompanyAfterAsking(Gtk::Widget& host, std::weak_ptr<bool> hostShown,
                                                              std::function<platform::Future<void>()> remove,
                                                              CompanyWriteSteps steps);

}  // namespace tessarel
