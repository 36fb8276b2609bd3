#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/async/future.h"
#include "shared/src/models/code_compliance.h"

namespace Gtk {
class Widget;
}

namespace tessarel {

class DamageItem;
class LineItem;

struct CodeComplianceDialogInputs {
  std::vector<std::shared_ptr<DamageItem>> damageItems;
  std::vector<std::shared_ptr<LineItem>> lineItems;
};

// The compliances of one code and status, in the order met: the key is the code, "|" and "compliant",
// "non_compliant" or "required" (also for none).
struct ComplianceGroup {
  std::string key;
  std::vector<CodeCompliance> compliances;

  // The part of the key before its first "|".
  [[nodiscard]] std::string title() const;
  // The status of the first compliance; none reads as required.
  [[nodiscard]] ComplianceStatus status() const;
  // The non-empty descriptions, each once, in the order met.
  [[nodiscard]] std::vector<std::string> descriptions() const;
};

// The three tabs' groups, in the order first met: general ones of the damage items then of the line items, the
// specific ones of the damage items, the specific ones of the line items.
struct ComplianceTabs {
  std::vector<ComplianceGroup> general;
  std::vector<ComplianceGroup> damageItems;
  std::vector<ComplianceGroup> scopeItems;
};
[[nodiscard]] ComplianceTabs groupCompliances(const CodeComplianceDialogInputs& inputs);
// By code, comparing bytes, then non-compliant, required, compliant.
[[nodiscard]] std::vector<ComplianceGroup> sortedComplianceGroups(std::vector<ComplianceGroup> groups);

// The dialog ("code_compliance_dialog"), full screen under a width of 768 with its top bar, else 80 % of the window
// at most 900 by 700: "Code Compliance Details" ("code_compliance_title") and its close button
// ("code_compliance_close"), the tabs "General (n)", "Damage Items (n)" and "Scope Items (n)" ("code_compliance_tab_
// <0..2>", n counting groups) over their pages: the empty text ("code_compliance_empty_<tab>") or the sorted cards
// ("code_compliance_card_<tab>_<i>": "_title", "_status", "_count" for more than one instance, "_description_<j>").
// Follows the screen's theme while shown.
[[nodiscard]] std::unique_ptr<Gtk::Widget> buildCodeComplianceDialog(CodeComplianceDialogInputs inputs, int width,
                                                                     int height, bool fullScreen,
                                                                     std::function<void()> close);

// The dialog as an overlay over `context`, sized by its window; completes when it closes. Fails as showOverlayDialog
// without an overlay. Main loop only.
[[nodiscard]] platform::Future<void> showCodeComplianceDialog(Gtk::Widget& context, CodeComplianceDialogInputs inputs);

}  // namespace tessarel
