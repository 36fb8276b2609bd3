/*
 * Drives the rate book's menu actions and the calibration report's actions against a fake HTTP
 * backend and a fake file dialog, then compares the notices returned, the requests sent and the
 * bytes saved. The fixture wires one client, dialog, listing and actions object together; a test
 * sets up replies, starts an action and turns the loop until its future completes. Replies can be
 * held back, at the backend with a `FakeHold` or at the dialog with `holdSave`, so that a test can
 * look at the state while an action is still in flight.
 */
#include "app/services/rate_book/rate_book_actions.h"

#include <sys/stat.h>

#include <glib.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>

#include "app/services/rate_book/calibration_report_actions.h"
#include "app/services/rate_book/rate_book_export.h"
#include "engine/codec/json_method_codec.h"
#include "platform/channels/channel_transport.h"
#include "platform/channels/file_selector_client.h"
#include "shared/src/files/private_temp_directory.h"
#include "tests/app/services/api/api_client_test_fixture.h"
#include "tests/support/multipart_form_parts.h"
#include "tests/support/sandbox.h"

namespace tessarel {
namespace {

using test::reply;

// The file selection plugin's side: "openFile" answers `chosen`, "saveFile" keeps what it was handed and answers a
// path, or none (a cancelled dialog) when `cancelSave` is set.
class RateBookDialogs final : public platform::ChannelTransport {
 public:
  // An `answer` left untouched is JSON null, and that is the reply for a cancelled save, for an
  // open without `chosen` and for a method that is not recognised. They all go out as successes,
  // so a cancelled dialog is not an error to the caller.
  void send(const std::string&, Bytes message, Reply reply) override {
    const auto call = engine::JsonMethodCodec::decodeCall(message);
    Json answer;
    if (call && call->method == "openFile") {
      ++opened;
      if (chosen) answer = *chosen;
    } else if (call && call->method == "saveFile") {
      suggested.push_back(call->arguments.value("suggestedName", ""));
      gsize length = 0;
      guchar* decoded = g_base64_decode(call->arguments.value("data", "").c_str(), &length);
      // The length is passed because the decoded bytes may hold zeros, which would cut a plain C
      // string short. The string copies the bytes, so the buffer can be freed right after.
      saved.emplace_back(reinterpret_cast<const char*>(decoded), length);
      g_free(decoded);
      if (!cancelSave) answer = (test::sandboxDir() / "saved").string();
    }
    Bytes encoded = engine::JsonMethodCodec::encodeResponse(engine::MethodResponse::success(answer));
    // The reply is kept instead of called, so the caller's future stays pending. `suggested` and
    // `saved` are already filled by then. There is one slot: a second held call would replace the
    // first, whose reply would then never be sent.
    if (holdSave) {
      held = [reply = std::move(reply), encoded = std::move(encoded)]() mutable { reply(std::move(encoded)); };
      return;
    }
    reply(std::move(encoded));
  }
  void setHandler(const std::string&, Handler) override {}

  std::optional<std::string> chosen;
  bool cancelSave = false;
  // The dialog stays open until `held` answers it.
  bool holdSave = false;
  // Empty until a call has been held, so testing it as a bool tells whether the dialog has been
  // reached.
  std::function<void()> held;
  int opened = 0;
  std::vector<std::string> suggested;
  std::vector<std::string> saved;
};

class RateBookActionsTest : public test::ApiClientTest {
 protected:
  // The supplier summary and an empty book are answered from the start, so a listing reload set
  // off by an action finds replies even in tests that register none of their own.
  RateBookActionsTest() {
    backend_.on("GET", "/go-api/user-products/supplier-summary",
                [](const test::FakeRequest&) { return reply(200, R"({"total":0,"unattributed":0})"); });
    serveBook(0);
  }

  // A book of `total` rates; the first is named with a comma and quotes and priced 42, the second 1e21.
  void serveBook(std::int64_t total) {
    // The page is cut by the offset in the query: with a total of 120, offset 100 gives rates 100
    // to 119, and an offset at or past the total gives an empty array. `total` is captured by
    // value because the handler outlives this call. A later call takes over from the book served
    // before.
    backend_.on("GET", "/go-api/user-products", [total](const test::FakeRequest& request) {
      const std::int64_t offset = std::stoll(request.queryParams.at("offset"));
      Json products = Json::array();
      for (std::int64_t i = offset; i < std::min(offset + kRateBookPageSize, total); ++i) {
        Json rate{{"id", "p" + std::to_string(i)}, {"name", "Rate " + std::to_string(i)}, {"price", 7.5}};
        if (i == 0) rate = Json{{"id", "p0"}, {"name", "Roof, \"A\""}, {"price", 42}};
        if (i == 1) rate["price"] = 1e21;
        products.push_back(rate);
      }
      return reply(200, Json{{"products", products}, {"total", total}}.dump());
    });
  }

  // The method is checked as well as the path, because deleting all and creating use the same
  // path. The length of the result is therefore the number of page reads, and an empty one means
  // that nothing was reloaded.
  std::vector<std::string> pageOffsets() const {
    std::vector<std::string> offsets;
    for (const test::RecordedRequest& request : backend_.requests())
      if (request.path == "/go-api/user-products" && request.method == "GET")
        offsets.push_back(request.queryParams.at("offset"));
    return offsets;
  }

  // Turns the loop until the future completes, for at most 20 seconds. The future is taken by
  // value, so a test can start an action, look at its state and then pass the named future in.
  template <typename T>
  T run(platform::Future<T> future) {
    return test::runUntilComplete(future, std::chrono::seconds(20));
  }

  // The temporary stream closes at the end of its statement, so the bytes are on disk before the
  // path is handed out. They are no real workbook, which is enough here because the fake backend
  // does not parse them.
  std::string chooseFile(const std::string& name) {
    const std::string path = (test::sandboxDir() / name).string();
    std::ofstream(path, std::ios::binary) << "PK fake workbook";
    return path;
  }

  // Gives a missing notice its own text, so that it cannot be mistaken for a notice whose text is
  // empty.
  static std::string noticeText(const std::optional<ScreenNotice>& notice) { return notice ? notice->text : "(none)"; }

  // The order of these members matters: `selector_` is built on `dialogs_`, and `actions_` on
  // `listing_` and a callback that counts in `changes_`. Members are destroyed in reverse, so each
  // goes before what it was built on.
  RateBookDialogs dialogs_;
  platform::FileSelectorClient selector_{dialogs_};
  int changes_ = 0;
  RateBookListing listing_{FileProcessService(client_), [] {}};
  RateBookActions actions_{FileProcessService(client_), listing_, [this] { ++changes_; }};
};

TEST_F(RateBookActionsTest, ExportingAHundredTwentyRatesReadsThreePagesAndSavesTheExactCsv) {
  serveBook(120);
  platform::Future<std::optional<ScreenNotice>> exporting = actions_.exportCsv(selector_);
  // Checked before the loop is turned, so the export has to mark itself as downloading within the
  // call and not when the first page arrives.
  EXPECT_TRUE(actions_.downloading());
  EXPECT_EQ(actions_.menuLabel(), "Downloading...");
  EXPECT_EQ(noticeText(run(exporting)), "Exported 120 rates to CSV");
  EXPECT_FALSE(actions_.locked());
  // At 50 rates a page, 120 rates take offsets 0, 50 and 100. The last page brings 20 and reaches
  // the total, so no fourth page is asked for.
  EXPECT_EQ(pageOffsets(), (std::vector<std::string>{"0", "50", "100"}));
  ASSERT_EQ(dialogs_.suggested, std::vector<std::string>{"rate_book_export.csv"});
  const std::string& csv = dialogs_.saved.front();
  const std::string header = "Name,Brand,Category,Price,Unit,Country,Description,Specifications,Supplier\n";
  EXPECT_EQ(csv.substr(0, header.size()), header);
  // The 46 characters are exactly the first two records: 26 for the quoted roof and 20 for "Rate
  // 1", line breaks included. A change to either record's text has to change this count too.
  EXPECT_EQ(csv.substr(header.size(), 46), "\"Roof, \"\"A\"\"\",,,42.0,,,,,\nRate 1,,,1e+21,,,,,\n");
  // One line break for the header and one for each of the 120 rates; the count holds because no
  // rate in this book has a line break inside a field.
  EXPECT_EQ(std::count(csv.begin(), csv.end(), '\n'), 121);
  EXPECT_EQ(csv.find('\r'), std::string::npos);
  EXPECT_NE(csv.substr(0, 3), "\xEF\xBB\xBF");
  EXPECT_EQ(csv.back(), '\n');

  // Python's csv module reads it as the header and 120 records of nine fields, the quoted name intact.
  const std::filesystem::path file = test::sandboxDir() / "rate_book_export.csv";
  std::ofstream(file, std::ios::binary) << csv;
  const std::string script =
      "import csv, sys\n"
      "rows = list(csv.reader(open(sys.argv[1], newline='')))\n"
      "print(len(rows), {len(r) for r in rows} == {9}, rows[1][0], rows[1][3], rows[2][3])\n";
  // `g_spawn_sync` needs the argument list to end in a null pointer. `python3` is looked up on the
  // PATH, so the test fails on a machine without it.
  std::vector<const char*> argv{"python3", "-c", script.c_str(), file.c_str(), nullptr};
  gchar* output = nullptr;
  gint status = 0;
  ASSERT_TRUE(g_spawn_sync(nullptr, const_cast<gchar**>(argv.data()), nullptr, G_SPAWN_SEARCH_PATH, nullptr, nullptr,
                           &output, nullptr, &status, nullptr));
  // 121 rows are the header and 120 records. The reader turns the doubled quotes back into single
  // ones, and the last two values are the price cells of the first two rates.
  EXPECT_EQ(std::string(output ? output : ""), "121 True Roof, \"A\" 42.0 1e+21\n");
  g_free(output);
}

TEST_F(RateBookActionsTest, AnEmptyBookOrACancelledSaveTellsNoSuccess) {
  EXPECT_EQ(noticeText(run(actions_.exportCsv(selector_))), "No rates to export");
  // An empty book is noticed before the dialog is reached, so the user is not asked where to save
  // nothing.
  EXPECT_TRUE(dialogs_.suggested.empty());
  EXPECT_EQ(run(actions_.exportCsv(selector_)).value().severity, UserNotificationSeverity::warning);

  serveBook(3);
  dialogs_.cancelSave = true;
  EXPECT_EQ(noticeText(run(actions_.exportCsv(selector_))), "(none)");
  backend_.respond("GET", "/go-api/file/rate-book-template", 200, "PK template");
  EXPECT_EQ(noticeText(run(actions_.downloadTemplate(selector_))), "(none)");
  EXPECT_FALSE(actions_.locked());
  // One suggestion comes from the cancelled CSV and one from the cancelled template. The two
  // exports of the empty book added none.
  EXPECT_EQ(dialogs_.suggested.size(), 2u);
}

TEST_F(RateBookActionsTest, TheTemplateIsSavedUnderItsNameOrItsFailureTold) {
  backend_.respond("GET", "/go-api/file/rate-book-template", 200, "PK template bytes");
  EXPECT_EQ(noticeText(run(actions_.downloadTemplate(selector_))), "Template downloaded successfully");
  EXPECT_EQ(dialogs_.suggested, std::vector<std::string>{"rate_book_template.xlsx"});
  EXPECT_EQ(dialogs_.saved, std::vector<std::string>{"PK template bytes"});

  // Registering the same route again replaces the good reply, so the same action now meets a
  // failure.
  backend_.respond("GET", "/go-api/file/rate-book-template", 404, R"({"error":"No template"})");
  const std::optional<ScreenNotice> failed = run(actions_.downloadTemplate(selector_));
  ASSERT_TRUE(failed);
  EXPECT_EQ(failed->severity, UserNotificationSeverity::error);
  // `rfind` with position 0 can match at the very start alone, which makes this a prefix test; the
  // rest of the text comes from the client's error.
  EXPECT_EQ(failed->text.rfind("Failed to download template: ", 0), 0u) << failed->text;
  EXPECT_FALSE(actions_.downloading());
}

TEST_F(RateBookActionsTest, AnUploadLocksTheMenuSendsThePickedFileAndReadsTheReply) {
  // An upload counts as successful just when `success` is the boolean true: the string "true"
  // fails. A missing `num_products` reads as 0, a missing `error` as "Upload failed", and a given
  // error is trimmed before it is shown.
  const struct {
    std::string reply;
    std::string toast;
  } rows[] = {
      {R"({"success":true})", "Successfully uploaded 0 products"},
      {R"({"success":true,"num_products":12})", "Successfully uploaded 12 products"},
      {R"({"success":false,"num_products":3})", "Failed to upload rate book: Upload failed"},
      {R"({"success":"true"})", "Failed to upload rate book: Upload failed"},
      {R"({"success":false,"error":" The workbook holds no rates "})",
       "Failed to upload rate book: The workbook holds no rates"},
  };
  dialogs_.chosen = chooseFile("book.xlsx");
  for (const auto& row : rows) {
    SCOPED_TRACE(row.reply);
    backend_.clearRequests();
    // A new hold for each row keeps the parser's reply back until the locked state has been
    // checked. The handler refers to `hold` and `row` by reference, which works because the upload
    // is run to its end within the same iteration.
    test::FakeHold hold;
    backend_.on("POST", "/go-api/file/rate-book-parser", [&](const test::FakeRequest&) {
      test::FakeResponse response = reply(200, row.reply);
      response.hold = hold;
      return response;
    });
    platform::Future<std::optional<ScreenNotice>> uploading = actions_.uploadRateBook(selector_);
    // The state is waited for here, unlike the export's, which is checked straight after the call.
    // The condition holds while the backend keeps its reply.
    ASSERT_TRUE(test::runLoopUntil([&] { return actions_.importing(); }, std::chrono::seconds(20)));
    EXPECT_EQ(actions_.menuLabel(), "Importing...");
    // The book is still the constructor's empty one, so an unlocked menu would answer "No rates to
    // export". No notice at all shows that the action was turned away.
    EXPECT_EQ(noticeText(run(actions_.exportCsv(selector_))), "(none)") << "the menu is locked";
    hold.release();
    EXPECT_EQ(noticeText(run(uploading)), row.toast);
    EXPECT_FALSE(actions_.importing());
    // The upload is the first request: the list was cleared at the top of the row, the refused
    // export sent nothing, and a reload follows only once the reply is in.
    const auto parts = test::multipartFormParts(backend_.requests().front());
    ASSERT_TRUE(parts && parts->size() == 1u);
    EXPECT_EQ(parts->front().name, "file");
    EXPECT_EQ(parts->front().fileName, "book.xlsx");
    EXPECT_EQ(parts->front().body, "PK fake workbook");
    const bool succeeded = row.toast.starts_with("Successfully");
    EXPECT_EQ(pageOffsets(), succeeded ? std::vector<std::string>{"0"} : std::vector<std::string>{})
        << "only a successful upload reloads";
  }

  // With nothing chosen the dialog answers null, as when it is closed. No request may follow and
  // the menu must not stay locked.
  dialogs_.chosen.reset();
  backend_.clearRequests();
  EXPECT_EQ(noticeText(run(actions_.uploadRateBook(selector_))), "(none)");
  EXPECT_TRUE(backend_.requests().empty());
  EXPECT_FALSE(actions_.importing());
}

TEST_F(RateBookActionsTest, DeletingAllCountsWhatWentAndReloadsEvenAfterAFailure) {
  // A reply without `deleted` counts as 0, and the singular is used for 1 alone. For the 403 the
  // client's error text is put after the action's own prefix.
  const struct {
    unsigned status;
    std::string reply;
    std::string toast;
  } rows[] = {
      {200, R"({"deleted":3})", "Deleted 3 rates successfully"},
      {200, R"({"deleted":1})", "Deleted 1 rate successfully"},
      {200, R"({})", "Deleted 0 rates successfully"},
      {403, R"({"error":"Not allowed"})",
       "Failed to delete all rates: AuthorizationError: Not allowed (code: FORBIDDEN)"},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.reply);
    backend_.clearRequests();
    backend_.respond("DELETE", "/go-api/user-products", row.status, row.reply);
    EXPECT_EQ(run(actions_.deleteAll()).text, row.toast);
    // Stops the test on an empty list, since `front()` on the next line is undefined for one.
    ASSERT_GE(backend_.requests().size(), 1u);
    EXPECT_EQ(backend_.requests().front().body, R"({"all":true})");
    // One page read from offset 0 is expected for the 403 as well, so the list shown matches the
    // server again whatever became of the deletion.
    EXPECT_EQ(pageOffsets(), (std::vector<std::string>{"0"}));
  }
}

TEST_F(RateBookActionsTest, CreatingSendsTheTrimmedFieldsAndRefusesABlankName) {
  backend_.respond("POST", "/go-api/user-products", 201, R"({"id":"p9"})");
  // Blank fields are left out, apart from the country, which is sent even when empty. A price that
  // is no number goes out as null and does not stop the creation, while a blank name does. An
  // empty `body` in a row stands for no POST at all.
  const struct {
    RateEditorTexts texts;
    std::string body;
    std::string toast;
  } rows[] = {
      {{.name = "  Batten  ", .price = " 12.5 ", .country = ""},
       R"({"name":"Batten","price":12.5,"country":""})",
       "Product created successfully"},
      {{.name = "Batten", .brand = " Acme ", .price = "twelve", .unit = "m", .country = "NZ"},
       R"({"name":"Batten","brand":"Acme","price":null,"unit":"m","country":"NZ"})",
       "Product created successfully"},
      {{.name = "   ", .price = "3"}, "", "Product name is required"},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.toast + " " + row.body);
    backend_.clearRequests();
    EXPECT_EQ(run(actions_.createProduct(row.texts)).text, row.toast);
    // Only POST bodies are gathered, so page reads to the same path would not disturb the
    // comparison.
    std::vector<std::string> posted;
    for (const test::RecordedRequest& request : backend_.requests())
      if (request.method == "POST") posted.push_back(request.body);
    EXPECT_EQ(posted, row.body.empty() ? std::vector<std::string>{} : std::vector<std::string>{row.body});
  }
}

TEST_F(RateBookActionsTest, ActionsDroppedWhileWaitingTellNothing) {
  serveBook(3);
  test::FakeHold hold;
  backend_.on("DELETE", "/go-api/user-products", [&](const test::FakeRequest&) {
    test::FakeResponse response = reply(200, R"({"deleted":3})");
    response.hold = hold;
    return response;
  });
  // A separate object on the heap, because the fixture's own `actions_` cannot be destroyed before
  // the test ends.
  auto actions = std::make_unique<RateBookActions>(FileProcessService(client_), listing_, [] {});
  platform::Future<ScreenNotice> deleting = actions->deleteAll();
  // The request must have reached the backend before the object goes; otherwise the test would not
  // cover a deletion that is waiting for its reply.
  ASSERT_TRUE(test::runLoopUntil([&] { return !backend_.requests().empty(); }, std::chrono::seconds(20)));
  actions.reset();
  hold.release();
  // The future still completes, so whoever waits on it is not left hanging, but it carries an
  // empty text, and the deletion's reply starts no reload.
  EXPECT_EQ(run(deleting).text, "");
  EXPECT_TRUE(pageOffsets().empty());
}

TEST_F(RateBookActionsTest, TheCalibrationReportIsSavedOnceAndACancelledSaveSaysNothing) {
  RateBookDialogs& dialogs = dialogs_;
  platform::FileSelectorClient& selector = selector_;
  CalibrationReportActions actions;
  dialogs.holdSave = true;
  platform::Future<std::optional<ScreenNotice>> first = actions.download(selector, "<html>a</html>");
  ASSERT_TRUE(test::runLoopUntil([&] { return static_cast<bool>(dialogs.held); }, std::chrono::seconds(10)));
  EXPECT_TRUE(actions.downloading());
  // Started while the first save dialog is still open. It completes without a notice, and the
  // single entry in `suggested` below shows that it never reached the dialog.
  platform::Future<std::optional<ScreenNotice>> second = actions.download(selector, "<html>b</html>");
  EXPECT_EQ(noticeText(run(second)), "(none)");
  // Must be cleared before the last download of this test, which would otherwise be held with
  // nobody to answer it. The reply already in `held` is not affected.
  dialogs.holdSave = false;
  dialogs.held();
  EXPECT_EQ(noticeText(run(first)), "Report downloaded");
  EXPECT_FALSE(actions.downloading());
  EXPECT_EQ(dialogs.suggested, (std::vector<std::string>{"calibration-report.html"}));
  EXPECT_EQ(dialogs.saved, (std::vector<std::string>{"<html>a</html>"}));
  dialogs.cancelSave = true;
  EXPECT_EQ(noticeText(run(actions.download(selector, "<p>x</p>"))), "(none)");
  EXPECT_FALSE(actions.downloading());
}

TEST_F(RateBookActionsTest, TheCalibrationReportOpensFromAPrivateFileOrTellsWhyNot) {
  CalibrationReportActions actions;
  std::string launched;
  // The launcher is passed in, so no browser starts. It is handed the file's URI and tells by its
  // result whether the opening worked.
  const auto opened = test::runUntilComplete(actions.openInBrowser("<h1>Rates</h1>", [&](const std::string& uri) {
    launched = uri;
    return true;
  }));
  EXPECT_EQ(noticeText(opened), "(none)");
  const std::filesystem::path file = privateTempDirectory() / "calibration-report.html";
  EXPECT_EQ(launched, "file://" + file.string());
  std::ifstream in(file);
  EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), "<h1>Rates</h1>");
  struct stat fileStat {};
  struct stat folderStat {};
  ASSERT_EQ(::stat(file.c_str(), &fileStat), 0);
  ASSERT_EQ(::stat(file.parent_path().c_str(), &folderStat), 0);
  // Masking with 0777 drops the file type bits that `st_mode` also carries. What remains lets the
  // owner alone read the report or enter its folder.
  EXPECT_EQ(fileStat.st_mode & 0777, 0600U);
  EXPECT_EQ(folderStat.st_mode & 0777, 0700U);
  // A launcher that answers false becomes an error notice naming the file without its folder, and
  // `opening()` is false again afterwards, so the action can be tried anew.
  const auto refused =
      test::runUntilComplete(actions.openInBrowser("<h1>Again</h1>", [](const std::string&) { return false; }));
  ASSERT_TRUE(refused.has_value());
  EXPECT_EQ(refused->severity, UserNotificationSeverity::error);
  EXPECT_EQ(noticeText(refused),
            "Could not open the report in a browser: Exception: Could not open \"calibration-report.html\" in "
            "a browser.");
  EXPECT_FALSE(actions.opening());
}

}  // namespace
}  // namespace tessarel
