#pragma once

// The quote screens' window over the fake backend, with the hosts that more than one test file opens them in.

#include <gtkmm/box.h>

#include "app/screens/assessments/quotes/quote_requests_tab.h"
#include "app/services/providers/quote_requests_provider.h"
#include "tests/app/widgets/shared/quote_dialogs_test_window.h"

namespace tessarel::test {

class QuoteScreensTest : public QuoteDialogsTest {
 protected:
  // The quote requests tab of "asm-1" on its all-quotes segment, once the assessment's contractor quotes are read.
  void openAllQuotesTab() {
    openWindow(1280, 900);
    auto* tab = Gtk::make_managed<QuoteRequestsTab>(container_, "asm-1", nullptr);
    static_cast<Gtk::Box*>(overlay_->get_child())->pack_start(*tab, true, true);
    tab->show_all();
    settle();
    press("quote_requests_segment_all_quotes");
    allQuotesRead();
  }
  void allQuotesRead() {
    runLoopUntil([this] { return !container_.read(assessmentContractorQuotesProvider("asm-1")).isLoading(); });
    settle();
    (void)waitForPaintedFrame(*overlay_);
  }
};

}  // namespace tessarel::test
