// The message list over 1,000 loaded messages in a real window, one 240 px scroll step through one laid-out and
// painted frame: the mailbox's pane (its recycled rows) beside a GtkListBox holding one row view per message. A
// frame over 16 ms would drop a frame at 60 Hz; the figure to read is the step's mean and its max.

#include <benchmark/benchmark.h>
#include <gtkmm/listbox.h>
#include <gtkmm/scrolledwindow.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "bench/support/painted_window.h"
#include "platform/state/provider_container.h"
#include "shared/src/mailbox/state/mailbox_config.h"
#include "shared/src/mailbox/state/mailbox_controller.h"
#include "shared/src/mailbox/widgets/email_list_tile.h"
#include "shared/src/mailbox/widgets/mailbox_message_list_pane.h"
#include "shared/src/theme/theme_style_provider.h"
#include "shared/src/widgets/recycling_row_list.h"

namespace {

using namespace tessarel;
using bench::gtkReady;

// Both benchmarks take their messages from inbox(), so changing this count changes the two lists
// alike and keeps their figures comparable.
constexpr int kMessages = 1000;

// Builds the same data on each call: messages 0 to 39 are unread, and indexes 0, 3, ... 999 (334
// messages) carry two labels, so rows with and without labels scroll past.
MailboxState inbox() {
  MailboxState state;
  state.localPart = "enquiries";
  for (int index = 0; index < kMessages; ++index) {
    MailboxMessage message;
    message.messageId = "msg-" + std::to_string(index);
    message.fromName = "Customer " + std::to_string(index);
    message.fromAddress = "customer" + std::to_string(index) + "@example.com";
    message.subject = "Storm damage to the roof and gutters at unit " + std::to_string(index);
    message.snippet = "After last night's storm several tiles are missing and water came through the ceiling.";
    message.status = index < 40 ? "UNREAD" : "READ";
    message.direction = "INBOUND";
    if (index % 3 == 0) message.labels = {"Urgent", "Insurer"};
    state.messages.push_back(std::move(message));
  }
  return state;
}

// Depth-first search that tests the root itself, then its children in order, and returns the first
// match or nullptr. get_children() leaves out a container's internal children, so a widget held
// that way is not found. The widget tree keeps ownership of the result.
template <class W>
W* findIn(Gtk::Widget& root) {
  if (auto* found = dynamic_cast<W*>(&root)) return found;
  if (auto* container = dynamic_cast<Gtk::Container*>(&root)) {
    for (Gtk::Widget* child : container->get_children()) {
      if (W* found = findIn<W>(*child)) return found;
    }
  }
  return nullptr;
}

// The content must be more than 240 px taller than the page; otherwise the next offset is past the
// end each time, is set back to 0, and the frames are timed without any movement.
void scrollSteps(benchmark::State& state, bench::PaintedWindow& shown, const Glib::RefPtr<Gtk::Adjustment>& adjustment,
                 const std::function<void()>& settle) {
  // Untimed frames come first because the adjustment's upper bound and page size, read in the loop
  // below, come from layout.
  for (int frame = 0; frame < 6; ++frame) shown.frame(settle);
  double slowest = 0;
  for (auto _ : state) {
    // The clock starts before set_value, which runs its value-changed handlers before it returns,
    // so their work counts towards the step as well as the frame.
    const gint64 start = g_get_monotonic_time();
    double next = adjustment->get_value() + 240;
    // The largest reachable offset is upper minus page size. With an upper of 80,000 and a page of
    // 800 that is 79,200: a next offset of 79,440 goes back to 0. Without this, set_value would
    // clamp at the bottom and later steps would move nothing.
    if (next > adjustment->get_upper() - adjustment->get_page_size()) next = 0;
    adjustment->set_value(next);
    shown.frame(settle);
    slowest = std::max(slowest, static_cast<double>(g_get_monotonic_time() - start) / 1000.0);
  }
  // Microseconds were divided by 1,000 above, so this is already in milliseconds; the Unit setting
  // at registration affects only the reported times, not this counter.
  state.counters["max_frame_ms"] = slowest;
}

void BM_PaneScrollFrame(benchmark::State& state) {
  if (!gtkReady()) return state.SkipWithError("no display");
  const MailboxConfig config;
  platform::ProviderContainer container;
  // The subscription is kept in a local so that it lasts for the whole run. Locals are destroyed
  // in reverse order, so the pane goes before the window, the subscription and the container whose
  // notifier it was given.
  const platform::ProviderSubscription kept =
      container.listen(mailboxControllerProvider(""), [](const std::uint64_t*, const std::uint64_t&) {});
  bench::PaintedWindow shown(380, 800);
  MailboxMessageListPane pane(container.notifier(mailboxControllerProvider("")), config,
                              ThemeStyleProvider::currentTheme(), {});
  // The list is handed straight to the pane, not set through the controller.
  pane.show({.state = inbox()});
  shown.window.add(pane);
  shown.window.show_all();
  // The pane's list is looked up by type in its widget tree, after the pane has been filled and
  // shown.
  RecyclingRowList* rows = findIn<RecyclingRowList>(pane);
  if (!rows) return state.SkipWithError("the pane has no recycled list");
  scrollSteps(state, shown, rows->scrollAdjustment(), [rows] { rows->layoutNow(); });
}
BENCHMARK(BM_PaneScrollFrame)->Unit(benchmark::kMillisecond);

// All 1,000 tiles are built before the timed loop, so only scrolling and painting are measured,
// not the cost of filling the list.
void BM_ListBoxScrollFrame(benchmark::State& state) {
  if (!gtkReady()) return state.SkipWithError("no display");
  bench::PaintedWindow shown(380, 800);
  Gtk::ScrolledWindow scroller;
  Gtk::ListBox list;
  const MailboxState messages = inbox();
  for (const MailboxMessage& message : messages.messages) {
    // Position -1 appends, which keeps message order. The tile is managed, so its container owns
    // it, and the list box wraps it in a row of its own.
    list.insert(*Gtk::make_managed<EmailListTile>(message, ThemeStyleProvider::currentTheme(), EmailListTileOptions{}),
                -1);
  }
  // A list box cannot scroll by itself, so the scrolled window puts a viewport around it; the
  // vertical adjustment used below moves that viewport.
  scroller.add(list);
  shown.window.add(scroller);
  shown.window.show_all();
  scrollSteps(state, shown, scroller.get_vadjustment(), {});
}
BENCHMARK(BM_ListBoxScrollFrame)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
