#pragma once

#include <gtkmm/box.h>
#include <gtkmm/comboboxtext.h>
#include <gtkmm/entry.h>
#include <gtkmm/label.h>
#include <gtkmm/textview.h>

#include <functional>
#include <vector>

#include "shared/src/models/code_compliance.h"
#include "shared/src/theme/theme_data.h"

namespace tessarel {

// One compliance entry as a small bordered card ("line_item_compliance_card"): the category badge, the status badge
// when it has a status, the code (up to three lines) and the description cut to 50 characters.
class LineItemComplianceCard : public Gtk::Box {
 public:
  LineItemComplianceCard(const CodeCompliance& entry, const ThemeData& theme);
};

// The body of the details view's "Code Compliance" section ("line_item_compliance_body"). With entries: the first
// three as cards and a link ("Details", or "+N more") that runs `onDetails`. Without: a "No data" row that runs
// `onAdd`, inert when read-only.
class LineItemComplianceBody : public Gtk::Box {
 public:
  struct Actions {
    std::function<void()> onDetails;
    std::function<void()> onAdd;
  };

  LineItemComplianceBody();
  void bind(const std::vector<CodeCompliance>& entries, bool readOnly, Actions actions, const ThemeData& theme);

 private:
  Actions actions_;
};

// The add dialog's content ("line_item_compliance_add_dialog"), 400 wide: "Code *" (required after trimming; its
// message shows only after "Add"), "Description", "Category" and "Compliance Status" (both "Not specified" at
// first), "Cancel" and "Add". A passing "Add" hands the entry to `add`, then closes.
class LineItemComplianceAddDialog : public Gtk::Box {
 public:
  LineItemComplianceAddDialog(std::function<void(CodeCompliance)> add, std::function<void()> close);

  void submit();

 private:
  std::function<void(CodeCompliance)> add_;
  std::function<void()> close_;
  Gtk::Entry* code_ = nullptr;
  Gtk::Label* codeError_ = nullptr;
  Gtk::TextView* description_ = nullptr;
  Gtk::ComboBoxText* category_ = nullptr;
  Gtk::ComboBoxText* status_ = nullptr;
};

// "Code Compliance Details": every entry as a card in a 500 × 400 scrolling list, and "Close".
void showLineItemComplianceDetailsDialog(Gtk::Widget& context, std::vector<CodeCompliance> entries);
// "Add Code Compliance" over `context`; `add` hears the entry when "Add" passes.
void showLineItemComplianceAddDialog(Gtk::Widget& context, std::function<void(CodeCompliance)> add);

}  // namespace tessarel
