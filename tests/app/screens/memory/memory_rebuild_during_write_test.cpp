// Every write of the Memory tab, driven while the tab is rebuilt the way its host rebuilds it: the write goes once, its
// outcome is shown once, and what was typed in the editor page stays.

#include <gtest/gtest.h>
#include <gtkmm.h>

#include <filesystem>
#include <memory>
#include <optional>
#include <string>

#include "app/screens/memory/memory_edit_screen.h"
#include "app/screens/memory/memory_tab.h"
#include "app/services/providers/company_provider.h"
#include "app/services/providers/memories_provider.h"
#include "shared/src/widgets/markdown_document/markdown_rich_editor_controller.h"
#include "shared/src/widgets/toast.h"
#include "tests/app/services/providers/providers_test_fixture.h"
#include "tests/shared/src/widgets/widget_test_support.h"
#include "tests/support/gtk_test_helpers.h"
#include "tests/support/rebuild_during_write.h"
#include "tools/dev_backend/memories_replies.h"
#include "tools/dev_backend/seed_store.h"

namespace tessarel::memory_rebuild_during_write_test {
namespace {

// Each parameter names one write. caseNamed turns that name into callbacks for the shared runner.
// They capture the fixture rather than a widget, so after a rebuild they act on the tab then in
// tab_, not on the one that was there when the case was made.
class MemoryRebuildDuringWriteTest : public test::ProvidersTest, public testing::WithParamInterface<std::string> {
 protected:
  void SetUp() override {
    TESSAREL_REQUIRE_DISPLAY();
    // The tab's context memory is there already: opening it creates nothing.
    store_.create("memories", Json{{"id", "mem-context"},
                                   {"scope", "user"},
                                   {"name", kContextMemoryName},
                                   {"user_uid", "user-demo"},
                                   {"content", kContextMemoryContent}});
    devbackend::serveMemories(backend_, store_, [](const test::FakeRequest&) { return true; });
    backend_.respond("GET", "/go-api/companies", 200,
                     R"({"userRoles":[{"id":"r1","role":"OWNER",)"
                     R"("entity":{"id":"c1","userType":"COMPANY","companyName":"Harbourline"}}]})");
  }
  void TearDown() override {
    // The widgets go first, then the loop runs, so that work queued by their destruction is done
    // while the base fixture's container_ and backend_ still exist.
    window_.reset();
    test::pumpEvents();
  }

  MemoryTab* tab() { return Gtk::make_managed<MemoryTab>(container_, MemoryScope::user, std::nullopt, false); }
  void open() {
    window_ = std::make_unique<Gtk::Window>();
    window_->set_default_size(1280, 800);
    overlay_ = Gtk::make_managed<Gtk::Overlay>();
    // The toast host sits on the overlay, outside the column that rebuild() refills, so toasts do
    // not depend on which tab is in place.
    installToastHost(*overlay_);
    column_ = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL);
    tab_ = tab();
    column_->pack_start(*tab_, true, true);
    overlay_->add(*column_);
    window_->add(*overlay_);
    window_->show_all();
    // A failed assertion here returns from open() alone; the runner that called it goes on.
    ASSERT_TRUE(waitFor([this] { return find("memory-card-mem-roof-materials") != nullptr; }));
    settle();
  }
  // The host builds its pages again in one turn, and the list loads again.
  void rebuild() {
    // gtkmm keeps a managed widget alive when it is removed from its container, so the old tab has
    // to be deleted by hand, or it would live on beside the new one.
    column_->remove(*tab_);
    delete tab_;
    tab_ = tab();
    column_->pack_start(*tab_, true, true);
    tab_->show_all();
    // Invalidated after the new tab is in place. The key must be the one the tab reads: the user
    // scope, with no assessment.
    container_.invalidate(memoriesProvider(MemoriesKey{.scope = MemoryScope::user}));
    settle();
  }
  // Gives the loop up to 100 ms, then moves the virtual clock by 100 ms, so both queued work and
  // virtual timers get their turn: at most 50 rounds, or 5 s of virtual time. The last check
  // covers what the last advance set off.
  bool waitFor(const std::function<bool()>& condition) {
    for (int round = 0; round < 50; ++round) {
      if (test::runLoopUntil(condition, std::chrono::milliseconds(100))) return true;
      clock_.advance(std::chrono::milliseconds(100));
    }
    return condition();
  }
  void settle() {
    for (int turn = 0; turn < 4; ++turn) {
      test::pumpEvents();
      if (window_) (void)test::waitForPaintedFrame(*window_);
    }
  }
  [[nodiscard]] Gtk::Widget* find(const std::string& name) const { return test::findWidgetByName(*window_, name); }
  // Looked up afresh at every call, as the page can close between two steps; null means that it is
  // not open.
  [[nodiscard]] MemoryEditScreen* editor() const {
    return test::findWidgetAs<MemoryEditScreen>(*window_, "memory_edit_screen");
  }
  // A user presses what is on show and offered.
  void pressIfOffered(const std::string& name) {
    // An absent, hidden or insensitive button makes this a quiet no-op, so a press repeated while
    // a write is under way does only what a user could do.
    auto* button = dynamic_cast<Gtk::Button*>(test::findMappedWidgetByName(*window_, name));
    if (button && button->is_sensitive()) button->clicked();
    settle();
  }
  // Counts every match, so an outcome shown twice gives 2. Matching by prefix leaves out the
  // error's own text, which follows it.
  [[nodiscard]] int toasts(const std::string& prefix) const {
    int shown = 0;
    for (const std::string& text : test::toastTexts(*window_)) shown += text.starts_with(prefix) ? 1 : 0;
    return shown;
  }
  // Opens the editor on the memory (none: a new one) unless it is open, then saves it.
  void saveInEditor(const std::optional<std::string>& uid, const std::string& name) {
    // With the page already open nothing is filled in again: a second call saves what stands
    // there, including anything typeOnInEditor() added.
    if (!editor()) {
      if (uid) {
        Gtk::Widget* face = test::findWidgetByName(*find("memory-card-" + *uid), "app_card");
        test::clickAt(*face, 20, 20);
      } else {
        pressIfOffered("memory_tab_add");
      }
      settle();
      MemoryEditScreen* page = editor();
      if (!page) return;
      page->nameField().set_text(name);
      // The editor takes its text asynchronously; saving before this completes could send the old
      // content.
      test::runUntilComplete(page->editorController().setMarkdown("Tiles only."));
      settle();
    }
    pressIfOffered("memory_edit_save");
  }
  void typeOnInEditor() {
    // Appends rather than replaces, so the field shows both what was there at the press and what
    // came later: "roof-materials" becomes "roof-materials, typed on".
    if (MemoryEditScreen* page = editor()) page->nameField().set_text(page->nameField().get_text() + ", typed on");
  }
  [[nodiscard]] std::string typedInEditor() const {
    MemoryEditScreen* page = editor();
    return page ? std::string(page->nameField().get_text()) : "<closed>";
  }

  test::RebuildDuringWriteCase caseNamed(const std::string& name);

  devbackend::SeedStore store_ =
      devbackend::SeedStore::load(std::filesystem::path(TESSAREL_DEV_BACKEND_SEED) / "records");
  std::unique_ptr<Gtk::Window> window_;
  // The pointers below are not owned here: the widget tree under window_ owns them, and they
  // dangle once it is reset.
  Gtk::Overlay* overlay_ = nullptr;
  Gtk::Box* column_ = nullptr;
  MemoryTab* tab_ = nullptr;
};

test::RebuildDuringWriteCase MemoryRebuildDuringWriteTest::caseNamed(const std::string& name) {
  if (name == "edit save") {
    // A refused save (not repeated, as a failed one may be): the page stays with all that was typed, during the save
    // and after.
    return {.name = name,
            .method = "PUT",
            .path = "/go-api/memories/mem-roof-materials",
            .reply = {.status = 400, .body = R"({"error":"name taken"})"},
            .open = [this] { open(); },
            .press = [this] { saveInEditor("mem-roof-materials", "roof-materials"); },
            .rebuild = [this] { rebuild(); },
            .typeOn = [this] { typeOnInEditor(); },
            .typed = [this] { return typedInEditor(); },
            .typedAfter = "roof-materials, typed on",
            .outcomesShown = [this] { return toasts("Failed to update memory: "); }};
  }
  // The reply is fixed data and stores no memory, so its id is that of the context memory SetUp
  // created: the client's read-back then finds a record.
  if (name == "add") {
    return {.name = name,
            .method = "POST",
            .path = "/go-api/memories",
            // The backend answers the new memory's id, which the client reads back.
            .reply = {.status = 201, .body = R"({"id":"mem-context"})"},
            .open = [this] { open(); },
            .press = [this] { saveInEditor(std::nullopt, "gutters"); },
            .rebuild = [this] { rebuild(); },
            .outcomesShown = [this] { return toasts("Memory added."); }};
  }
  if (name == "delete") {
    return {.name = name,
            .method = "DELETE",
            .path = "/go-api/memories/mem-client-preferences",
            .reply = {.body = R"({"ok":true})"},
            .open = [this] { open(); },
            .press =
                [this] {
                  // The first press only opens the confirmation; the second sends the request.
                  pressIfOffered("memory-card-mem-client-preferences_delete");
                  pressIfOffered("memory_delete_confirmation_confirm");
                },
            .rebuild = [this] { rebuild(); },
            .outcomesShown = [this] { return toasts("Memory deleted."); }};
  }
  ADD_FAILURE() << "no case " << name;
  return {};
}

TEST_P(MemoryRebuildDuringWriteTest, AWriteGoesOnceAndItsOutcomeShowsOnceInTheViewShownNow) {
  test::runRebuildDuringWrite(backend_, caseNamed(GetParam()));
}

// The values must match the names caseNamed compares with; another one ends in its failure branch.
INSTANTIATE_TEST_SUITE_P(EveryWrite, MemoryRebuildDuringWriteTest, testing::Values("edit save", "add", "delete"),
                         [](const testing::TestParamInfo<std::string>& info) {
                           std::string name;
                           // Test names may hold only letters, digits and underscores, so "edit
                           // save" becomes "edit_save".
                           for (const char letter : info.param) name += letter == ' ' ? '_' : letter;
                           return name;
                         });

}  // namespace
}  // namespace tessarel::memory_rebuild_during_write_test
