// The CRM view without a window: which contacts a filter lists, the funnel figures and inspector texts, and the
// writes run one at a time with their messages and the create action reported to a host after the frame.

#include "shared/src/widgets/crm/crm_view_state.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "platform/async/owned_work.h"
#include "tests/support/run_loop.h"

namespace tessarel {
namespace {

using platform::AsyncValue;
using platform::Completer;
using platform::Future;

// Sets only the uid and the name, so the other fields keep their defaults. The tests lean on that:
// a contact made here has the stage lead, no tags and no company.
Contact contact(const std::string& uid, const std::string& name) {
  Contact made;
  made.uid = uid;
  made.displayName = name;
  return made;
}

// Builds the contacts afresh on every call. They overlap on purpose: "Harbour" stands in the
// company of c1 and c2 and in the name of c3, while c1 carries the tag "Plumbing" and c2
// "plumbing", so a filter that looks at too few fields or ignores the case of tags lists the wrong
// uids.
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

std::vector<std::string> uids(const std::vector<Contact>& contacts) {
  std::vector<std::string> ids;
  for (const auto& each : contacts) ids.push_back(each.uid);
  return ids;
}

// The listed uids are in the order of sampleContacts, since the comparison covers the order as
// well as the membership.
struct FilterCase {
  const char* label;
  CrmFilters filters;
  std::vector<std::string> listed;
};

TEST(CrmViewRulesTest, FiltersListContactsThatPassEveryFilterInTheirOrder) {
  // "ltd plumber" is found only where company and title are joined, as "Harbour Ltd" and "Plumber"
  // are in c1. In the row with all filters, the query "harbour" passes all three contacts, the
  // stage lead drops c1, a customer, and the tag "general" drops c3, which leaves c2. Several tags
  // widen the list, whereas separate filters narrow it.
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

// The bar keeps the standard tags in front and appends only what they lack, the owner's tags
// before those of the contacts. A missing data pointer, as before the first load, still gives the
// standard tags.
TEST(CrmViewRulesTest, TheFilterBarOffersStandardTagsThenTheOwnersAndTheContactsOnce) {
  CrmData data{.contacts = sampleContacts(), .ownerTags = {"roofing", "  ", "Solar"}};
  std::vector<std::string> expected = crmStandardTags();
  // The blank owner tag is dropped, and "roofing", "plumbing" and "general" add no entry of their
  // own. That leaves "Solar" from the owner and "Plumbing" from c1.
  expected.insert(expected.end(), {"Solar", "Plumbing"});
  EXPECT_EQ(crmFilterBarTags(&data), expected);
  EXPECT_EQ(crmFilterBarTags(nullptr), crmStandardTags());
  // Known tags come from the owner and the contacts alone, without the standard ones. Spellings
  // that differ in case stay apart, and the set sorts capitals before small letters.
  EXPECT_EQ(crmKnownTags(&data), (std::set<std::string>{"Plumbing", "Solar", "general", "plumbing", "roofing"}));
  EXPECT_TRUE(crmKnownTags(nullptr).empty());
  EXPECT_TRUE(crmAnyContactTagged(data.contacts));
  EXPECT_FALSE(crmAnyContactTagged({contact("x", "X")}));
}

// The limit itself counts as wide, so 980 and 979 pin down both sides of it.
TEST(CrmViewRulesTest, TheInspectorGoesBesideTheListFrom980) {
  EXPECT_TRUE(crmIsWideLayout(980));
  EXPECT_FALSE(crmIsWideLayout(979));
  EXPECT_EQ(kCrmInspectorWidth, 380);
}

// Qualified is the sum of two stages, 3 + 4 = 7. The total is taken from the summary and not added
// up: the stages given here make 9, yet 12 is shown. Stages absent from the map count as 0 and
// keep their figure.
TEST(CrmViewRulesTest, FunnelFiguresAddBothQualifiedStagesAndShowOverdueOnlyAboveZero) {
  ContactFunnelSummary summary{
      .total = 12,
      .byStage = {
          {ContactStage::marketingQualified, 3}, {ContactStage::salesQualified, 4}, {ContactStage::customer, 2}}};
  std::vector<CrmKpiFigure> figures = crmKpiFigures(summary);
  // Stops the test on a wrong count, because the loop below indexes the figures by position.
  ASSERT_EQ(figures.size(), 5U);
  const std::vector<std::pair<std::string, std::int64_t>> expected{
      {"Total", 12}, {"Leads", 0}, {"Qualified", 7}, {"Opportunities", 0}, {"Customers", 2}};
  for (std::size_t i = 0; i < expected.size(); ++i) {
    EXPECT_EQ(figures[i].label, expected[i].first);
    EXPECT_EQ(figures[i].value, expected[i].second) << expected[i].first;
  }
  // One overdue follow-up is enough to add a sixth figure at the end. With none, the figure is
  // left out and not shown as 0.
  summary.overdueFollowUps = 1;
  figures = crmKpiFigures(summary);
  ASSERT_EQ(figures.size(), 6U);
  EXPECT_EQ(figures.back().label, "Overdue");
  EXPECT_EQ(figures.back().tone, CrmKpiTone::overdue);
}

// Rows appear in a fixed order, and a field that is empty or blank gives no row, as the title of
// two spaces shows.
TEST(CrmViewRulesTest, InspectorRowsReadAsTheirSummaries) {
  Contact full = contact("c1", "Harbour Roofing Co");
  full.email = "office@harbour.example";
  full.title = "  ";
  // Only the outer spaces are trimmed, so " 12 345 " reads "12 345" with its inner space kept.
  full.taxNumber = " 12 345 ";
  full.supplierPreferenceRank = 2;
  // A scope with nothing but blank entries counts as no scope, hence "for all categories" in the
  // expected text.
  full.supplierPreferenceScope = {" ", ""};
  full.license = ContactLicense{.endDate = DateTime::local(2025, 3, 7), .certifications = {{.id = "f1"}}};
  // The row shows the date alone; the time 09:30 does not reach the text.
  full.nextFollowUpAt = DateTime::local(2025, 3, 7, 9, 30);
  full.source = "Project";
  const std::vector<CrmDetailRow> expected{
      {"mail", "office@harbour.example"}, {"star", "Preferred supplier #2 for all categories"},
      {"receipt", "Tax number: 12 345"},  {"badge", "License: valid until 2025-03-07 · 1 certification"},
      {"input", "Source: Project"},       {"event", "Next follow-up: 2025-03-07"},
  };
  EXPECT_EQ(crmInspectorRows(full), expected);
}

// A summary without details falls back to its bare heading. Parts that are present are trimmed
// first, so " timber " and " fast " join without stray spaces around the comma and the dash.
TEST(CrmViewRulesTest, SummariesJoinTheirPartsOrStandAlone) {
  EXPECT_EQ(crmLicenseSummary({}), "License");
  EXPECT_EQ(crmInsuranceSummary({.category = " Public liability "}), "Insurance: Public liability");
  Contact preferred = contact("c", "C");
  preferred.supplierPreferenceRank = 1;
  preferred.supplierPreferenceScope = {" timber ", "electrical"};
  preferred.supplierPreferenceNote = " fast ";
  EXPECT_EQ(crmSupplierPreferenceSummary(preferred), "Preferred supplier #1 for timber, electrical — fast");
  Contact taxed = contact("t", "T");
  // The name of the tax replaces the word "Tax" in the label. This contact has nothing else to
  // show, so its tax row is the first one.
  taxed.taxName = "GST";
  taxed.taxNumber = "9";
  EXPECT_EQ(crmInspectorRows(taxed).front().text, "GST number: 9");
}

TEST(CrmViewRulesTest, RowAndEmptyTextsFollowWhatIsThere) {
  Contact row = contact("c", "C");
  // A blank title must count as missing, otherwise the subtitle would begin with a separator
  // before the company.
  row.title = " ";
  row.companyName = "Harbour Ltd";
  EXPECT_EQ(crmContactRowSubtitle(row), "Harbour Ltd");
  row.title = "Plumber";
  EXPECT_EQ(crmContactRowSubtitle(row), "Plumber · Harbour Ltd");
  EXPECT_EQ(crmContactRowSubtitle(contact("e", "E")), "");

  // With no projects the count is left out altogether and not written as 0. One project takes the
  // singular, three the plural.
  CrmContact suggestion{.key = "k", .displayName = "Sam"};
  EXPECT_EQ(crmSuggestionSubtitle(suggestion), "Contractors");
  suggestion.projects = {"A"};
  EXPECT_EQ(crmSuggestionSubtitle(suggestion), "Contractors · 1 project");
  suggestion.projects = {"A", "B", "C"};
  EXPECT_EQ(crmSuggestionSubtitle(suggestion), "Contractors · 3 projects");
  EXPECT_EQ(crmSuggestionsHeaderSubtitle(2), "2 not yet saved");

  // The first flag says that filters are active, the second that suggestions are present. Active
  // filters win: with both set, the title speaks of the filters and the detail stays empty.
  EXPECT_EQ(crmEmptyTexts(false, false).title, "No contacts yet");
  EXPECT_EQ(crmEmptyTexts(false, false).detail, "Add a contact to get started.");
  EXPECT_EQ(crmEmptyTexts(false, true).detail, "Add a contact or promote a project person below.");
  EXPECT_EQ(crmEmptyTexts(true, true).title, "No contacts match your filters");
  EXPECT_EQ(crmEmptyTexts(true, true).detail, "");
}

// A view state over scripted host callbacks: each write waits for its completer, each prompt answers at once.
class CrmViewStateTest : public ::testing::Test {
 protected:
  // The lambdas hold the fixture's address, so a view state made with them must not outlive the
  // fixture. The text passed to write names the action and its arguments, which lets a test check
  // both with one string. The follow-up callback reads the note without a check, so an answer
  // given to it needs a note.
  CrmCallbacks callbacks() {
    return CrmCallbacks{
        .onCreate = [this](Json fields) { return write("create " + fields.dump()); },
        .onUpdate = [this](std::string id, Json fields) { return write("update " + id + " " + fields.dump()); },
        .onDelete = [this](std::string id) { return write("delete " + id); },
        .onLogFollowUp = [this](std::string id,
                                CrmFollowUpResult result) { return write("follow-up " + id + " " + *result.note); },
        .onPromote = [this](CrmContact suggestion) { return write("promote " + suggestion.displayName); },
        .onMessage = [this](const std::string& text,
                            bool isError) { messages.push_back((isError ? "error: " : "") + text); }};
  }
  // The lambdas read the answer fields when a prompt is opened, not when the prompts are made. A
  // test can therefore change an answer after the state is built. An empty optional or false
  // stands for a cancelled prompt.
  CrmPrompts prompts() {
    return CrmPrompts{
        .openContactForm = [this](std::optional<Contact>,
                                  std::set<std::string>) { return Future<std::optional<Json>>::ready(formAnswer); },
        .logFollowUp = [this](Contact) { return Future<std::optional<CrmFollowUpResult>>::ready(followUpAnswer); },
        .confirmDelete = [this](Contact) { return Future<bool>::ready(deleteAnswer); }};
  }

  // Records the call and hands out a future that stays open until finishWrite settles it.
  // Completers are appended in the order of the calls, so index 0 is the first write of the test.
  Future<void> write(std::string what) {
    writes.push_back(std::move(what));
    pending.emplace_back();
    return pending.back().future();
  }
  // Settles the write and then runs the loop, so that whatever the view state does after its write
  // has happened before the caller checks. An index without a write makes at() throw.
  void finishWrite(std::size_t index, bool ok = true) {
    if (ok) {
      pending.at(index).complete();
    } else {
      pending.at(index).completeError(std::make_exception_ptr(std::runtime_error("Server said no")));
    }
    test::runUntilIdle();
  }
  void load(std::vector<Contact> contacts) { state.setData(AsyncValue<CrmData>::data({.contacts = contacts})); }

  std::vector<std::string> writes;
  std::vector<Completer<void>> pending;
  std::vector<std::string> messages;
  // Prompts are accepted unless a test says otherwise.
  std::optional<Json> formAnswer = Json{{"displayName", "Sam"}};
  std::optional<CrmFollowUpResult> followUpAnswer = CrmFollowUpResult{.note = "Called"};
  bool deleteAnswer = true;
  int changes = 0;
  // Declared after the recorders and the answers, so they exist before the state and are destroyed
  // after it.
  CrmViewState state{callbacks(), prompts(), [this] { ++changes; }};
  platform::CancellationScope scope;
};

// Runs the five actions in turn on one state. A later case can only write if the earlier one has
// released the busy flag.
TEST_F(CrmViewStateTest, EachActionWritesThroughItsCallbackAndReportsItsMessage) {
  load(sampleContacts());
  const Contact first = sampleContacts().front();
  struct Case {
    const char* label;
    std::function<Future<void>()> action;
    std::string write;
    std::string message;
  };
  const std::vector<Case> cases{
      {"create", [&] { return state.create(); }, R"(create {"displayName":"Sam"})", "Contact added"},
      {"edit", [&] { return state.edit(first); }, R"(update c1 {"displayName":"Sam"})", "Contact updated"},
      {"follow-up", [&] { return state.logFollowUp(first); }, "follow-up c1 Called", "Follow-up logged"},
      {"promote", [&] { return state.promote({.key = "k", .displayName = "Sam"}); }, "promote Sam",
       "Added Sam to contacts"},
      {"delete", [&] { return state.remove(first); }, "delete c1", "Contact deleted"},
  };
  for (const auto& each : cases) {
    writes.clear();
    messages.clear();
    Future<void> running = each.action();
    // The loop has not run since the action was called, so a prompt that is already answered must
    // lead to the write within the call itself. The assertion on the writes also guards the index
    // below, which needs at least one completer.
    EXPECT_TRUE(state.busy()) << each.label;
    ASSERT_EQ(writes, std::vector<std::string>{each.write}) << each.label;
    // The writes are cleared between cases but the completers are not, so the newest one is the
    // last and not the one at 0.
    finishWrite(pending.size() - 1);
    EXPECT_TRUE(running.isReady()) << each.label;
    EXPECT_FALSE(state.busy()) << each.label;
    EXPECT_EQ(messages, std::vector<std::string>{each.message}) << each.label;
  }
}

// The second call comes while the first write is still open and must be dropped, not queued. One
// write before finishing and one message afterwards show that nothing was held back for later.
TEST_F(CrmViewStateTest, TwoQuickAddsSaveTheSuggestionOnce) {
  load({});
  const CrmContact suggestion{.key = "k", .displayName = "Sam"};
  Future<void> first = state.promote(suggestion);
  Future<void> second = state.promote(suggestion);
  test::runUntilIdle();
  EXPECT_EQ(writes, std::vector<std::string>{"promote Sam"});
  finishWrite(0);
  EXPECT_EQ(messages, std::vector<std::string>{"Added Sam to contacts"});
}

// The exception's text becomes the message, marked as an error. The action's future is done as
// well, and busy is cleared so that the user can try again.
TEST_F(CrmViewStateTest, AFailedWriteClearsBusyAndReportsTheFailureAsAnError) {
  load(sampleContacts());
  Future<void> creating = state.create();
  finishWrite(0, false);
  EXPECT_TRUE(creating.isReady());
  EXPECT_FALSE(state.busy());
  EXPECT_EQ(messages, std::vector<std::string>{"error: Server said no"});
}

// Covers the three ways to decline: no form, no follow-up result and an unconfirmed delete.
// Declining is not a failure, so no message is shown either.
TEST_F(CrmViewStateTest, CancelledPromptsWriteNothing) {
  load(sampleContacts());
  formAnswer.reset();
  followUpAnswer.reset();
  deleteAnswer = false;
  const Contact first = sampleContacts().front();
  Future<void> a = state.create();
  Future<void> b = state.edit(first);
  Future<void> c = state.logFollowUp(first);
  Future<void> d = state.remove(first);
  test::runUntilIdle();
  EXPECT_TRUE(writes.empty());
  EXPECT_TRUE(messages.empty());
}

// The selection is kept by uid and checked against the loaded contacts, not against the filtered
// list.
TEST_F(CrmViewStateTest, SelectionOutlivesFiltersButNotTheContactsDeparture) {
  load(sampleContacts());
  // The second argument tells whether the layout is wide. The result asks the caller to open a
  // sheet, which is not needed when the inspector stands beside the list.
  EXPECT_FALSE(state.select("c1", true));
  state.setQuery("bayside");
  ASSERT_NE(state.selectedContact(), nullptr);
  EXPECT_EQ(state.selectedContact()->uid, "c1");
  EXPECT_EQ(uids(state.filteredContacts()), std::vector<std::string>{"c2"});

  // Loading says nothing about which contacts exist, so the selection waits. Only the next data,
  // which holds c2 but not c1, clears it.
  state.setData(AsyncValue<CrmData>::loading());
  EXPECT_EQ(state.selectedId(), "c1");
  load({sampleContacts()[1]});
  EXPECT_FALSE(state.selectedId());

  load(sampleContacts());
  EXPECT_TRUE(state.select("c2", false)) << "the narrow layout opens the sheet";
  state.clearSelection();
  EXPECT_FALSE(state.selectedId());
  // An unknown uid must not open a sheet even in the narrow layout, since there would be no
  // contact to show in it.
  EXPECT_FALSE(state.select("missing", false));
}

// No new data is loaded after the delete, so the selection has to be cleared by the finished write
// itself and not by the contact's absence from a later list.
TEST_F(CrmViewStateTest, DeletingTheSelectedContactClearsTheSelection) {
  load(sampleContacts());
  (void)state.select("c1", true);
  Future<void> deleting = state.remove(sampleContacts().front());
  finishWrite(0);
  EXPECT_FALSE(state.selectedId());
}

// The expected reports are none, false, true, false and none: before the data, loaded, writing,
// written and failed to load. Building alone adds no report when the state of the action is
// unchanged.
TEST_F(CrmViewStateTest, AHostReceivesTheCreateActionAfterTheFrameOnlyOnceLoadedAndAnewOnBusyChanges) {
  std::vector<std::optional<bool>> received;  // busy of each action, none for none
  std::optional<CrmCreateContactAction> last;
  auto sink = std::make_shared<const std::function<void(std::optional<CrmCreateContactAction>)>>(
      [&](std::optional<CrmCreateContactAction> action) {
        received.push_back(action ? std::optional<bool>(action->busy) : std::nullopt);
        last = std::move(action);
      });
  state.setCreateActionSink(sink);
  // The build only schedules the report, and the run loop delivers it. A host called during the
  // build could change widgets that are still being built.
  state.build();
  EXPECT_TRUE(received.empty()) << "never during the build";
  test::runUntilIdle();
  EXPECT_EQ(received, (std::vector<std::optional<bool>>{std::nullopt}));

  load(sampleContacts());
  // Two builds before the loop runs must give one report, not two.
  state.build();
  state.build();
  test::runUntilIdle();
  EXPECT_EQ(received, (std::vector<std::optional<bool>>{std::nullopt, false}));

  ASSERT_TRUE(last);
  // The action handed to the host starts the same create as the view's own, so its write turns up
  // in the recorder and makes the next report busy.
  last->onPressed();
  test::runUntilIdle();
  ASSERT_EQ(writes.size(), 1U);
  state.build();
  test::runUntilIdle();
  EXPECT_EQ(received.back(), std::optional<bool>(true));
  finishWrite(0);
  state.build();
  test::runUntilIdle();
  EXPECT_EQ(received.back(), std::optional<bool>(false));

  // A load error takes the action away again, as there is no loaded list to add a contact to.
  state.setData(AsyncValue<CrmData>::error({std::make_exception_ptr(std::runtime_error("down")), {}}));
  state.build();
  test::runUntilIdle();
  EXPECT_EQ(received.back(), std::nullopt);
  EXPECT_EQ(received.size(), 5U);
}

// The old receiver must hear none, or it would keep offering an action that now belongs to
// another. It hears this before the new one gets the action, and the new one is informed although
// the action itself has not changed.
TEST_F(CrmViewStateTest, ANewReceiverIsInformedAndThePreviousOneToldNone) {
  load(sampleContacts());
  std::vector<std::string> log;
  auto first = std::make_shared<const std::function<void(std::optional<CrmCreateContactAction>)>>(
      [&](std::optional<CrmCreateContactAction> action) { log.push_back(action ? "first action" : "first none"); });
  auto second = std::make_shared<const std::function<void(std::optional<CrmCreateContactAction>)>>(
      [&](std::optional<CrmCreateContactAction> action) { log.push_back(action ? "second action" : "second none"); });
  state.setCreateActionSink(first);
  state.build();
  test::runUntilIdle();
  state.setCreateActionSink(second);
  state.build();
  test::runUntilIdle();
  EXPECT_EQ(log, (std::vector<std::string>{"first action", "first none", "second action"}));
}

// The callbacks belong to the fixture, which is still alive, so a state that carried on after its
// destruction would leave "Contact added" in the messages.
TEST_F(CrmViewStateTest, AWriteThatEndsAfterTheViewWentTouchesNothing) {
  auto owned = std::make_unique<CrmViewState>(callbacks(), prompts(), [this] { ++changes; });
  owned->setData(AsyncValue<CrmData>::data({.contacts = sampleContacts()}));
  Future<void> creating = owned->create();
  owned.reset();
  finishWrite(0);
  EXPECT_TRUE(messages.empty());
}

}  // namespace
}  // namespace tessarel
