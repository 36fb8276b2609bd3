#pragma once

#include <gtkmm/box.h>
#include <gtkmm/button.h>
#include <gtkmm/entry.h>
#include <gtkmm/label.h>
#include <gtkmm/listbox.h>
#include <gtkmm/popover.h>
#include <gtkmm/spinner.h>

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "hub/models/cadix_finance_records.h"
#include "platform/async/cancellation_scope.h"
#include "shared/src/crm/contact.h"
#include "shared/src/crm/contact_enumerations.h"
#include "shared/src/models/cost_type.h"

namespace tessarel::platform {
class ProviderContainer;
}

namespace cadix {

class FinanceContactCreateController;

// The pieces the finance form sheets share: the scaffold, the contact picker and the line editor. Each keeps its
// widgets while it lives, so typing never loses focus to a rebuild; only the parts a change touches are redrawn.
// Main loop only.

// Title, the fields in a scrolling column, the running total ("finance_form_total"), the footnote
// ("finance_form_footnote") and Save ("finance_form_save"), which shows a spinner while busy.
class FinanceFormScaffold : public Gtk::Box {
 public:
  FinanceFormScaffold(std::string name, std::string title, std::function<void()> onSubmit);

  [[nodiscard]] Gtk::Box& fields() { return fields_; }
  void setTotal(std::optional<std::string> total);
  void setFootnote(std::optional<std::string> footnote);
  // Save runs only when enabled and not busy.
  void setSaveEnabled(bool enabled);
  void setBusy(bool busy);
  [[nodiscard]] bool busy() const { return busy_; }

 private:
  void refreshSave();

  std::function<void()> onSubmit_;
  Gtk::Box fields_{Gtk::ORIENTATION_VERTICAL, 14};
  Gtk::Box totalRow_{Gtk::ORIENTATION_HORIZONTAL, 8};
  Gtk::Label total_;
  Gtk::Label footnote_;
  Gtk::Button save_;
  Gtk::Box saveContent_{Gtk::ORIENTATION_HORIZONTAL, 8};
  Gtk::Label saveLabel_{"Save"};
  Gtk::Spinner saveSpinner_;
  bool enabled_ = true;
  bool busy_ = false;
};

// A one-line field with its label above and its check's message below ("<name>_error"); a money field has its
// currency's symbol before the entry ("<name>_prefix").
class FinanceTextField : public Gtk::Box {
 public:
  FinanceTextField(std::string name, std::string label, std::string hint, std::string text = {},
                   std::optional<std::string> currency = std::nullopt);

  [[nodiscard]] Gtk::Entry& entry() { return entry_; }
  [[nodiscard]] std::string text() const { return entry_.get_text(); }
  // Shows `error` under the field, or clears it; true when there is none.
  bool showCheck(const std::optional<std::string>& error);

 private:
  Gtk::Entry entry_;
  Gtk::Label error_;
};

struct FinanceContactPickerOptions {
  std::string name;
  std::string label;
  // "supplier" or "client".
  std::string noun;
  std::string hint;
  bool allowFreeText = false;
  bool isRequired = false;
  tessarel::ContactCategory category = tessarel::ContactCategory::supplier;
  std::string text;
  // Told of every pick and of every loss of a pick.
  std::function<void(const std::optional<tessarel::Contact>&)> onChanged;
};

// The company's contacts as suggestions under a text field ("<name>_field"): a popover list at most 240 high
// ("<name>_options", rows "<name>_option_<i>") that arrows move through and Enter picks, with a last row that
// quick-creates a typed name. Typing after a pick drops it. Its status line ("<name>_status") tells of a running
// create, contacts that failed to load (with "Retry", "<name>_retry") or none at all. The create is the picker's
// controller's (by its name), which a picker made again binds too.
class FinanceContactPicker : public Gtk::Box {
 public:
  FinanceContactPicker(tessarel::platform::ProviderContainer& container, FinanceContactPickerOptions options);
  ~FinanceContactPicker() override;

  [[nodiscard]] std::string text() const { return entry_.get_text(); }
  [[nodiscard]] const std::optional<tessarel::Contact>& selected() const { return selected_; }
  // Empties the field and drops a pick.
  void clear();
  // The picker's check, shown under it; true when it passes.
  bool validate();

 private:
  void textChanged();
  void showOptions();
  void choose(int index);
  void select(tessarel::Contact contact);
  void quickCreate(std::string name);
  // The quick create's state: the field off and the spinner while it runs, then the contact it made or its failure.
  void showCreate();
  void refreshStatus();
  bool keyPressed(GdkEventKey* event);

  tessarel::platform::ProviderContainer& container_;
  FinanceContactPickerOptions options_;
  std::optional<tessarel::Contact> selected_;
  FinanceContactCreateController* creator_ = nullptr;
  bool settingText_ = false;
  std::vector<tessarel::Contact> shownContacts_;
  std::vector<std::string> shownCreates_;
  Gtk::Entry entry_;
  Gtk::Spinner spinner_;
  Gtk::Label error_;
  Gtk::Box status_{Gtk::ORIENTATION_HORIZONTAL, 8};
  Gtk::Popover popover_;
  Gtk::ListBox list_;
  tessarel::platform::CancellationScope lifetime_;
};

enum class FinanceLineMode { quantity, amount };

// One cost line being entered: plain values, kept by the line editor.
struct FinanceLineDraft {
  tessarel::CostType costType = tessarel::CostType::materials;
  std::optional<std::string> lineItemId;
  std::string description;
  std::string quantity = "1";
  std::string unitPrice;
  std::string amount;
};

// The project's budget lines as the gate between a form and its lines: a spinner while they load, "Could not load
// budget lines: …" with "Retry" ("finance_lines_retry"), the text for a project without any, else one card per
// line ("finance_line_<i>") under "Lines" and "Add line" ("finance_line_add"). Every change of a value calls
// `onChanged`.
class FinanceLineEditor : public Gtk::Box {
 public:
  FinanceLineEditor(tessarel::platform::ProviderContainer& container, std::string projectId, std::string currency,
                    FinanceLineMode mode, std::function<void()> onChanged);
  ~FinanceLineEditor() override;

  [[nodiscard]] const std::vector<FinanceLineDraft>& lines() const { return lines_; }
  // The budget lines have loaded and there is at least one (the last list while one reloads or failed counts).
  [[nodiscard]] bool hasOptions() const { return !options_.empty(); }
  // "Required" under each line without a budget line and the money check under each amount or unit price
  // (financeLineMoneyError); true when every line passes.
  bool validate();

 private:
  void scheduleRebuild();
  void rebuild();
  Gtk::Widget* row(std::size_t index);

  tessarel::platform::ProviderContainer& container_;
  std::string projectId_;
  std::string currency_;
  FinanceLineMode mode_;
  std::function<void()> onChanged_;
  std::vector<FinanceLineDraft> lines_{FinanceLineDraft{}};
  std::vector<CadixFinanceLineItemOption> options_;
  std::vector<Gtk::Label*> lineErrors_;
  std::vector<Gtk::Label*> moneyErrors_;
  tessarel::platform::CancellationScope lifetime_;
  bool pending_ = false;
};

// Shows `text` in the form's plain message bar, when the form is still on screen.
void showFinanceFormError(Gtk::Widget& context, const std::string& text);

}  // namespace cadix
