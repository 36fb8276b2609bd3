// The six screen adapters against the fake backend: their keys, sessions and metadata, what the agent's tools
// refresh, the files citations, and their chips in a real window.

#include "app/widgets/chat/screen_chat_adapters.h"

#include <gtest/gtest.h>
#include <gtkmm.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/services/providers/calibration_providers.h"
#include "app/services/providers/files_folder_providers.h"
#include "app/services/providers/memories_provider.h"
#include "app/services/providers/report_canvas_refresh_provider.h"
#include "app/services/providers/report_document_task_provider.h"
#include "app/services/providers/report_edit_scope_provider.h"
#include "app/services/providers/report_library_providers.h"
#include "app/services/providers/report_template_edit_scope_provider.h"
#include "app/services/providers/reports_version_provider.h"
#include "app/services/providers/user_products_version_provider.h"
#include "app/services/records/records_list_provider.h"
#include "app/widgets/chat/chat_context_pill.h"
#include "hub/providers/cadix_attention_provider.h"
#include "hub/providers/cadix_finance_advanced_providers.h"
#include "hub/providers/cadix_finance_project_providers.h"
#include "hub/providers/cadix_proposal_providers.h"
#include "hub/providers/cadix_task_providers.h"
#include "hub/providers/issue_notifier.h"
#include "hub/providers/project_notifier.h"
#include "hub/shared/cadix/project_chat_adapter.h"
#include "platform/state/provider_container.h"
#include "shared/src/models/assessment.h"
#include "shared/src/models/assessment_file.h"
#include "shared/src/models/report.h"
#include "shared/src/models/s3_object.h"
#include "shared/src/storage/user_files_notifier.h"
#include "tests/app/services/providers/providers_test_fixture.h"
#include "tests/app/widgets/chat/chat_chip_row.h"
#include "tests/support/gtk_test_helpers.h"

namespace tessarel {
namespace {

// Passing no assessment id leaves the report's assessment pointer unset. The metadata test uses
// this for r2, whose assessment_id key must then be absent.
std::shared_ptr<const Report> reportOf(const std::string& id, std::optional<std::string> assessmentId) {
  auto report = std::make_shared<Report>(id);
  if (assessmentId) report->assessment = std::make_shared<Assessment>(*assessmentId);
  return report;
}

// A recording's item as the records list makes it: the id from the stored key, the file's id, no name.
RecordItem recordItemOf(const std::string& id, const std::string& fileId) {
  // The item's id and the file's id differ on purpose: with rec1 and af1 the key ends in
  // records/rec1.m4a, so a session key of record:af1 shows that the adapter goes by the file. The
  // last argument leaves out the name, which makes the adapter supply one of its own.
  auto file = std::make_shared<AssessmentFile>(
      std::make_shared<S3Object>("s3-" + id, "bucket", "files/u1/records/" + id + ".m4a"), fileId, std::nullopt);
  return RecordItem::fromAssessmentFile(std::move(file));
}

// Absent metadata and an empty object both come out as an empty list, so a case expecting no keys
// accepts either. The keys are taken in the object's own iteration order; expecting report_id
// before assessment_id, which is not alphabetical, relies on Json keeping insertion order.
std::vector<std::string> keysOf(const std::optional<Json>& metadata) {
  std::vector<std::string> keys;
  if (metadata) {
    for (const auto& [key, value] : metadata->items()) keys.push_back(key);
  }
  return keys;
}

// Pins go into the container's notifiers, not into an adapter, and adapters reach them through
// providerRef(). An adapter can therefore be built before or after the state it is to report.
class ScreenChatAdaptersTest : public test::ProvidersTest {
 protected:
  // The provider is keyed by report id and the edit carries the same id again. A pin on r1 thus
  // leaves a ReportChatAdapter for r2 without an edit.
  void pinReportBlock(const std::string& reportId, const std::string& block) {
    container_.notifier(reportEditScopeProvider(reportId)).set(ReportAnchoredEdit("Shorter", "", {reportId, block}));
  }
  void pinTemplateBlock(const std::string& templateId, const std::string& block) {
    container_.notifier(reportTemplateEditScopeProvider(templateId))
        .set(ReportTemplateAnchoredEdit("Bolder", "", {templateId, block}));
  }
  // Runs the default main context until it has nothing ready to dispatch, so changes that are
  // queued by other changes are delivered too.
  static void settle() {
    test::runLoopUntil([] { return !g_main_context_pending(nullptr); });
  }
  // The whole message must match, punctuation included; a fragment of a logged line is not found.
  static bool logged(const std::string& message) {
    const std::vector<std::string> messages = loggedMessages();
    return std::find(messages.begin(), messages.end(), message) != messages.end();
  }
};

TEST_F(ScreenChatAdaptersTest, KeysSessionsAndSignatures) {
  // Each row gives the adapter and the exact values it must derive. The template row shows the
  // difference between them: t1 changes the key to template:t1 and gives the signature t1, yet the
  // session parameters equal those with no template open.
  const struct {
    const char* label;
    std::shared_ptr<ChatDomainAdapter> adapter;
    std::string key;
    ChatSessionParams params;
    std::optional<std::string> signature;
  } cases[] = {
      {"report",
       std::make_shared<ReportChatAdapter>(reportOf("r1", "a1")),
       "report:r1",
       {.assessmentCategory = "report", .reportUid = "r1"},
       "r1"},
      {"no template",
       std::make_shared<TemplateChatAdapter>(std::nullopt),
       "template",
       {.assessmentCategory = "template-extraction"},
       std::nullopt},
      {"a template",
       std::make_shared<TemplateChatAdapter>("t1"),
       "template:t1",
       {.assessmentCategory = "template-extraction"},
       "t1"},
      {"files", std::make_shared<FilesChatAdapter>(), "user-files", {.assessmentCategory = "files"}, std::nullopt},
      {"record",
       std::make_shared<RecordChatAdapter>(recordItemOf("rec1", "af1")),
       "record:af1",
       {.assessmentCategory = "record", .recordFileUid = "af1"},
       std::nullopt},
      {"calibration",
       std::make_shared<CalibrationChatAdapter>(),
       "calibration",
       {.assessmentCategory = "rate-extraction"},
       std::nullopt},
      {"project", std::make_shared<ProjectChatAdapter>("p1"), "p1", {.assessmentUid = "p1"}, std::nullopt},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(c.adapter->sessionKey(), c.key) << c.label;
    EXPECT_EQ(c.adapter->sessionParams(), c.params) << c.label;
    // The expected params leave agentType at its default, so the comparison above would still pass
    // if that default changed. This line fixes the value itself.
    EXPECT_EQ(c.adapter->sessionParams().agentType, AgentType::build) << c.label;
    EXPECT_EQ(c.adapter->contextSignature(), c.signature) << c.label;
  }
  // Two separately built adapters for one project must compare equal, which holds only if equality
  // goes by content and not by address.
  EXPECT_TRUE(ProjectChatAdapter("p1") == ProjectChatAdapter("p1"));
}

TEST_F(ScreenChatAdaptersTest, MetadataKeysInOrder) {
  // Only r1 and t1 get a pinned block. The r2 and t2 rows then prove that tool_constraints follows
  // the adapter's own id and does not appear just because some block is pinned.
  pinReportBlock("r1", "block-12");
  pinTemplateBlock("t1", "b3");
  // The attachment ids come from the draft and everything else from the adapter or the container,
  // so switching between these two drafts adds or removes just attachment_uids.
  const ChatMessageDraft attached{.attachmentUids = {"u1"}};
  const ChatMessageDraft none;
  const struct {
    const char* label;
    std::shared_ptr<ChatDomainAdapter> adapter;
    ChatMessageDraft draft;
    std::vector<std::string> keys;
  } cases[] = {
      {"report",
       std::make_shared<ReportChatAdapter>(reportOf("r1", "a1")),
       attached,
       {"report_id", "assessment_id", "tool_constraints", "attachment_uids"}},
      {"report without assessment or edit",
       std::make_shared<ReportChatAdapter>(reportOf("r2", std::nullopt)),
       none,
       {"report_id"}},
      {"no template", std::make_shared<TemplateChatAdapter>(std::nullopt), attached, {"attachment_uids"}},
      {"a template with an edit",
       std::make_shared<TemplateChatAdapter>("t1"),
       attached,
       {"template_id", "tool_constraints", "attachment_uids"}},
      {"a template without", std::make_shared<TemplateChatAdapter>("t2"), none, {"template_id"}},
      {"files at the top", std::make_shared<FilesChatAdapter>(), attached, {"attachment_uids"}},
      {"record",
       std::make_shared<RecordChatAdapter>(recordItemOf("0123456789", "af1")),
       attached,
       {"assessment_file_id", "file_name", "attachment_uids"}},
      {"calibration", std::make_shared<CalibrationChatAdapter>(), attached, {"attachment_uids"}},
      {"project", std::make_shared<ProjectChatAdapter>("p1"), none, {}},
  };
  for (const auto& c : cases) {
    // Comparing vectors checks the order of the keys as well as their presence; attachment_uids
    // comes after the keys for the report, the template or the recording.
    EXPECT_EQ(keysOf(c.adapter->buildMessageMetadata(providerRef(), c.draft)), c.keys) << c.label;
  }

  // The result is dereferenced unchecked, which needs metadata to be present; a report adapter has
  // at least its report_id to send.
  const Json report = *ReportChatAdapter(reportOf("r1", "a1")).buildMessageMetadata(providerRef(), attached);
  EXPECT_EQ(report["assessment_id"], "a1");
  // The constraint repeats the pinned block's id unchanged, here block-12, unlike the chip, which
  // shows a readable form of it.
  EXPECT_EQ(report["tool_constraints"], (Json{{"report_edit", {{"reportUid", "r1"}, {"blockId", "block-12"}}}}));
  const Json record = *RecordChatAdapter(recordItemOf("0123456789", "af1")).buildMessageMetadata(providerRef(), none);
  // An unnamed recording is called after the first eight characters of its item id: 0123456789
  // becomes Recording 01234567. The file's id af1 plays no part in it.
  EXPECT_EQ(record["file_name"], "Recording 01234567");

  // The folder is read when the metadata is built, so a new FilesChatAdapter without arguments
  // picks it up from the container. Its key follows attachment_uids.
  container_.notifier(currentFilesFolderProvider).set("Plans/2024");
  const Json files = *FilesChatAdapter().buildMessageMetadata(providerRef(), attached);
  EXPECT_EQ(keysOf(files), (std::vector<std::string>{"attachment_uids", "file_folder"}));
  EXPECT_EQ(files["file_folder"], "Plans/2024");
  // With the folder reset and no attachments, there is no key left to send.
  container_.notifier(currentFilesFolderProvider).set("");
  EXPECT_EQ(keysOf(FilesChatAdapter().buildMessageMetadata(providerRef(), none)), std::vector<std::string>{});
}

// Counts the rebuilds and changes of every provider a screen tool may refresh, by name.
class RefreshWatch {
 public:
  // Providers a tool should leave alone are watched as well, so an unwanted refresh shows up as an
  // extra name. The ids r1, t1 and p1 must match those of the adapters in the table below, since a
  // refresh for any other id would go unnoticed.
  explicit RefreshWatch(platform::ProviderContainer& container) : container_(container) {
    watch("reportCanvas", reportCanvasRefreshProvider("r1"));
    watch("reportEdit", reportEditScopeProvider("r1"));
    watch("reportTask", reportDocumentTaskProvider("r1"));
    watch("reportsVersion", reportsVersionProvider);
    watch("templatesVersion", reportTemplatesVersionProvider);
    watch("templateCanvas", reportTemplateCanvasRefreshProvider("t1"));
    watch("templateEdit", reportTemplateEditScopeProvider("t1"));
    watch("records", recordsListProvider);
    watch("userProducts", userProductsVersionProvider);
    // The two scopes are separate instances of one provider and need a listener each;
    // delete_memory is expected to refresh both.
    watch("userMemories", memoriesProvider({.scope = MemoryScope::user}));
    watch("companyMemories", memoriesProvider({.scope = MemoryScope::company}));
    watch("boardMemories", calibrationBoardMemoriesProvider);
    watch("calibrationReport", calibrationReportProvider);
    watch("issues", cadix::issueProvider("p1"));
    watch("myTasks", cadix::myTasksProvider);
    watch("todaysTasks", cadix::todaysTasksProvider);
    watch("attention", cadix::cadixAttentionProvider({}));
    watch("money", cadix::cadixFinanceMoneyStateProvider("p1"));
    watch("financeLineItems", cadix::cadixFinanceLineItemsProvider("p1"));
    watch("backCost", cadix::cadixFinanceBackCostChartProvider("p1"));
    watch("schedule", cadix::cadixScheduleProjectionProvider("p1"));
    watch("project", cadix::projectProvider);
    watch("dailyLogs", cadix::cadixFinanceDailyLogsProvider("p1"));
    watch("bundle", cadix::cadixFinanceProjectBundleProvider("p1"));
    watch("proposals", cadix::proposalProvider("p1"));
  }

  // The names in the order their providers changed.
  std::vector<std::string> changed;

 private:
  // P must offer a nested Value type. The listener keeps its own copy of the name but refers to
  // this object for the list, so a RefreshWatch must stay where it was built for as long as its
  // listeners can run.
  template <class P>
  void watch(const std::string& name, const P& provider) {
    using Value = typename P::Value;
    subscriptions_.push_back(container_.listen(provider, [this, name](const Value*, const Value& next) {
      // An asynchronous value counts once per reload, when it starts.
      if constexpr (requires { next.isLoading(); }) {
        // A reload is reported first as loading and later with its result. Dropping the second
        // report keeps one name per reload; a value type without isLoading() skips this check at
        // compile time and counts at each change.
        if (!next.isLoading()) return;
      }
      changed.push_back(name);
    }));
  }

  // Held by reference, so the container has to outlive the watch.
  platform::ProviderContainer& container_;
  // Declared after the list of names, so the subscriptions are destroyed before the list their
  // listeners write to.
  std::vector<platform::ProviderSubscription> subscriptions_;
};

TEST_F(ScreenChatAdaptersTest, WhatEachToolRefreshes) {
  using Names = std::vector<std::string>;
  // One adapter can serve several rows because what the tools change lives in the container, which
  // the loop sets up again for each row.
  const auto report = std::make_shared<ReportChatAdapter>(reportOf("r1", "a1"));
  const auto openTemplate = std::make_shared<TemplateChatAdapter>("t1");
  // The project's finance bundle watches the money state, so it reloads after it.
  const Names work = {"issues",           "myTasks",  "todaysTasks", "attention", "money",
                      "financeLineItems", "backCost", "schedule",    "bundle"};
  // The refreshed names are compared in the order in which the changes arrive, so reordering the
  // refreshes within an adapter can break a row. Tool names count per adapter: edit_report
  // refreshes four providers for a report and none for a template, and save_file matters only to
  // the report adapter.
  const struct {
    std::shared_ptr<ChatDomainAdapter> adapter;
    const char* tool;
    Names refreshed;
  } cases[] = {
      {report, "save_file", {"reportCanvas", "reportsVersion"}},
      {report, "edit_report", {"reportCanvas", "reportEdit", "reportTask", "reportsVersion"}},
      {report, "update_report", {"reportCanvas", "reportTask", "reportsVersion"}},
      {report, "crop_pdf_image_to_report", {"reportCanvas", "reportsVersion"}},
      {report, "get_reports", {}},
      {std::make_shared<TemplateChatAdapter>(std::nullopt), "create_report_template", {"templatesVersion"}},
      {openTemplate, "extract_render_template", {"templatesVersion", "templateCanvas"}},
      {openTemplate, "edit_report_template_html", {"templatesVersion", "templateCanvas", "templateEdit"}},
      {openTemplate, "edit_report", {}},
      {std::make_shared<FilesChatAdapter>(), "save_file", {}},
      {std::make_shared<RecordChatAdapter>(recordItemOf("rec1", "af1")), "update_record_summary", {"records"}},
      {std::make_shared<RecordChatAdapter>(recordItemOf("rec1", "af1")), "save_file", {}},
      {std::make_shared<CalibrationChatAdapter>(), "create_user_rates", {"userProducts"}},
      {std::make_shared<CalibrationChatAdapter>(),
       "delete_memory",
       {"userMemories", "companyMemories", "boardMemories", "calibrationReport"}},
      {std::make_shared<ProjectChatAdapter>("p1"), "pm_update_tasks", work},
      {std::make_shared<ProjectChatAdapter>("p1"), "move_line_items", work},
      // The task lists watch the project list, so they recompute after it.
      {std::make_shared<ProjectChatAdapter>("p1"),
       "pm_delete_project",
       {"project", "attention", "myTasks", "todaysTasks"}},
      {std::make_shared<ProjectChatAdapter>("p1"), "pm_create_daily_log", {"dailyLogs", "bundle", "attention"}},
      {std::make_shared<ProjectChatAdapter>("p1"), "pm_submit_proposals", {"proposals", "attention"}},
      {std::make_shared<ProjectChatAdapter>("p1"), "save_file", {}},
  };
  // Minimal answers for the project and finance requests, each with the JSON shape its address
  // returns: an object for the money state, a list for the payments. They let the watched
  // providers load and reload without errors.
  for (const auto& [path, body] : std::vector<std::pair<std::string, std::string>>{
           {"/go-api/pm/attention", R"({"contractVersion": 1, "items": []})"},
           {"/go-api/pm/projects", R"([{"id": "p1"}])"},
           {"/go-api/pm/projects/p1/issues", "[]"},
           {"/go-api/pm/projects/p1/schedule", "{}"},
           {"/go-api/pm/projects/p1/proposals", "[]"},
           {"/go-api/finance/projects/p1/money-state", "{}"},
           {"/go-api/finance/projects/p1/back-cost", R"({"costTypes": []})"},
           {"/go-api/finance/projects/p1/purchase-orders", "[]"},
           {"/go-api/finance/projects/p1/supplier-invoices", "[]"},
           {"/go-api/finance/projects/p1/payments", "[]"},
           {"/go-api/finance/projects/p1/daily-logs", "[]"}}) {
    // The body is captured by copy because the list it comes from ends with this loop, while the
    // handler still answers requests in the next one.
    backend_.on("GET", path,
                [body](const test::FakeRequest&) { return test::FakeResponse{.status = 200, .body = body}; });
  }
  for (const auto& c : cases) {
    // Rows use up this state. The edit_report row changes both the pinned block and the task, and
    // the update_report row after it expects the task to change again, which works only because
    // both are set anew here.
    pinReportBlock("r1", "b1");
    container_.notifier(reportDocumentTaskProvider("r1")).set(ReportDocumentTask{"Recolour headings"});
    pinTemplateBlock("t1", "b2");
    // Created after the pins, so setting them is not counted as a refresh. The first loads that
    // listening starts are then allowed to finish and their names are dropped; without that they
    // would be mixed with the tool's own refreshes.
    RefreshWatch watch(container_);
    settle();
    watch.changed.clear();
    c.adapter->onToolCompleted(providerRef(), c.tool);
    // Providers that depend on a refreshed one follow later, as the bundle does after the money
    // state, so the list is complete only once the loop is idle.
    settle();
    EXPECT_EQ(watch.changed, c.refreshed) << c.adapter->sessionKey() << " " << c.tool;
  }
  // Four rows expect reportsVersion to change: save_file, edit_report, update_report and
  // crop_pdf_image_to_report. The bound is a minimum because other loads of the reports may add
  // requests.
  EXPECT_GE(backend_.requestCount("GET", "/go-api/reports"), 4U) << "each report tool reloads the user's reports";
}

class ScreenChatViewsTest : public ScreenChatAdaptersTest {
 protected:
  void SetUp() override { TESSAREL_REQUIRE_DISPLAY(); }

  void show(const ChatDomainAdapter& adapter) { chips_.show(adapter, providerRef()); }
  // Gives each chip as name=text, in row order. It relies on the naming rule that a chip called X
  // holds a label called X_label; the label is used unchecked, so a chip without one cannot be
  // listed here.
  std::vector<std::string> shown() {
    std::vector<std::string> names;
    for (Gtk::Widget* child : row_.get_children()) {
      names.push_back(child->get_name() + "=" +
                      test::findWidgetAs<Gtk::Label>(*child, child->get_name() + "_label")->get_text());
    }
    return names;
  }

  // Members are initialised in the order they are declared, so this must stay above chips_: its
  // window and box may only be constructed once GTK is initialised.
  bool gtk_ = test::ensureGtk();
  test::ChatChipRow chips_;
  // Refers into chips_ and therefore has to be declared after it.
  Gtk::Box& row_ = chips_.row;
};

TEST_F(ScreenChatViewsTest, ReportTemplateAndFilesChips) {
  const ReportChatAdapter report(reportOf("r1", "a1"));
  show(report);
  EXPECT_TRUE(shown().empty());

  // Both chips depend on container state, so the same adapter that showed none a moment ago now
  // yields two, the task before the pinned block. The report chip turns section-12 into Block 12,
  // whereas the template chip further down shows intro as it is.
  container_.notifier(reportDocumentTaskProvider("r1")).set(ReportDocumentTask{"Apply the navy letterhead"});
  pinReportBlock("r1", "section-12");
  show(report);
  EXPECT_EQ(shown(), (std::vector<std::string>{"report_appearance_task_r1=Apply the navy letterhead",
                                               "report_edit_scope_r1=Block 12"}));
  // Only the pinned block can be cleared from the row; the task chip has no remove button.
  EXPECT_EQ(test::findWidgetAs<Gtk::Button>(row_, "report_appearance_task_r1_remove"), nullptr);
  // The button belongs to a chip in the row, so the pointer may be used only until the next
  // show(), which removes the chips.
  auto* clear = test::findWidgetAs<Gtk::Button>(row_, "report_edit_scope_r1_remove");
  ASSERT_NE(clear, nullptr);
  EXPECT_EQ(clear->get_tooltip_text(), "Clear pinned report block");
  ASSERT_TRUE(test::waitForPaintedFrame(row_));
  test::saveScreenshot(row_, "report_chat_chips");
  // Emits the signal directly, so the handler has run when the next line reads the provider.
  clear->clicked();
  EXPECT_FALSE(container_.read(reportEditScopeProvider("r1")));

  show(TemplateChatAdapter(std::nullopt));
  EXPECT_TRUE(shown().empty()) << "no template open";
  pinTemplateBlock("t1", "intro");
  // The adapter is a temporary that is gone once this statement ends, while its chip is clicked
  // afterwards. The chip's handler must therefore hold what it needs itself and not refer back to
  // the adapter.
  show(TemplateChatAdapter("t1"));
  EXPECT_EQ(shown(), std::vector<std::string>{"report_template_edit_scope_t1=intro"});
  auto* clearTemplate = test::findWidgetAs<Gtk::Button>(row_, "report_template_edit_scope_t1_remove");
  ASSERT_NE(clearTemplate, nullptr);
  EXPECT_EQ(clearTemplate->get_tooltip_text(), "Clear pinned template block");
  clearTemplate->clicked();
  EXPECT_FALSE(container_.read(reportTemplateEditScopeProvider("t1")));

  show(FilesChatAdapter());
  EXPECT_TRUE(shown().empty()) << "at the top";
  // Long enough to overflow the label's fixed width, so the chip has to shorten the text on screen
  // while the tooltip still gives the full path.
  const std::string folder = "Projects/2024/Harbour View Apartments/Structural drawings and engineering reports";
  container_.notifier(currentFilesFolderProvider).set(folder);
  show(FilesChatAdapter());
  // Stops the test on an empty row, because front() on an empty list is undefined.
  ASSERT_EQ(row_.get_children().size(), 1U);
  Gtk::Widget* chip = row_.get_children().front();
  EXPECT_EQ(chip->get_tooltip_text(), "Folder: " + folder);
  // Allocated width and ellipsis are known only after layout, so the frame is awaited before they
  // are checked.
  ASSERT_TRUE(test::waitForPaintedFrame(row_));
  auto* label = test::findWidgetAs<Gtk::Label>(row_, "files_folder_label");
  EXPECT_EQ(label->get_allocated_width(), kChatContextChipLabelWidth);
  EXPECT_TRUE(label->get_layout()->is_ellipsized());
  test::saveScreenshot(row_, "files_chat_chips");
}

TEST_F(ScreenChatViewsTest, AFilesCitationOpensThePreviewAtItsPageOrIsLoggedAndIgnored) {
  backend_.respond("GET", "/go-api/user/files", 200, R"({"files":[{"id":"f1","name":"plan.pdf"}]})");
  const FilesChatAdapter adapter;
  Gtk::Label view;
  // Nothing has loaded the file list yet. The link is dropped with a log line; it is not kept and
  // opened once the files arrive.
  adapter.handleCitationLink(providerRef(), view, "citation:?file=f1&page=5", "plan");
  EXPECT_TRUE(logged("FilesChatAdapter: user files not yet loaded \u2014 cannot resolve citation"));
  EXPECT_FALSE(container_.read(filesPreviewProvider));

  // Watching the provider starts the load, and the loop then runs until a value is there. From
  // here on f1 can be resolved.
  auto watching = watch(userFilesProvider);
  ASSERT_TRUE(test::runLoopUntil([this] { return container_.read(userFilesProvider).value() != nullptr; }));
  // Links count pages from one and the preview from zero: page=5 gives index 4. A page of 0 stays
  // at index 0 instead of becoming -1, and a link without a page opens the first one.
  const struct {
    const char* link;
    std::int64_t pageIndex;
  } pages[] = {{"citation:?file=f1&page=5", 4}, {"citation:?file=f1&page=0", 0}, {"citation:?file=f1", 0}};
  for (const auto& c : pages) {
    // Without this reset the second and third rows, which both expect index 0, could pass on the
    // preview left by the row before.
    container_.notifier(filesPreviewProvider).set(std::nullopt);
    adapter.handleCitationLink(providerRef(), view, c.link, "plan");
    const auto& preview = container_.read(filesPreviewProvider);
    ASSERT_TRUE(preview) << c.link;
    EXPECT_EQ(preview->file->id, "f1");
    EXPECT_EQ(preview->pageIndex, c.pageIndex) << c.link;
  }

  // Cleared once for the three links below, so the final check shows that none of them opened a
  // preview: an unknown file, a missing file id and an ordinary web address.
  container_.notifier(filesPreviewProvider).set(std::nullopt);
  adapter.handleCitationLink(providerRef(), view, "citation:?file=f9&page=2", "gone");
  EXPECT_TRUE(logged("FilesChatAdapter: citation file f9 not found in user files"));
  adapter.handleCitationLink(providerRef(), view, "citation:?page=2", "no file");
  EXPECT_TRUE(logged("FilesChatAdapter: citation has no file UID \u2014 ignoring tap"));
  adapter.handleCitationLink(providerRef(), view, "https://example.com", "not a citation");
  EXPECT_FALSE(container_.read(filesPreviewProvider));
}

TEST_F(ScreenChatViewsTest, ProjectNotifyShowsTheHubsToast) {
  Gtk::Overlay overlay;
  Gtk::Label content("content");
  overlay.add(content);
  Gtk::Window window;
  window.add(overlay);
  window.show_all();
  test::pumpEvents();
  // The toast is asked for on the label inside the overlay and is then found under the overlay, so
  // the caller need not pass the overlay itself.
  ProjectChatAdapter("p1").notify(content, ChatNotifyLevel::success, "Tasks updated");
  // The module's own message bar, not the application's toast.
  auto* text = test::findWidgetAs<Gtk::Label>(overlay, "cadix_toast_text");
  ASSERT_NE(text, nullptr);
  EXPECT_EQ(text->get_text(), "Tasks updated");
}

}  // namespace
}  // namespace tessarel
