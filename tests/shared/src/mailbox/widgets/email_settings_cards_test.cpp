/*
 * Drives the mailbox settings cards in a real GTK window against canned backend answers and checks
 * what each card draws for a given reply. A test first registers answers for the paths it needs,
 * then hands a card to the fixture, which packs it into the window and pumps events. Loading is
 * asynchronous, so tests poll with runLoopUntil for a widget name that appears only once the data
 * is drawn, and check the rest after that. Widgets are found by name, so those names are part of
 * what is tested.
 */
#include "shared/src/mailbox/widgets/email_settings_cards.h"

#include <gtest/gtest.h>
#include <gtkmm.h>

#include <memory>
#include <optional>
#include <string>

#include "shared/src/config/config.h"
#include "shared/src/mailbox/providers/email_aliases_notifier.h"
#include "shared/src/mailbox/providers/sending_identities_notifier.h"
#include "tests/shared/src/mailbox/providers/mailbox_backend_fixture.h"
#include "tests/shared/src/widgets/widget_test_support.h"
#include "tests/support/run_loop.h"

namespace tessarel {
namespace {

using test::runLoopUntil;

class EmailSettingsCardsTest : public test::MailboxBackendTest, protected test::GtkFirst {
 protected:
  // The window holds an overlay and the overlay holds the slot box, so a card sits under an
  // overlay as its ancestor. A fixed default size keeps the layout from depending on the card's
  // content.
  void SetUp() override {
    TESSAREL_REQUIRE_DISPLAY();
    overlay_.add(slot_);
    window_.add(overlay_);
    window_.set_default_size(1000, 800);
  }
  // view_ is empty here when a looping test has already taken its card down, hence the check. The
  // final pump lets queued events run while the window still exists.
  void TearDown() override {
    if (view_) slot_.remove(*view_);
    view_.reset();
    test::pumpEvents();
  }

  // The fixture keeps ownership: the card is not handed to GTK as a managed widget, so view_ must
  // stay set for as long as the card is on screen.
  void showView(std::unique_ptr<Gtk::Widget> view) {
    view_ = std::move(view);
    slot_.pack_start(*view_);
    window_.show_all();
    test::pumpEvents();
  }

  // Returns null both when no widget has the name and when the one found is not a T, so callers
  // that dereference the result rely on the name and the type being right. The search starts at
  // the window, which also covers dialogs drawn inside it.
  template <class T = Gtk::Widget>
  T* find(const std::string& name) {
    return dynamic_cast<T*>(test::findWidgetByName(window_, name));
  }

  // Members are destroyed in reverse order, so the card goes before the box, overlay and window
  // that contain it.
  Gtk::Window window_;
  Gtk::Overlay overlay_;
  Gtk::Box slot_{Gtk::ORIENTATION_VERTICAL};
  std::unique_ptr<Gtk::Widget> view_;
};

// Runs the same data twice, changing only canManage, so any difference in the controls comes from
// that flag. The rows themselves must show in both passes.
TEST_F(EmailSettingsCardsTest, BlockedSendersOfOneAddressOfferTheirControlsOnlyToAManager) {
  for (const bool canManage : {true, false}) {
    // The container lives across both passes, so the notifier is refreshed after the answer is
    // replaced; otherwise the second pass could show what the first one loaded.
    answer("GET", "/go-api/email-aliases",
           std::string(R"({"aliases": [
      {"localPart": "enquiries", "address": "enquiries@mail.example.com", "status": "active", "target": "assessment",
       "blockedSenders": ["@spam.example", "a@b.example"]},
      {"localPart": "old", "status": "revoked", "target": "general", "blockedSenders": ["x@y.example"]}],
      "domain": "mail.example.com", "scope": "company", "canManage": )") +
               (canManage ? "true" : "false") + "}");
    (void)container_.notifier(emailAliasesProvider).refresh();
    showView(std::make_unique<BlockedSendersTab>(container_, EmailAliasesConfig{}));
    // Once this row is drawn the list has loaded, so the null checks below mean "left out" and not
    // "not there yet".
    ASSERT_TRUE(runLoopUntil([this] { return find("blocked_sender_row_enquiries/a@b.example") != nullptr; }));
    EXPECT_EQ(find("blocked_senders_address_enquiries"), nullptr) << "one address: no heading";
    EXPECT_EQ(find("blocked_sender_row_old/x@y.example"), nullptr) << "a revoked address has no list";
    // Comparing presence with canManage covers both directions: the controls must exist for a
    // manager and be absent for anyone else.
    EXPECT_EQ(find("blocked_sender_input") != nullptr, canManage);
    EXPECT_EQ(find("blocked_sender_unblock_a@b.example") != nullptr, canManage);
    EXPECT_EQ(find("blocked_sender_tick_a@b.example") != nullptr, canManage);
    if (canManage) {
      find<Gtk::CheckButton>("blocked_sender_tick_a@b.example")->set_active(true);
      // The bulk button exists only after something is ticked, so the test has to wait for it
      // between the two ticks.
      ASSERT_TRUE(runLoopUntil([this] { return find("blocked_senders_unblock_selected") != nullptr; }));
      find<Gtk::CheckButton>("blocked_sender_tick_@spam.example")->set_active(true);
      // The button is looked up again on each poll and may be null, so the test still holds if the
      // card rebuilds it when the count changes from 1 to 2.
      ASSERT_TRUE(runLoopUntil([this] {
        auto* button = find<Gtk::Button>("blocked_senders_unblock_selected");
        return button != nullptr && button->get_label() == "Unblock selected (2)";
      }));
      // Both blocked senders are ticked now, so the toggle offers to clear the selection.
      EXPECT_EQ(find<Gtk::Button>("blocked_senders_toggle_all")->get_label(), "Select none");
    }
    // Taken down before the next pass, so that a lookup by name cannot hit the previous card.
    slot_.remove(*view_);
    view_.reset();
  }
}

// The reply is not empty, yet its single address is revoked, so the card must count active
// addresses and not just entries.
TEST_F(EmailSettingsCardsTest, OnlyRevokedAddressesAskForAClaimFirst) {
  answer("GET", "/go-api/email-aliases",
         R"({"aliases": [{"localPart": "old", "status": "revoked", "target": "general"}], "scope": "company"})");
  showView(std::make_unique<BlockedSendersTab>(container_, EmailAliasesConfig{}));
  ASSERT_TRUE(runLoopUntil([this] { return find("blocked_senders_no_address") != nullptr; }));
  EXPECT_EQ(find<Gtk::Label>("blocked_senders_no_address")->get_text(),
            "Claim a forwarding address first — blocking applies to the mail sent to it.");
}

// Covers the default chip moving from the alias to an identity when a refresh brings one marked
// isDefault. A missing isDefault counts as not default.
TEST_F(EmailSettingsCardsTest, TheAliasIsTheDefaultWhileNoIdentityIsAndEachIdentityShowsItsStatus) {
  answer("GET", "/go-api/email-aliases", R"({"aliases": [], "domain": "mail.example.com", "scope": "company"})");
  answer("GET", "/go-api/email/sending-identities", R"({"sendingIdentities": [
    {"id": "s1", "kind": "SMTP", "fromAddress": "a@x.example", "status": "PENDING"},
    {"id": "s2", "kind": "OAUTH_GOOGLE", "fromAddress": "b@x.example", "status": "ERROR", "lastError": "Token expired"}
  ]})");
  showView(std::make_unique<SendingIdentitiesCard>(container_, EmailAliasesConfig{}, nullptr));
  // s2 is the last identity in the reply, so waiting for its row means the list is drawn.
  ASSERT_TRUE(runLoopUntil([this] { return find("identity_row_s2") != nullptr; }));
  EXPECT_NE(find("alias_default_chip"), nullptr) << "no identity is the default";
  EXPECT_NE(find("identity_last_error_s2"), nullptr);
  EXPECT_TRUE(find<Gtk::Button>("add_smtp_mailbox")->get_sensitive());

  // The new reply drops s2 and makes s1 the default; the open card has to follow without being
  // built again.
  answer("GET", "/go-api/email/sending-identities", R"({"sendingIdentities": [
    {"id": "s1", "kind": "SMTP", "fromAddress": "a@x.example", "status": "ACTIVE", "isDefault": true}]})");
  (void)container_.notifier(sendingIdentitiesProvider).refresh();
  ASSERT_TRUE(runLoopUntil([this] { return find("identity_default_chip_s1") != nullptr; }));
  EXPECT_EQ(find("alias_default_chip"), nullptr);
  EXPECT_EQ(find("identity_row_s2"), nullptr);
}

TEST_F(EmailSettingsCardsTest, TheBrowserSignInsAreComingSoonInProductionOnly) {
  answer("GET", "/go-api/email-aliases", R"({"aliases": [], "domain": "mail.example.com", "scope": "company"})");
  answer("GET", "/go-api/email/sending-identities", R"({"sendingIdentities": []})");
  // Development first: the last pass removes the stored choice again, which leaves production.
  for (const std::optional<ConfigEnvironment> environment :
       {std::optional<ConfigEnvironment>(ConfigEnvironment::dev), std::optional<ConfigEnvironment>()}) {
    // The override is completed before the card is built, so the card is created under the
    // environment being tested. An empty optional clears the stored choice.
    test::runUntilComplete(Config::setBackendOverride(environment));
    const bool production = !environment;
    ASSERT_EQ(Config::isProduction(), production);
    showView(std::make_unique<SendingIdentitiesCard>(container_, EmailAliasesConfig{}, nullptr));
    for (const char* key : {"connect_google", "connect_microsoft"}) {
      auto* button = find<Gtk::Button>(key);
      ASSERT_NE(button, nullptr) << key;
      // Outside production the buttons are enabled and have an empty tooltip; in production they
      // stay visible but disabled, with the tooltip giving the reason.
      EXPECT_EQ(button->get_sensitive(), !production) << key;
      EXPECT_EQ(button->get_tooltip_text(), production ? "Coming soon" : "") << key;
    }
    EXPECT_EQ(find<Gtk::Button>("connect_google")->get_label(), "Connect Google");
    EXPECT_EQ(find<Gtk::Button>("connect_microsoft")->get_label(), "Connect Microsoft");
    slot_.remove(*view_);
    view_.reset();
  }
}

// Follows one address through opening, the rename dialog, the PATCH request and the redrawn row.
TEST_F(EmailSettingsCardsTest, AnAddressOpensItsMailboxAndTakesANewNameFromTheDialog) {
  answer("GET", "/go-api/email-aliases", R"({"aliases": [
    {"localPart": "sales", "address": "sales@mail.example.com", "status": "active", "target": "assessment"}],
    "domain": "mail.example.com", "scope": "company"})");
  answer("PATCH", "/go-api/email-aliases/sales",
         R"({"localPart": "new", "address": "new@mail.example.com", "status": "active", "target": "assessment"})");
  std::vector<std::string> opened;
  std::vector<std::string> toasts;
  EmailAliasesConfig config{
      .onToast = [&](MailboxToastLevel, const std::string& message) { toasts.push_back(message); },
      .onOpenMailbox = [&](const std::string& localPart) { opened.push_back(localPart); }};
  showView(std::make_unique<EmailAliasesCard>(container_, config, true));
  ASSERT_TRUE(runLoopUntil([this] { return find("email_alias_open_sales") != nullptr; }));
  find<Gtk::Button>("email_alias_open_sales")->clicked();
  EXPECT_EQ(opened, std::vector<std::string>{"sales"});

  find<Gtk::Button>("email_alias_edit_sales")->clicked();
  ASSERT_TRUE(runLoopUntil([this] { return find("change_address_input") != nullptr; }));
  // This pointer is used again after each edit, so the dialog must switch the same button on and
  // off and not replace it.
  auto* save = find<Gtk::Button>("change_address_save");
  EXPECT_FALSE(save->get_sensitive()) << "the unchanged name";
  find<Gtk::Entry>("change_address_input")->set_text(" ");
  EXPECT_FALSE(save->get_sensitive()) << "a blank name";
  // Typing lowers the case at once but keeps the spaces: " New " becomes " new " in the entry, and
  // only the request body below is trimmed to "new".
  find<Gtk::Entry>("change_address_input")->set_text(" New ");
  EXPECT_EQ(find<Gtk::Entry>("change_address_input")->get_text(), " new ");
  ASSERT_TRUE(save->get_sensitive());
  save->clicked();
  ASSERT_TRUE(runLoopUntil([&] { return !toasts.empty(); }));
  EXPECT_EQ(backend_.requests().back().body, R"({"localPart":"new"})");
  EXPECT_EQ(toasts, std::vector<std::string>{"Address updated"});
  // The canned GET still lists only sales, so a row called new has to come from the PATCH reply.
  ASSERT_TRUE(runLoopUntil([this] { return find("email_alias_row_new") != nullptr; }));
}

}  // namespace
}  // namespace tessarel
