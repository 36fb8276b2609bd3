// The Memory tab in a real window over the development backend's memories on the fake backend, in virtual time:
// what each scope lists and who may change it, the search, the editor page, deleting and the hover preview.

#include "app/screens/memory/memory_tab.h"

#include <gtest/gtest.h>
#include <gtkmm.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/screens/memory/memory_edit_screen.h"
#include "app/screens/memory/memory_tab_rules.h"
#include "app/services/providers/company_provider.h"
#include "app/services/providers/memories_provider.h"
#include "platform/state/widget_binding.h"
#include "shared/src/theme/theme_style_provider.h"
#include "shared/src/widgets/markdown_document/markdown_rich_editor_controller.h"
#include "shared/src/widgets/memory/markdown_hover_preview.h"
#include "shared/src/widgets/memory/memory_card.h"
#include "shared/src/widgets/toast.h"
#include "tests/app/services/providers/providers_test_fixture.h"
#include "tests/shared/src/widgets/widget_test_support.h"
#include "tests/support/gtk_test_helpers.h"
#include "tools/dev_backend/memories_replies.h"
#include "tools/dev_backend/seed_store.h"

namespace tessarel {
namespace {

// Without a trailing slash, this used as a prefix also matches the path of a single memory; the
// item path below matches single memories only.
constexpr const char* kMemoryTabList = "/go-api/memories";
constexpr const char* kMemoryTabItem = "/go-api/memories/";

// An empty role gives an account with no roles. Any other text is pasted into the JSON unescaped,
// so it must be a plain word such as OWNER.
std::string memoryTabCompanies(const std::string& role) {
  if (role.empty()) return R"({"userRoles":[]})";
  return R"({"userRoles":[{"id":"r1","role":")" + role +
         R"(","entity":{"id":"c1","userType":"COMPANY","companyName":"Harbourline"}}]})";
}

// A crossing of the pointer into or out of `widget`, as the X server reports it.
void sendCrossing(Gtk::Widget& widget, GdkEventType type) {
  // The event is handed straight to the widget, so the result does not depend on where the real
  // pointer is.
  GdkEvent* event = gdk_event_new(type);
  GdkWindow* window = widget.get_window() ? widget.get_window()->gobj() : nullptr;
  // gdk_event_free drops a reference to the event's window, so the event needs one of its own;
  // without it the widget's window would lose a reference it still counts on.
  event->crossing.window = window ? GDK_WINDOW(g_object_ref(window)) : nullptr;
  // Together with the normal mode below, this marks a true move between unrelated windows, not a
  // step into a child window or the effect of a grab.
  event->crossing.detail = GDK_NOTIFY_NONLINEAR;
  event->crossing.mode = GDK_CROSSING_NORMAL;
  event->crossing.time = GDK_CURRENT_TIME;
  gdk_event_set_device(event, gdk_seat_get_pointer(gdk_display_get_default_seat(gdk_display_get_default())));
  gtk_widget_event(widget.gobj(), event);
  gdk_event_free(event);
  test::pumpEvents();
}

// Each test gets its own seeded store, served by the fake backend, and a virtual clock. A test
// mostly calls show(), waits for the cards it expects, then acts through named widgets and reads
// back labels, toasts and sent requests. Replies that must apply from the first fetch are
// registered before show().
class MemoryTabTest : public test::ProvidersTest {
 protected:
  void SetUp() override {
    TESSAREL_REQUIRE_DISPLAY();
    // Sets the usual replies for all memory requests; a test that needs another answer registers
    // its own handler for that route afterwards.
    devbackend::serveMemories(backend_, store_, [](const test::FakeRequest&) { return true; });
  }
  void TearDown() override {
    // Destroys the widgets and then runs the loop, so that their queued work ends while the
    // fixture's other members still exist. Calling it twice does no harm, as resetting an empty
    // pointer does nothing.
    window_.reset();
    test::pumpEvents();
  }

  MemoryTab& show(MemoryScope scope, std::optional<std::string> assessmentId, const std::string& role = "OWNER",
                  int width = 1280, bool followScope = false, int height = 800) {
    // Registered before the tab exists, so that the first request for the role already finds this
    // reply.
    backend_.respond("GET", "/go-api/companies", 200, memoryTabCompanies(role));
    window_ = std::make_unique<Gtk::Window>();
    window_->set_default_size(width, height);
    overlay_ = Gtk::make_managed<Gtk::Overlay>();
    installToastHost(*overlay_);
    tab_ = Gtk::make_managed<MemoryTab>(container_, scope, std::move(assessmentId), followScope);
    overlay_->add(*tab_);
    window_->add(*overlay_);
    window_->show_all();
    // Waits for the role, because rights decide which buttons exist. The list is not waited for:
    // tests do that themselves. It is an EXPECT because an ASSERT cannot be used in a function
    // that returns a value. An account without a role would fail here.
    EXPECT_TRUE(waitFor([this] { return container_.read(companyRoleProvider).value() != nullptr; }));
    settle();
    return *tab_;
  }
  // Until the condition holds, letting the loop and then virtual time pass.
  bool waitFor(const std::function<bool()>& condition) {
    // At most 50 rounds of 100 ms, so up to 5 s of virtual time may pass in here. A test of an
    // exact delay must therefore move clock_ itself. The check after the loop covers what the last
    // advance set off.
    for (int round = 0; round < 50; ++round) {
      if (test::runLoopUntil(condition, std::chrono::milliseconds(100))) return true;
      clock_.advance(std::chrono::milliseconds(100));
    }
    return condition();
  }
  // The face of a card, once it is laid out: the pointer meets only a drawn card (before, the card takes no
  // crossing and shows no preview).
  Gtk::Widget* laidOutFace(const std::string& card) {
    Gtk::Widget* face = nullptr;
    // The card is looked up again in each round, since a refresh can replace it while we wait. GTK
    // gives a widget a width of 1 before its first layout, hence the test for more than 1. Callers
    // still check the result, which can be null after a failure.
    EXPECT_TRUE(waitFor([&] {
      Gtk::Widget* found = find(card);
      face = found ? test::findWidgetByName(*found, "app_card") : nullptr;
      return face && face->get_mapped() && face->get_allocated_width() > 1;
    })) << card;
    return face;
  }
  // Several passes, as the work done for one frame can queue more for the next. The virtual clock
  // stands still here, so no virtual delay can run out.
  void settle() {
    for (int turn = 0; turn < 4; ++turn) {
      test::pumpEvents();
      if (window_) (void)test::waitForPaintedFrame(*window_);
    }
  }
  [[nodiscard]] Gtk::Widget* find(const std::string& name) const {
    return window_ ? test::findWidgetByName(*window_, name) : nullptr;
  }
  [[nodiscard]] std::string text(const std::string& name) const {
    auto* label = window_ ? test::findWidgetAs<Gtk::Label>(*window_, name) : nullptr;
    return label ? std::string(label->get_text()) : "<none>";
  }
  [[nodiscard]] bool hasCard(const std::string& uid) const { return find("memory-card-" + uid) != nullptr; }
  // One label of each card shown ("_name", "_content"), in grid order.
  [[nodiscard]] std::vector<std::string> cardTexts(const std::string& part) const {
    std::vector<std::string> texts;
    auto* grid = window_ ? test::findWidgetAs<Gtk::Grid>(*window_, "memory_tab_grid") : nullptr;
    if (!grid) return texts;
    std::vector<Gtk::Widget*> children = grid->get_children();
    // A grid lists its children newest first.
    for (auto child = children.rbegin(); child != children.rend(); ++child) {
      // A card's labels carry the card's own name plus a suffix, such as
      // "memory-card-mem-roof-materials_name". A card without the label yields "?", so the size of
      // the result is still the number of cards.
      auto* label = test::findWidgetAs<Gtk::Label>(**child, (*child)->get_name() + part);
      texts.push_back(label ? std::string(label->get_text()) : "?");
    }
    return texts;
  }
  [[nodiscard]] std::vector<std::string> cardNames() const { return cardTexts("_name"); }
  void press(const std::string& name) {
    auto* button = test::findWidgetAs<Gtk::Button>(*window_, name);
    ASSERT_NE(button, nullptr) << name;
    // Emits the signal directly, without asking whether the button is sensitive; a test that cares
    // must check that itself. A failed assertion above leaves only this helper, not the test that
    // called it.
    button->clicked();
    settle();
  }
  void tapCard(const std::string& uid) {
    Gtk::Widget* card = find("memory-card-" + uid);
    ASSERT_NE(card, nullptr) << uid;
    Gtk::Widget* face = test::findWidgetByName(*card, "app_card");
    ASSERT_NE(face, nullptr);
    // Sends a click to the face instead of calling the tab, so the card's own event handling is
    // tested too.
    test::clickAt(*face, 20, 20);
    settle();
  }
  MemoryEditScreen* editor() const {
    return window_ ? test::findWidgetAs<MemoryEditScreen>(*window_, "memory_edit_screen") : nullptr;
  }
  void type(MemoryEditScreen& page, const std::string& name, const std::string& markdown) {
    page.nameField().set_text(name);
    // Setting the text is asynchronous; a save pressed before it completes could read the old
    // content.
    test::runUntilComplete(page.editorController().setMarkdown(markdown));
    settle();
  }
  void search(const std::string& typed) {
    auto* field = test::findWidgetAs<Gtk::Entry>(*window_, "memory_tab_search");
    ASSERT_NE(field, nullptr);
    field->set_text(typed);
    // The search waits 300 ms after the last key, so this step is just enough for it to apply.
    clock_.advance(std::chrono::milliseconds(300));
    settle();
  }
  [[nodiscard]] bool toasted(const std::string& wanted) const {
    if (!window_) return false;
    for (const std::string& shown : test::toastTexts(*window_)) {
      // The whole text must match; an outcome that ends in an error's own wording needs a prefix
      // instead.
      if (shown == wanted) return true;
    }
    return false;
  }
  [[nodiscard]] std::size_t sent(const std::string& method, const std::string& prefix) const {
    std::size_t count = 0;
    for (const auto& request : backend_.requests()) {
      // Matches by prefix: counting GET on the list path would also count a read of a single
      // memory.
      count += request.method == method && request.path.starts_with(prefix) ? 1 : 0;
    }
    return count;
  }

  devbackend::SeedStore store_ =
      devbackend::SeedStore::load(std::filesystem::path(TESSAREL_DEV_BACKEND_SEED) / "records");
  std::unique_ptr<Gtk::Window> window_;
  // The window's widget tree owns both widgets, so these pointers are valid only while window_
  // holds it.
  Gtk::Overlay* overlay_ = nullptr;
  MemoryTab* tab_ = nullptr;
};

TEST_F(MemoryTabTest, AnAssessmentsTabListsItsMemoriesAfterTheContextMemoryForEveryUser) {
  show(MemoryScope::assessment, "asm-1001", "USER");
  // Two seeded memories and the context memory, which the tab creates itself when it is not there
  // yet.
  ASSERT_TRUE(waitFor([this] { return cardNames().size() == 3; }));
  EXPECT_EQ(text("memory_tab_title"), "Assessment Memory");
  EXPECT_EQ(cardNames(), (std::vector<std::string>{"Tessarel", "Site access", "Insurer requirements"}));
  EXPECT_NE(find("memory_tab_add"), nullptr) << "any member adds an assessment's memories";
  EXPECT_EQ(find("memory_tab_read_only"), nullptr);
  EXPECT_NE(find("memory-card-mem-asm-1001-access_delete"), nullptr);
  EXPECT_EQ(text("memory-card-mem-asm-1001-access_content"),
            "Side gate code 4471. The owner's dog is kept inside on inspection days.");
  EXPECT_TRUE(text("memory-card-mem-asm-1001-access_updated").starts_with("Updated "))
      << text("memory-card-mem-asm-1001-access_updated");
  // The margins take 32 of the 1280 pixels.
  EXPECT_EQ(tab_->view().columns(), 3) << "1248 after the margins";
  EXPECT_TRUE(test::saveScreenshot(*window_, "memory_tab_grid_1280"));

  press("memory_tab_add");
  MemoryEditScreen* page = editor();
  ASSERT_NE(page, nullptr);
  EXPECT_EQ(text("memory_edit_title"), "Add memory");
  EXPECT_EQ(find("memory_edit_scope"), nullptr) << "no scope choice in an assessment";
  EXPECT_EQ(page->nameField().get_placeholder_text(), "e.g. roof-materials, client-preferences");
}

TEST_F(MemoryTabTest, AtAWidthOf699TheGridHasOneColumnAndTheHeaderStillOneRow) {
  show(MemoryScope::user, std::nullopt, "OWNER", 699);
  ASSERT_TRUE(waitFor([this] { return cardNames().size() == 3; }));
  EXPECT_EQ(text("memory_tab_title"), "My Memory");
  EXPECT_EQ(cardNames(), (std::vector<std::string>{"Tessarel", "Roof materials", "Client preferences"}));
  EXPECT_EQ(tab_->view().columns(), 1);
  EXPECT_TRUE(test::saveScreenshot(*window_, "memory_tab_grid_699"));

  // Waits for the layout, as a crossing sent to an undrawn card would show no preview and the
  // check below would fail for the wrong reason.
  Gtk::Widget* face = laidOutFace("memory-card-mem-roof-materials");
  ASSERT_NE(face, nullptr);
  sendCrossing(*face, GDK_ENTER_NOTIFY);
  settle();
  ASSERT_NE(find("memory_hover_preview"), nullptr);
  // In a narrow window the preview must shrink to fit: at most 683 pixels here.
  EXPECT_LE(find("memory_hover_preview")->get_allocated_width(), 699 - 16);
  EXPECT_TRUE(test::saveScreenshot(*window_, "memory_tab_hover_preview_699"));
  sendCrossing(*face, GDK_LEAVE_NOTIFY);

  press("memory-card-mem-roof-materials_delete");
  ASSERT_TRUE(waitFor([this] { return find("memory_delete_confirmation_card") != nullptr; }));
  EXPECT_TRUE(test::saveScreenshot(*window_, "memory_delete_confirmation_699"));
  press("memory_delete_confirmation_cancel");
  ASSERT_TRUE(waitFor([this] { return find("memory_delete_confirmation_card") == nullptr; }));

  // No card of this scope has the word in its name or content, so the grid gives way to the
  // message, while the header with its add button stays usable.
  search("gutter");
  EXPECT_EQ(text("memory_tab_no_matches_text"), "No matches for \"gutter\"");
  EXPECT_TRUE(test::saveScreenshot(*window_, "memory_tab_search_no_hits_699"));

  press("memory_tab_add");
  ASSERT_NE(editor(), nullptr);
  EXPECT_NE(find("memory_edit_scope"), nullptr) << "an owner adding outside an assessment";
  type(*editor(), "gutters", "Check the **gutters** first.");
  EXPECT_TRUE(test::saveScreenshot(*window_, "memory_editor_add_699"));
}

TEST_F(MemoryTabTest, TheColumnsFollowTheBodysWidthAfterItsMargins) {
  const struct {
    int bodyWidth;
    // With 32 pixels of margins, 731 leaves 699 and one column, while 732 leaves 700 and two. 1432
    // leaves 1400, where the fourth column starts, and 1900 shows that it stays at four.
    int columns;
  } cases[] = {{731, 1}, {732, 2}, {1432, 4}, {1900, 4}, {480, 1}};
  for (const auto& row : cases) {
    show(MemoryScope::user, std::nullopt, "OWNER", row.bodyWidth);
    // The column count is part of the wait because it follows the size the window really gets. The
    // store lives on from width to width, and the count stays at 3: the context memory is not
    // created a second time.
    ASSERT_TRUE(waitFor([this, &row] { return cardNames().size() == 3 && tab_->view().columns() == row.columns; }))
        << row.bodyWidth << " gave " << tab_->view().columns();
    // Takes the window down between widths, so that each one starts with a new tab and no leftover
    // events from the last.
    TearDown();
  }
}

TEST_F(MemoryTabTest, AHeaderNarrowerThan520PutsTheActionUnderTheTitle) {
  show(MemoryScope::user, std::nullopt, "OWNER", 500);
  ASSERT_TRUE(waitFor([this] { return find("memory_tab_add") != nullptr; }));
  settle();
  Gtk::Widget* title = find("memory_tab_title");
  Gtk::Widget* add = find("memory_tab_add");
  int x = 0;
  int y = 0;
  // Gives the button's top left corner in the title's coordinates. A y of at least the title's
  // height plus 8 puts it on a row below, with a gap; side by side it would be near 0.
  ASSERT_TRUE(add->translate_coordinates(*title, 0, 0, x, y));
  EXPECT_GE(y, title->get_allocated_height() + 8) << "under the title";
  EXPECT_TRUE(test::saveScreenshot(*window_, "memory_tab_header_500"));
}

TEST_F(MemoryTabTest, ACompanyMemberSeesTheCompanysMemoriesReadOnlyWithoutTheAgentsOwn) {
  show(MemoryScope::company, std::nullopt, "USER", 1280, true);
  ASSERT_TRUE(waitFor([this] { return cardNames().size() == 3; }));
  EXPECT_EQ(text("memory_tab_title"), "Company Memory");
  EXPECT_EQ(text("memory_tab_read_only_text"), "Read only");
  EXPECT_EQ(find("memory_tab_add"), nullptr);
  // The seed holds a third company memory, left out by its name; so three cards are the context
  // memory and two others.
  EXPECT_EQ(cardNames(), (std::vector<std::string>{"Tessarel", "Quoting standards", "Supplier accounts"}))
      << "rate-calibration stays hidden";
  EXPECT_FALSE(hasCard("mem-company-rate-calibration"));
  EXPECT_EQ(find("memory-card-mem-company-quoting_delete"), nullptr);
  EXPECT_TRUE(test::saveScreenshot(*window_, "memory_tab_company_member_1280"));

  // Reading is still allowed: the card opens the same page, but with a way back in place of close
  // and save.
  tapCard("mem-company-quoting");
  MemoryEditScreen* page = editor();
  ASSERT_NE(page, nullptr);
  EXPECT_EQ(text("memory_edit_title"), "View memory");
  EXPECT_NE(find("memory_edit_back"), nullptr);
  EXPECT_EQ(find("memory_edit_close"), nullptr);
  EXPECT_EQ(find("memory_edit_save"), nullptr);
  EXPECT_FALSE(page->nameField().get_editable());
  EXPECT_EQ(page->nameField().get_text(), "quoting-standards");
  EXPECT_TRUE(test::saveScreenshot(*window_, "memory_view_company_member_1280"));
  press("memory_edit_back");
  EXPECT_TRUE(waitFor([this] { return editor() == nullptr; }));
  // Leaving the page must not write anything.
  EXPECT_EQ(sent("PUT", kMemoryTabItem), 0U);

  // The theme changes under the open tab.
  const ThemeData dark = ThemeStyleProvider::applyToScreen({.brightness = Brightness::dark}).theme;
  settle();
  auto* title = test::findWidgetAs<Gtk::Label>(*window_, "memory_tab_title");
  ASSERT_NE(title, nullptr);
  // get_label() returns the markup, which carries the colour; get_text() would strip it.
  EXPECT_NE(title->get_label().find(dark.colorScheme.onSurface.withOpacity(1).css()), std::string::npos)
      << title->get_label();
  EXPECT_TRUE(test::saveScreenshot(*window_, "memory_tab_company_member_dark_1280"));
  ThemeStyleProvider::applyToScreen({.brightness = Brightness::light});
}

TEST_F(MemoryTabTest, AListOfOnlyTheAgentsOwnMemoriesReadsNoMemoriesYet) {
  // Takes away the two visible seeded memories. The seeded rate-calibration remains, and with the
  // two names created next the store holds all three hidden names.
  for (const char* id : {"mem-company-quoting", "mem-company-suppliers"}) store_.remove("memories", id);
  for (const char* name : {"memory-fingerprints", "CALIBRATION_REPORT"}) {
    store_.create("memories", Json{{"id", std::string("mem-") + name},
                                   {"scope", "company"},
                                   {"name", name},
                                   {"content", "x"},
                                   {"createdAt", "2026-01-01T00:00:00Z"},
                                   {"updatedAt", "2026-01-01T00:00:00Z"}});
  }
  // The backend refuses the context memory, so the list holds the agent's own memory alone.
  backend_.on("POST", kMemoryTabList,
              [](const test::FakeRequest&) { return test::FakeResponse{.status = 400, .body = R"({"error":"no"})"}; });
  show(MemoryScope::company, std::nullopt, "USER");
  ASSERT_TRUE(waitFor([this] { return find("memory_tab_empty") != nullptr; }));
  EXPECT_EQ(text("memory_tab_empty_title"), "No memories yet");
  EXPECT_EQ(text("memory_tab_empty_text"), "Add notes, preferences, or context that should be remembered.");
}

TEST_F(MemoryTabTest, TheSearchAppliesAPauseAfterTheLastKeyInAnyCase) {
  show(MemoryScope::user, std::nullopt);
  ASSERT_TRUE(waitFor([this] { return cardNames().size() == 3; }));
  auto* field = test::findWidgetAs<Gtk::Entry>(*window_, "memory_tab_search");
  ASSERT_NE(field, nullptr);
  EXPECT_EQ(field->get_placeholder_text(), "Search memories...");
  // Timeline: the first key comes at 0 ms and the second at 200, so the search is due at 500. At
  // 499 the first key's 300 ms are long over, and still nothing may have been applied.
  field->set_text("Roo");
  clock_.advance(std::chrono::milliseconds(200));
  field->set_text("Roof ");
  clock_.advance(std::chrono::milliseconds(299));
  // Only settle() will do here: waitFor() could move the clock and use up the last millisecond.
  settle();
  EXPECT_EQ(tab_->view().searchQuery(), "") << "every key restarts the pause";
  EXPECT_EQ(cardNames().size(), 3U);
  clock_.advance(std::chrono::milliseconds(1));
  settle();
  // The query is kept trimmed and in lower case: "Roof " becomes "roof".
  EXPECT_EQ(tab_->view().searchQuery(), "roof");
  EXPECT_EQ(cardNames(), (std::vector<std::string>{"Roof materials"}));
  EXPECT_EQ(field->get_icon_tooltip_text(Gtk::ENTRY_ICON_SECONDARY), "Clear search");

  search("PLAIN-LANGUAGE");
  EXPECT_EQ(cardNames(), (std::vector<std::string>{"Client preferences"})) << "found by its content";

  // The clear button applies at once.
  g_signal_emit_by_name(field->gobj(), "icon-release", GTK_ENTRY_ICON_SECONDARY, nullptr);
  settle();
  EXPECT_EQ(tab_->view().searchQuery(), "");
  EXPECT_EQ(field->get_text(), "");
  EXPECT_EQ(cardNames().size(), 3U);
}

TEST_F(MemoryTabTest, ASearchWithoutHitsSaysSo) {
  show(MemoryScope::assessment, "asm-1001");
  ASSERT_TRUE(waitFor([this] { return cardNames().size() == 3; }));
  // The word would match a card in the user scope, but this tab searches the assessment's memories
  // alone.
  search("Roof");
  EXPECT_EQ(text("memory_tab_no_matches_text"), "No matches for \"roof\"");
  EXPECT_TRUE(test::saveScreenshot(*window_, "memory_tab_search_no_hits_1280"));
  container_.invalidate(memoriesProvider(MemoriesKey{.assessmentId = "asm-1001", .scope = MemoryScope::assessment}));
  // The second GET proves that the list was really fetched again; without that condition the
  // message still on show would satisfy the wait at once.
  ASSERT_TRUE(waitFor([this] { return sent("GET", kMemoryTabList) >= 2 && find("memory_tab_no_matches") != nullptr; }));
  EXPECT_EQ(tab_->view().searchQuery(), "roof") << "the search outlives a refresh";
}

TEST_F(MemoryTabTest, AFailedListOffersRetryWhichFetchesAgain) {
  // Replaces the fixture's reply for the list before the tab makes its first request.
  backend_.respond("GET", kMemoryTabList, 500, R"({"error":"down"})");
  show(MemoryScope::user, std::nullopt);
  ASSERT_TRUE(waitFor([this] { return find("memory_tab_error") != nullptr; }));
  EXPECT_EQ(text("memory_tab_error_title"), "Failed to load memories");
  EXPECT_NE(text("memory_tab_error_text"), "<none>");
  // Compared with the count so far rather than with 1, so the check is only about requests made in
  // the 30 virtual seconds that follow.
  const std::size_t fetched = sent("GET", kMemoryTabList);
  clock_.advance(std::chrono::seconds(30));
  settle();
  EXPECT_EQ(sent("GET", kMemoryTabList), fetched) << "no retry by itself";
  // Registers the normal replies again, so that the retry has something to find.
  devbackend::serveMemories(backend_, store_, [](const test::FakeRequest&) { return true; });
  press("memory_tab_retry");
  ASSERT_TRUE(waitFor([this] { return cardNames().size() == 3; }));
}

TEST_F(MemoryTabTest, AnOwnerAddingAMemoryChoosesItsScopeAndTheTabFollowsIt) {
  // The last argument lets the tab move to the scope a memory was added to, which is checked after
  // the save.
  show(MemoryScope::company, std::nullopt, "OWNER", 1280, true);
  ASSERT_TRUE(waitFor([this] { return cardNames().size() == 3; }));
  EXPECT_NE(find("memory-card-mem-company-quoting_delete"), nullptr) << "an owner changes company memories";
  press("memory_tab_add");
  MemoryEditScreen* page = editor();
  ASSERT_NE(page, nullptr);
  EXPECT_NE(find("memory_edit_scope"), nullptr);
  EXPECT_EQ(page->scope(), MemoryScope::company);
  EXPECT_NE(find("memory_edit_close"), nullptr);

  // Opening the tab may already have posted the context memory, so the blank save is judged
  // against this count and not against zero.
  const std::size_t posts = sent("POST", kMemoryTabList);
  press("memory_edit_save");
  EXPECT_NE(editor(), nullptr) << "a blank name keeps the page open";
  EXPECT_EQ(sent("POST", kMemoryTabList), posts);

  // The spaces around the name are there to be trimmed: the request below carries "gutters".
  type(*page, "  gutters  ", "Check the **gutters** first.");
  press("memory_edit_scope_user");
  EXPECT_EQ(page->scope(), MemoryScope::user);
  EXPECT_TRUE(test::saveScreenshot(*window_, "memory_editor_add_1280"));
  press("memory_edit_save");
  ASSERT_TRUE(waitFor([this] { return toasted("Memory added."); }));
  EXPECT_EQ(editor(), nullptr);
  EXPECT_EQ(tab_->activeScope(), MemoryScope::user);
  // The title and the count are awaited together, because the tab first changes its scope and then
  // has to load that scope's list: the context memory, two seeded ones and the new one.
  ASSERT_TRUE(waitFor([this] { return text("memory_tab_title") == "My Memory" && cardNames().size() == 4; }));
  EXPECT_EQ(cardNames().back(), "Gutters") << "a name as a person reads it";
  EXPECT_EQ(cardTexts("_content").back(), "Check the gutters first.") << "the content as plain text, without its marks";
  // The context memory is posted to the same path, so the request is picked out by the name in its
  // body.
  const auto posted = std::find_if(backend_.requests().begin(), backend_.requests().end(), [](const auto& request) {
    return request.method == "POST" && request.path == kMemoryTabList &&
           request.body.find("gutters") != std::string::npos;
  });
  ASSERT_NE(posted, backend_.requests().end());
  // The content is sent as Markdown, marks included; only the card shows it as plain text.
  EXPECT_EQ(Json::parse(posted->body),
            (Json{{"scope", "user"}, {"name", "gutters"}, {"content", "Check the **gutters** first."}}));
  EXPECT_FALSE(tab_->creating());
}

TEST_F(MemoryTabTest, ABlankContentFailsTheSaveWithTheClientsError) {
  show(MemoryScope::user, std::nullopt);
  ASSERT_TRUE(waitFor([this] { return cardNames().size() == 3; }));
  press("memory_tab_add");
  ASSERT_NE(editor(), nullptr);
  // Three spaces pass as typed text but count as empty: the error quotes the value as "", so it
  // was trimmed before it was reported.
  type(*editor(), "empty", "   ");
  press("memory_edit_save");
  // The argument error as the application describes errors everywhere.
  ASSERT_TRUE(waitFor(
      [this] { return toasted(R"(Failed to add memory: Invalid argument (content): content is required: "")"); }));
  EXPECT_EQ(sent("POST", kMemoryTabList), 1U) << "the context memory's alone: nothing was sent for the blank one";
  // A failure must also end the creating state, or the tab could not add again.
  EXPECT_FALSE(tab_->creating());
  EXPECT_NE(editor(), nullptr) << "the page stays with what was typed";
  EXPECT_NE(find("memory_tab_add"), nullptr);
  auto* add = test::findWidgetAs<Gtk::Button>(*window_, "memory_tab_add");
  EXPECT_TRUE(add->get_sensitive());
}

TEST_F(MemoryTabTest, EditingAMemorySavesItAndSaysSo) {
  show(MemoryScope::user, std::nullopt);
  ASSERT_TRUE(waitFor([this] { return cardNames().size() == 3; }));
  tapCard("mem-roof-materials");
  MemoryEditScreen* page = editor();
  ASSERT_NE(page, nullptr);
  EXPECT_EQ(text("memory_edit_title"), "Edit memory");
  EXPECT_EQ(find("memory_edit_scope"), nullptr) << "an existing memory keeps its scope";
  // The page shows the stored name, while the card shows the readable form "Roof materials".
  EXPECT_EQ(page->nameField().get_text(), "roof-materials");
  type(*page, "roof-materials", "Tiles only.");
  press("memory_edit_save");
  ASSERT_TRUE(waitFor([this] { return toasted("Memory updated."); }));
  EXPECT_EQ(sent("PUT", std::string(kMemoryTabItem) + "mem-roof-materials"), 1U);
  // The card changes only once the list has been loaded again, hence the wait after the toast.
  ASSERT_TRUE(waitFor([this] { return text("memory-card-mem-roof-materials_content") == "Tiles only."; }));
  // The memory's id must leave the busy set when the save ends; while it is in there, the memory
  // counts as being written.
  EXPECT_TRUE(tab_->busyIds().empty());
}

TEST_F(MemoryTabTest, DeletingAsksFirstAndShowsASpinnerUntilTheBackendAnswers) {
  show(MemoryScope::user, std::nullopt);
  ASSERT_TRUE(waitFor([this] { return cardNames().size() == 3; }));
  // First round: cancel, which must send nothing. The second round below confirms.
  press("memory-card-mem-client-preferences_delete");
  ASSERT_TRUE(waitFor([this] { return find("memory_delete_confirmation_card") != nullptr; }));
  EXPECT_EQ(text("memory_delete_confirmation_title"), "Delete memory");
  EXPECT_EQ(text("memory_delete_confirmation_message"), "Delete \"client-preferences\"? This action cannot be undone.");
  EXPECT_TRUE(test::saveScreenshot(*window_, "memory_delete_confirmation_1280"));
  press("memory_delete_confirmation_cancel");
  EXPECT_TRUE(waitFor([this] { return find("memory_delete_confirmation_card") == nullptr; }));
  EXPECT_EQ(sent("DELETE", kMemoryTabItem), 0U);

  // Keeps the backend's answer back until release(), so the state between request and reply can be
  // looked at.
  test::FakeHold hold;
  backend_.onPrefix("DELETE", kMemoryTabItem, [this, &hold](const test::FakeRequest& request) {
    // Cuts the prefix off the path, leaving "mem-client-preferences". The record goes when the
    // request arrives, so the list loaded after the answer no longer has it.
    store_.remove("memories", request.path.substr(std::string(kMemoryTabItem).size()));
    return test::FakeResponse{.body = R"({"ok":true})", .hold = hold};
  });
  press("memory-card-mem-client-preferences_delete");
  ASSERT_TRUE(waitFor([this] { return find("memory_delete_confirmation_confirm") != nullptr; }));
  press("memory_delete_confirmation_confirm");
  // One held reply means that the request has reached the backend and its answer is still
  // outstanding.
  ASSERT_TRUE(waitFor([&hold] { return hold.held() == 1; }));
  settle();
  // While the memory is busy the spinner stands in for the delete button, so the second attempt
  // below has to call the tab directly.
  EXPECT_NE(find("memory-card-mem-client-preferences_spinner"), nullptr);
  EXPECT_EQ(find("memory-card-mem-client-preferences_delete"), nullptr);
  (void)tab_->deleteMemory(Memory{.uid = "mem-client-preferences"});
  hold.release();
  ASSERT_TRUE(waitFor([this] { return toasted("Memory deleted."); }));
  // Both attempts fall before the release, so a second request would have been counted by now.
  EXPECT_EQ(sent("DELETE", kMemoryTabItem), 1U) << "a busy memory is not deleted twice";
  ASSERT_TRUE(waitFor([this] { return !hasCard("mem-client-preferences") && cardNames().size() == 2; }));
}

TEST_F(MemoryTabTest, AFailedDeleteSaysSoAndKeepsTheCard) {
  show(MemoryScope::user, std::nullopt);
  ASSERT_TRUE(waitFor([this] { return cardNames().size() == 3; }));
  backend_.onPrefix("DELETE", kMemoryTabItem, [](const test::FakeRequest&) {
    // The status is 200, but ok is the string "true" and not the boolean, so the client does not
    // take it as a confirmation.
    return test::FakeResponse{.status = 200, .body = R"({"ok":"true"})"};
  });
  // Called directly, which skips the confirmation and gives a future to wait on; the subject here
  // is only what follows a failed delete.
  platform::Future<void> deleting = tab_->deleteMemory(Memory{.uid = "mem-roof-materials", .name = "roof-materials"});
  test::runUntilComplete(std::move(deleting));
  settle();
  EXPECT_TRUE(toasted("Failed to delete memory: deleteMemory response missing success confirmation"));
  EXPECT_TRUE(hasCard("mem-roof-materials"));
  EXPECT_NE(find("memory-card-mem-roof-materials_delete"), nullptr) << "no longer busy";
}

// Builds its window by hand, because show() waits for the role, and the role is held back here.
TEST_F(MemoryTabTest, ARoleThatArrivesLateSwitchesAFollowingTabToTheCompany) {
  test::FakeHold hold;
  backend_.on("GET", "/go-api/companies", [&hold](const test::FakeRequest&) {
    return test::FakeResponse{.body = memoryTabCompanies("USER"), .hold = hold};
  });
  window_ = std::make_unique<Gtk::Window>();
  window_->set_default_size(1280, 800);
  overlay_ = Gtk::make_managed<Gtk::Overlay>();
  installToastHost(*overlay_);
  // The calibration page's part: its scope follows the company role.
  tab_ = Gtk::make_managed<MemoryTab>(container_, MemoryScope::user, std::nullopt, true);
  // Bound after tab_ is set, since the callback uses it. While the role is loading the rule gives
  // the user scope, so the tab starts where it already is; the company scope comes with the role.
  platform::bindProvider(*overlay_, container_, companyRoleProvider,
                         [this](const platform::AsyncValue<std::shared_ptr<UserRole>>& role) {
                           tab_->setInitialScope(memoryScopeForCompanyRole(role));
                         });
  overlay_->add(*tab_);
  window_->add(*overlay_);
  window_->show_all();
  // The tab does not wait for the role: the user's own memories are listed while it is still
  // outstanding.
  ASSERT_TRUE(waitFor([this] { return cardNames().size() == 3; }));
  EXPECT_EQ(text("memory_tab_title"), "My Memory");
  hold.release();
  ASSERT_TRUE(waitFor([this] { return text("memory_tab_title") == "Company Memory"; }));
  // The rights follow along: this member could change their own memories a moment ago, but not the
  // company's.
  EXPECT_EQ(text("memory_tab_read_only_text"), "Read only");
  ASSERT_TRUE(waitFor([this] { return hasCard("mem-company-quoting"); }));
}

TEST_F(MemoryTabTest, AHoverPreviewShowsOncePerCardAndGoesOnLeaveOrWithTheCard) {
  show(MemoryScope::user, std::nullopt, "OWNER", 1280, false, 1000);
  ASSERT_TRUE(waitFor([this] { return cardNames().size() == 3; }));
  Gtk::Widget* face = laidOutFace("memory-card-mem-roof-materials");
  ASSERT_NE(face, nullptr);
  Gtk::Widget* card = find("memory-card-mem-roof-materials");
  sendCrossing(*face, GDK_ENTER_NOTIFY);
  // A second enter without a leave between them must not add another preview.
  sendCrossing(*face, GDK_ENTER_NOTIFY);
  settle();
  std::size_t previews = 0;
  // Counted among the overlay's children because the preview is placed there, over the whole tab,
  // and not inside its card. A search by name would find the first one and miss a duplicate.
  for (Gtk::Widget* child : overlay_->get_children()) previews += child->get_name() == "memory_hover_preview" ? 1 : 0;
  EXPECT_EQ(previews, 1U) << "one per card";
  Gtk::Widget* preview = find("memory_hover_preview");
  ASSERT_NE(preview, nullptr);
  int x = 0;
  int y = 0;
  // Gives the preview's corner in the card's coordinates, so a y of at least the card's height
  // means that it starts below the card.
  ASSERT_TRUE(preview->translate_coordinates(*card, 0, 0, x, y));
  EXPECT_GE(y, card->get_allocated_height()) << "below the card";
  EXPECT_GE(preview->get_allocated_width(), 280);
  EXPECT_LE(preview->get_allocated_width(), 500);
  EXPECT_TRUE(test::saveScreenshot(*window_, "memory_tab_hover_preview_1280"));
  sendCrossing(*face, GDK_LEAVE_NOTIFY);
  EXPECT_EQ(find("memory_hover_preview"), nullptr);

  sendCrossing(*face, GDK_ENTER_NOTIFY);
  ASSERT_NE(find("memory_hover_preview"), nullptr);
  // A refresh builds the cards anew: the old card takes its preview with it.
  container_.invalidate(memoriesProvider(MemoriesKey{.scope = MemoryScope::user}));
  // Waiting for the second GET ties the preview's end to the refresh; no leave event is sent this
  // time.
  ASSERT_TRUE(waitFor([this] { return sent("GET", kMemoryTabList) >= 2 && find("memory_hover_preview") == nullptr; }));
}

TEST_F(MemoryTabTest, ASaveThatEndsAfterTheTabWentStillClosesItsPageAndIsStoredOnce) {
  show(MemoryScope::user, std::nullopt);
  ASSERT_TRUE(waitFor([this] { return cardNames().size() == 3; }));
  test::FakeHold hold;
  // The answer is held, so the save is still under way when the tab is taken out of the window.
  backend_.onPrefix("PUT", kMemoryTabItem, [&hold](const test::FakeRequest&) {
    return test::FakeResponse{.body = R"({"ok":true})", .hold = hold};
  });
  tapCard("mem-roof-materials");
  ASSERT_NE(editor(), nullptr);
  // Nothing was typed, and the save is sent all the same.
  press("memory_edit_save");
  ASSERT_TRUE(waitFor([&hold] { return hold.held() == 1; }));
  EXPECT_NE(editor(), nullptr) << "the page stays while its answer is stored";
  // The cast is needed because Gtk::Bin has a remove() without arguments that hides the
  // container's version. Only the tab goes; the overlay, and with it the editor page, stays in the
  // window.
  static_cast<Gtk::Container&>(*overlay_).remove(*tab_);
  settle();
  hold.release();
  // The page closes on its own save's end, without the tab's help.
  ASSERT_TRUE(waitFor([this] { return editor() == nullptr; }));
  settle();
  // With no tab bound when the answer came, its outcome went with the tab's controller.
  EXPECT_FALSE(toasted("Memory updated."));
  EXPECT_EQ(sent("PUT", std::string(kMemoryTabItem) + "mem-roof-materials"), 1U);
}

TEST_F(MemoryTabTest, AFailedSaveKeepsThePageWithWhatWasTyped) {
  show(MemoryScope::user, std::nullopt);
  ASSERT_TRUE(waitFor([this] { return cardNames().size() == 3; }));
  // Set after the list has loaded, so only the save meets the error.
  backend_.onPrefix("PUT", kMemoryTabItem, [](const test::FakeRequest&) {
    return test::FakeResponse{.status = 500, .body = R"({"error":"down"})"};
  });
  tapCard("mem-roof-materials");
  ASSERT_NE(editor(), nullptr);
  type(*editor(), "roof-materials", "Slate only.");
  press("memory_edit_save");
  ASSERT_TRUE(waitFor([this] {
    // Compared by prefix, since the error's description follows it.
    for (const std::string& shown : test::toastTexts(*window_)) {
      if (shown.starts_with("Failed to update memory: ")) return true;
    }
    return false;
  }));
  ASSERT_NE(editor(), nullptr) << "a failed save keeps the page open";
  // The typed text must still be in the editor, not the stored content of the memory.
  EXPECT_EQ(editor()->editorController().markdown(), "Slate only.");
  // The button has to come back after the failure so that the user can try again from the same
  // page.
  EXPECT_TRUE(test::findWidgetAs<Gtk::Button>(*window_, "memory_edit_save")->get_sensitive());
}

}  // namespace
}  // namespace tessarel
