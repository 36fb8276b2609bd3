// The CRM view without a window: which contacts a filter lists, the funnel figures and inspector texts, and the
// controllers' writes run one at a time with their outcomes.

#include "shared/src/crm/crm_controller.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "platform/async/owned_work.h"
#include "platform/state/provider_container.h"
#include "shared/src/crm/contact_form_controller.h"
#include "tests/shared/src/crm/persisted_contacts.h"
#include "tests/shared/src/models/record_rest_test_support.h"
#include "tests/support/run_loop.h"

namespace tessarel {
namespace {

using platform::AsyncValue;

// Sets only the uid and the name, so every other field keeps its default. The filter table counts
// on that: c2 sets no stage and must still pass a filter for ContactStage::lead.
Contact contact(const std::string& uid, const std::string& name) {
  Contact made;
  made.uid = uid;
  made.displayName = name;
  return made;
}

// The three contacts overlap on purpose. "Harbour" is in the company of c1 and c2 but in the name
// of c3, and the tag "Plumbing" of c1 differs from "plumbing" of c2 only in case. Keep the order:
// other tests take front() as c1 and [1] as c2.
std::vector<Contact> sampleContacts() {
  Contact harbour = contact("c1", "Dana Reyes");
  harbour.companyName = "Harbour Ltd";
  harbour.title = "Plumber";
  harbour.tags = {"Plumbing"};
  harbour.stage = ContactStage::customer;
  Contact bayside = contact("c2", "Bayside Building Supplies");
  bayside.email = "orders@bayside.example";
  bayside.companyName = "Harbour Plumbing";
  bayside.tags = {"plumbing", "general"};
  bayside.status = ContactStatus::connected;
  Contact roofing = contact("c3", "Harbour Roofing Co");
  return {harbour, bayside, roofing};
}

// Copies the ids out of the pointed-to contacts. Callers may pass a filter result over a temporary
// list, as the copies are made before that full expression ends and no pointer is kept.
std::vector<std::string> uids(const std::vector<const Contact*>& contacts) {
  std::vector<std::string> ids;
  for (const Contact* each : contacts) ids.push_back(each->uid);
  return ids;
}

struct FilterCase {
  const char* label;
  CrmFilters filters;
  std::vector<std::string> listed;
};

TEST(CrmViewRulesTest, FiltersListContactsThatPassEveryFilterInTheirOrder) {
  // "ltd plumber" is in no single field: it matches c1 only across "Harbour Ltd" and "Plumber"
  // joined by one space. In "all at once", the query passes all three, the lead stage leaves c2
  // and c3, and the tag "general" leaves c2.
  const std::vector<FilterCase> cases{
      {"no filter lists all", {}, {"c1", "c2", "c3"}},
      {"query over joined company and title", {.query = "ltd plumber"}, {"c1"}},
      {"query trimmed and in any case", {.query = "  HARBOUR "}, {"c1", "c2", "c3"}},
      {"query over the e-mail", {.query = "orders@"}, {"c2"}},
      {"tag is exact", {.tags = {"plumbing"}}, {"c2"}},
      {"either tag", {.tags = {"Plumbing", "general"}}, {"c1", "c2"}},
      {"stage", {.stage = ContactStage::customer}, {"c1"}},
      {"status", {.status = ContactStatus::connected}, {"c2"}},
      {"all at once", {.query = "harbour", .stage = ContactStage::lead, .tags = {"general"}}, {"c2"}},
      {"nothing passes", {.query = "zzz"}, {}},
  };
  for (const auto& each : cases) {
    EXPECT_EQ(uids(crmFilteredContacts(sampleContacts(), each.filters)), each.listed) << each.label;
  }
}

TEST(CrmViewRulesTest, TheFilterBarOffersStandardTagsThenTheOwnersAndTheContactsOnce) {
  CrmData data{.contacts = sampleContacts(), .ownerTags = {"roofing", "  ", "Solar"}};
  std::vector<std::string> expected = crmStandardTags();
  // Of the owner's tags only "Solar" is added: the blank one and "roofing" add nothing. Of the
  // contacts' tags "Plumbing" is added once, so "plumbing", which differs only in case, is not
  // offered again, and "general" adds nothing either.
  expected.insert(expected.end(), {"Solar", "Plumbing"});
  EXPECT_EQ(crmFilterBarTags(&data), expected);
  EXPECT_EQ(crmFilterBarTags(nullptr), crmStandardTags());
  // Unlike the filter bar, the known tags keep both spellings of "plumbing" and do not bring in
  // the standard tags; only the blank one is dropped. The set sorts by character code, so capitals
  // come first.
  EXPECT_EQ(crmKnownTags(&data), (std::set<std::string>{"Plumbing", "Solar", "general", "plumbing", "roofing"}));
  EXPECT_TRUE(crmKnownTags(nullptr).empty());
  EXPECT_TRUE(crmAnyContactTagged(data.contacts));
  EXPECT_FALSE(crmAnyContactTagged({contact("x", "X")}));
}

TEST(CrmViewRulesTest, TheInspectorGoesBesideTheListFrom980) {
  // The limit belongs to the wide layout: 980 is wide, 979 is not.
  EXPECT_TRUE(crmIsWideLayout(980));
  EXPECT_FALSE(crmIsWideLayout(979));
  EXPECT_EQ(kCrmInspectorWidth, 380);
}

TEST(CrmViewRulesTest, FunnelFiguresAddBothQualifiedStagesAndShowOverdueOnlyAboveZero) {
  // The stages left out of byStage must read as 0, as Leads and Opportunities do. The total is
  // taken from its own field and not summed: the stages given add up to 9, yet Total shows 12.
  // Qualified is 3 + 4 = 7.
  ContactFunnelSummary summary{
      .total = 12,
      .byStage = {
          {ContactStage::marketingQualified, 3}, {ContactStage::salesQualified, 4}, {ContactStage::customer, 2}}};
  std::vector<CrmKpiFigure> figures = crmKpiFigures(summary);
  // An ASSERT, not an EXPECT, as the loop below indexes figures by the length of the expected list
  // and would read past the end of a shorter one.
  ASSERT_EQ(figures.size(), 5U);
  const std::vector<std::pair<std::string, std::int64_t>> expected{
      {"Total", 12}, {"Leads", 0}, {"Qualified", 7}, {"Opportunities", 0}, {"Customers", 2}};
  for (std::size_t i = 0; i < expected.size(); ++i) {
    EXPECT_EQ(figures[i].label, expected[i].first);
    EXPECT_EQ(figures[i].value, expected[i].second) << expected[i].first;
  }
  // A single overdue follow-up is enough for a sixth figure, which goes last, so the places of the
  // first five do not shift.
  summary.overdueFollowUps = 1;
  figures = crmKpiFigures(summary);
  ASSERT_EQ(figures.size(), 6U);
  EXPECT_EQ(figures.back().label, "Overdue");
  EXPECT_EQ(figures.back().tone, CrmKpiTone::overdue);
}

TEST(CrmViewRulesTest, InspectorRowsReadAsTheirSummaries) {
  Contact full = contact("c1", "Harbour Roofing Co");
  full.email = "office@harbour.example";
  full.title = "  ";
  full.taxNumber = " 12 345 ";
  full.supplierPreferenceRank = 2;
  // A scope holding only blank entries counts as no scope, so the row says "for all categories"
  // and not "for" followed by stray commas.
  full.supplierPreferenceScope = {" ", ""};
  full.license = ContactLicense{.endDate = DateTime::local(2025, 3, 7), .certifications = {{.id = "f1"}}};
  full.nextFollowUpAt = DateTime::local(2025, 3, 7, 9, 30);
  full.source = "Project";
  // The rows come in a fixed order that does not follow the assignments above: the source stands
  // before the follow-up. The blank title gives no row, the tax number loses its outer spaces but
  // keeps the inner one, one certification reads in the singular, and the follow-up drops its time
  // of 9:30.
  const std::vector<CrmDetailRow> expected{
      {"mail", "office@harbour.example"}, {"star", "Preferred supplier #2 for all categories"},
      {"receipt", "Tax number: 12 345"},  {"badge", "License: valid until 2025-03-07 · 1 certification"},
      {"input", "Source: Project"},       {"event", "Next follow-up: 2025-03-07"},
  };
  EXPECT_EQ(crmInspectorRows(full), expected);
}

TEST(CrmViewRulesTest, SummariesJoinTheirPartsOrStandAlone) {
  // With neither an end date nor certifications the label stands alone, without the colon that
  // would introduce them.
  EXPECT_EQ(crmLicenseSummary({}), "License");
  EXPECT_EQ(crmInsuranceSummary({.category = " Public liability "}), "Insurance: Public liability");
  Contact preferred = contact("c", "C");
  preferred.supplierPreferenceRank = 1;
  preferred.supplierPreferenceScope = {" timber ", "electrical"};
  preferred.supplierPreferenceNote = " fast ";
  // Each scope entry is trimmed before the join with commas, and the trimmed note follows after a
  // dash.
  EXPECT_EQ(crmSupplierPreferenceSummary(preferred), "Preferred supplier #1 for timber, electrical — fast");
  Contact taxed = contact("t", "T");
  taxed.taxName = "GST";
  taxed.taxNumber = "9";
  // The tax name takes the place of the word "Tax" in the label. The contact has nothing else to
  // show, so its tax row is the first one.
  EXPECT_EQ(crmInspectorRows(taxed).front().text, "GST number: 9");
}

TEST(CrmViewRulesTest, RowAndEmptyTextsFollowWhatIsThere) {
  Contact row = contact("c", "C");
  // A blank title must count as none, otherwise the subtitle would begin with a separator before
  // the company.
  row.title = " ";
  row.companyName = "Harbour Ltd";
  EXPECT_EQ(crmContactRowSubtitle(row), "Harbour Ltd");
  row.title = "Plumber";
  EXPECT_EQ(crmContactRowSubtitle(row), "Plumber · Harbour Ltd");
  EXPECT_EQ(crmContactRowSubtitle(contact("e", "E")), "");

  CrmContact suggestion{.key = "k", .displayName = "Sam"};
  // Without projects the count is left out instead of reading "0 projects"; one project is
  // singular and three are plural.
  EXPECT_EQ(crmSuggestionSubtitle(suggestion), "Contractors");
  suggestion.projects = {"A"};
  EXPECT_EQ(crmSuggestionSubtitle(suggestion), "Contractors · 1 project");
  suggestion.projects = {"A", "B", "C"};
  EXPECT_EQ(crmSuggestionSubtitle(suggestion), "Contractors · 3 projects");
  EXPECT_EQ(crmSuggestionsHeaderSubtitle(2), "2 not yet saved");

  EXPECT_EQ(crmEmptyTexts(false, false).title, "No contacts yet");
  EXPECT_EQ(crmEmptyTexts(false, false).detail, "Add a contact to get started.");
  EXPECT_EQ(crmEmptyTexts(false, true).detail, "Add a contact or promote a project person below.");
  // The first flag decides alone: once it is set, the title speaks of the filters and the detail
  // is empty, even though the second flag is set too.
  EXPECT_EQ(crmEmptyTexts(true, true).title, "No contacts match your filters");
  EXPECT_EQ(crmEmptyTexts(true, true).detail, "");
}

// The CRM controller and the contact form's controller against the fake backend on loopback, signed in: their
// writes go through the contacts controller, one at a time, and their outcomes wait for the view shown then.
class CrmControllerTest : public test::SignedInBackendTest {
 protected:
  CrmControllerTest() {
    backend_.respond("GET", "/go-api/marketing/contacts", 200, test::persistedContactPage("[]"));
    // Echoes the posted fields over a stored contact with the uid "c-new", so the reply carries
    // the name that was sent, as a real create would.
    backend_.on("POST", "/go-api/marketing/contacts", [](const test::FakeRequest& request) {
      return test::FakeResponse{.status = 201,
                                .body = Json{{"contact", test::withChanges(test::persistedContact({{"uid", "c-new"}}),
                                                                           Json::parse(request.body))}}
                                            .dump()};
    });
    const std::string c1 = Json{{"contact", test::persistedContact({{"uid", "c1"}})}}.dump();
    backend_.respond("PATCH", "/go-api/marketing/contacts/c1", 200, c1);
    backend_.respond("POST", "/go-api/marketing/contacts/c1/log-followup", 200, c1);
    backend_.respond("DELETE", "/go-api/marketing/contacts/c1", 200, R"({"contactId":"c1","deleted":true})");
  }

  // Keeps `provider` alive as a bound view would, for the test.
  template <class P>
  typename P::Notifier& bound(const P& provider) {
    // Each call adds one more subscription, and crm() calls this every time. The returned
    // reference is good for as long as a subscription holds the controller, so a test that wants
    // the controller to go must clear views_ and then stay away from crm().
    views_.push_back(container_.listen(provider, [](const std::uint64_t*, const std::uint64_t&) {}));
    return container_.notifier(provider);
  }

  // Puts the list straight into the controller as loaded data, so a test chooses its contacts
  // without a list request.
  void load(std::vector<Contact> contacts) { crm().setData(AsyncValue<CrmData>::data({.contacts = contacts})); }
  CrmController& crm() { return bound(crmControllerProvider); }
  [[nodiscard]] std::size_t sent(const std::string& method, const std::string& path) const {
    return backend_.requestCount(method, "/go-api/marketing" + path);
  }

  // As a member of the derived fixture this is destroyed before the container inherited from the
  // base, so the subscriptions end while their container still exists.
  std::vector<platform::ProviderSubscription> views_;
};

TEST_F(CrmControllerTest, EachListWriteGoesThroughTheContactsControllerAndNotesItsOutcome) {
  load(sampleContacts());
  const Contact first = sampleContacts().front();
  struct Case {
    const char* label;
    std::function<void(CrmController&)> write;
    std::string method;
    std::string path;
    std::string notice;
  };
  const std::vector<Case> cases{
      {"follow-up", [&](CrmController& c) { c.logFollowUp(first, {.clearFollowUp = true}); }, "POST",
       "/contacts/c1/log-followup", "Follow-up logged"},
      {"promote", [](CrmController& c) { c.promote({.key = "k", .displayName = "Sam"}); }, "POST", "/contacts",
       "Added Sam to contacts"},
      {"delete", [&](CrmController& c) { c.remove(first); }, "DELETE", "/contacts/c1", "Contact deleted"},
  };
  for (const auto& each : cases) {
    SCOPED_TRACE(each.label);
    // The backend's counts run on through the whole test, so each case compares against the count
    // taken just before its own write.
    const std::size_t before = sent(each.method, each.path);
    each.write(crm());
    // busy() must be true as soon as the write call returns, before the run loop has turned; a
    // second click in between would otherwise get through.
    EXPECT_TRUE(crm().busy());
    ASSERT_TRUE(test::runLoopUntil([&] { return !crm().busy(); }));
    EXPECT_EQ(sent(each.method, each.path), before + 1);
    // Taking the notices also empties them, which the second take below checks. This keeps a
    // notice from being shown twice, and keeps one case's notice out of the next.
    const std::vector<ScreenNotice> notices = crm().takeNotices();
    ASSERT_EQ(notices.size(), 1u);
    EXPECT_EQ(notices.front().text, each.notice);
    EXPECT_EQ(notices.front().severity, UserNotificationSeverity::success);
    EXPECT_TRUE(crm().takeNotices().empty()) << "taken once";
  }
}

TEST_F(CrmControllerTest, TwoQuickAddsSaveTheSuggestionOnce) {
  load({});
  const CrmContact suggestion{.key = "k", .displayName = "Sam"};
  crm().promote(suggestion);
  // Called while the first add is still busy, so this one is dropped and neither queued nor
  // reported: one request and one notice remain.
  crm().promote(suggestion);
  ASSERT_TRUE(test::runLoopUntil([&] { return !crm().busy(); }));
  // Gives a second request that had merely been queued the time to go out, so the count below
  // would show it.
  test::runUntilIdle();
  EXPECT_EQ(sent("POST", "/contacts"), 1u);
  EXPECT_EQ(crm().takeNotices(),
            (std::vector<ScreenNotice>{{UserNotificationSeverity::success, "Added Sam to contacts"}}));
}

TEST_F(CrmControllerTest, AFailedWriteClearsBusyAndNotesTheFailureAsAnError) {
  // Takes the place of the fixture's successful reply for this path. The text under "error" in the
  // body is what the user gets to read.
  backend_.respond("DELETE", "/go-api/marketing/contacts/c1", 409, R"({"error": "Server said no"})");
  load(sampleContacts());
  crm().remove(sampleContacts().front());
  ASSERT_TRUE(test::runLoopUntil([&] { return !crm().busy(); }));
  const std::vector<ScreenNotice> notices = crm().takeNotices();
  ASSERT_EQ(notices.size(), 1u);
  EXPECT_EQ(notices.front().severity, UserNotificationSeverity::error);
  EXPECT_EQ(notices.front().text, "Server said no");
}

TEST_F(CrmControllerTest, SelectionOutlivesFiltersButNotTheContactsDeparture) {
  load(sampleContacts());
  CrmController& state = crm();
  // The result says whether a sheet has to be opened. In the wide layout the answer is no, as the
  // inspector stands beside the list.
  EXPECT_FALSE(state.select("c1", true));
  state.setQuery("bayside");
  // The query "bayside" hides c1 from the list, yet the selected contact is still found, so it is
  // looked up among all contacts and not among the filtered ones.
  ASSERT_NE(state.selectedContact(), nullptr);
  EXPECT_EQ(state.selectedContact()->uid, "c1");
  EXPECT_EQ(uids(state.filteredContacts()), std::vector<std::string>{"c2"});

  // A reload passes through a state without data. The selection has to survive that, and is
  // dropped only when new data arrives without c1.
  state.setData(AsyncValue<CrmData>::loading());
  EXPECT_EQ(state.selectedId(), "c1");
  load({sampleContacts()[1]});
  EXPECT_FALSE(state.selectedId());

  load(sampleContacts());
  EXPECT_TRUE(state.select("c2", false)) << "the narrow layout opens the sheet";
  state.clearSelection();
  EXPECT_FALSE(state.selectedId());
  // An id that is not in the list opens no sheet, even in the narrow layout.
  EXPECT_FALSE(state.select("missing", false));
}

TEST_F(CrmControllerTest, DeletingTheSelectedContactClearsTheSelection) {
  load(sampleContacts());
  (void)crm().select("c1", true);
  crm().remove(sampleContacts().front());
  ASSERT_TRUE(test::runLoopUntil([&] { return !crm().busy(); }));
  // The selection is gone by the time busy() ends, so no inspector is left showing a deleted
  // contact.
  EXPECT_FALSE(crm().selectedId());
}

TEST_F(CrmControllerTest, AWriteThatEndsAfterItsViewsWentEndsInItsControllerWhichGoesAfter) {
  test::FakeHold hold;
  // The copy of hold in the handler shares its state with the test's own, so the test can see the
  // request being held and release its reply later.
  backend_.on("DELETE", "/go-api/marketing/contacts/c1", [hold](const test::FakeRequest&) {
    return test::FakeResponse{.body = R"({"contactId":"c1","deleted":true})", .hold = hold};
  });
  // Kept as a reference because calling crm() after views_.clear() would bind a new view and keep
  // the controller alive by itself.
  CrmController& controller = crm();
  controller.setData(AsyncValue<CrmData>::data({.contacts = sampleContacts()}));
  controller.remove(sampleContacts().front());
  // Waits until the request has reached the backend, so the views go while the write is truly
  // under way.
  ASSERT_TRUE(test::runLoopUntil([&] { return hold.held() == 1; }));
  views_.clear();
  test::runUntilIdle();
  // Must be an ASSERT: the next line reads through the reference, which would dangle if the
  // controller were gone.
  ASSERT_TRUE(container_.exists(crmControllerProvider)) << "the write holds its controller";
  EXPECT_TRUE(controller.busy());
  hold.release();
  // From here on only the container is asked, as the reference to the controller no longer holds
  // once this is met.
  ASSERT_TRUE(test::runLoopUntil([&] { return !container_.exists(crmControllerProvider); }))
      << "and it goes once the write ended";
}

TEST_F(CrmControllerTest, AContactFormStaysWithItsInputAndTheFailureUntilItsSaveStoresTheContact) {
  test::FakeHold hold;
  int answer = 0;
  // The first request gets a held 409 and the later ones a 201, so one test can walk through a
  // failed save and the retry that succeeds.
  backend_.on("POST", "/go-api/marketing/contacts", [hold, &answer](const test::FakeRequest& request) {
    if (answer++ == 0) return test::FakeResponse{.status = 409, .body = R"({"error": "Try later"})", .hold = hold};
    return test::FakeResponse{
        .status = 201,
        .body =
            Json{{"contact", test::withChanges(test::persistedContact({{"uid", "c-new"}}), Json::parse(request.body))}}
                .dump()};
  });
  ContactFormController& form = bound(contactFormControllerProvider(""));
  form.open(std::nullopt, std::nullopt, std::nullopt);
  EXPECT_TRUE(form.submit().name) << "a nameless contact is not sent";
  form.inputs.displayName = "Jordan Blake";
  EXPECT_FALSE(form.submit().any());
  EXPECT_TRUE(form.saving());
  // Reports no input error, since the input is fine, but sends nothing because a save is running;
  // the count of 1 below proves it.
  EXPECT_FALSE(form.submit().any());
  ASSERT_TRUE(test::runLoopUntil([&] { return hold.held() == 1; }));
  // Typed while the reply is held back. The failure must not put back the inputs as they were when
  // the save began.
  form.inputs.email = "jordan@blake.example";
  hold.release();
  ASSERT_TRUE(test::runLoopUntil([&] { return !form.saving(); }));
  EXPECT_EQ(sent("POST", "/contacts"), 1u) << "a second submit while the first saves sends nothing";
  EXPECT_EQ(form.failure(), "Try later");
  EXPECT_FALSE(form.saved()) << "the form stays open";
  EXPECT_EQ(form.inputs.displayName, "Jordan Blake");
  EXPECT_EQ(form.inputs.email, "jordan@blake.example") << "what was typed during the save is kept";
  // A failed save is told by failure() in the open form and not by a notice, unlike the list's
  // writes.
  EXPECT_TRUE(form.takeNotices().empty());

  // Opening again without a close() in between keeps the inputs, so a view that is rebuilt does
  // not wipe them. Only close() clears them, as the last check shows.
  form.open(std::nullopt, std::nullopt, std::nullopt);
  EXPECT_EQ(form.inputs.displayName, "Jordan Blake") << "a form made again finds what was typed";
  EXPECT_FALSE(form.submit().any());
  ASSERT_TRUE(test::runLoopUntil([&] { return form.saved(); }));
  // The earlier "Try later" must not linger once a retry has gone through.
  EXPECT_FALSE(form.failure());
  EXPECT_EQ(form.takeNotices(), (std::vector<ScreenNotice>{{UserNotificationSeverity::success, "Contact added"}}));
  form.close();
  EXPECT_EQ(form.inputs.displayName, "") << "a form left starts afresh";
}

}  // namespace
}  // namespace tessarel
