#pragma once

#include <string>

namespace Gtk {
class Widget;
}

namespace tessarel::platform {
class ProviderContainer;
}

namespace cadix {

struct Proposal;

// The three read-only blocks of the proposal review sheet that explain a proposal before the call, and the sheet's
// loading row. Each follows the screen's theme. Managed; main loop only.

// An 18 px spinner and `text`, named `name`.
[[nodiscard]] Gtk::Widget* makeProposalLoadingRow(const std::string& name, const std::string& text);
// "The call": the sentence, the proposed value (money in the project's symbol, else the display value in quotes)
// in the model's blue, and the subject caption.
[[nodiscard]] Gtk::Widget* makeProposalCall(const Proposal& proposal, const std::string& currencySymbol);
// "Why the model thinks so": the reasoning, the source trail and the confidence, each with its stand-in.
[[nodiscard]] Gtk::Widget* makeProposalReasoning(const Proposal& proposal);
// "What changes if you do this": the proposal's cascade preview, bound to its provider for as long as it lives. A
// failure is shown here only and blocks nothing.
[[nodiscard]] Gtk::Widget* makeProposalCascade(tessarel::platform::ProviderContainer& container,
                                               const std::string& proposalId);

}  // namespace cadix
