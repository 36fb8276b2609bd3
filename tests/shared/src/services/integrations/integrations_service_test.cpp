// The integrations client against the fake backend on loopback in virtual time: what each operation sends, how it
// reads the answer, what it logs and how often a failure is recorded.

#include "shared/src/services/integrations/integrations_service.h"

#include <gtest/gtest.h>

#include <string>
#include <typeinfo>
#include <vector>

#include "shared/src/models/integrations/generic_integration_settings.h"
#include "tests/app/services/api/api_client_test_fixture.h"
#include "tests/shared/src/files/log_records.h"

namespace tessarel {
namespace {

using namespace test::api_test_names;

using SettingsList = std::vector<std::shared_ptr<const IntegrationSettings>>;

// "<kind> <integrationId>" for each record.
std::string settingsKinds(const SettingsList& list) {
  std::string text = "settings";
  for (const auto& settings : list) {
    const IntegrationSettings& record = *settings;
    // A pointer dynamic_cast gives null when the record is of another class, so the chain moves on
    // until one fits. Whatever matches none of the four is reported as generic. The class is
    // tested here, not the id, because the two can differ.
    const char* kind = dynamic_cast<const FergusSettings*>(&record)       ? "fergus"
                       : dynamic_cast<const XeroSettings*>(&record)       ? "xero"
                       : dynamic_cast<const QuickBooksSettings*>(&record) ? "quickbooks"
                       : dynamic_cast<const MyobSettings*>(&record)       ? "myob"
                                                                          : "generic";
    // The id is printed exactly as the record holds it. A leading blank therefore shows: " Fergus"
    // gives "fergus: Fergus".
    text += std::string(" ") + kind + ":" + record.integrationId();
  }
  return text;
}

std::string exportText(const std::shared_ptr<const ExportResponse>& answer) { return answer->toString(); }

std::shared_ptr<const ExportRequest> fergusRequest(std::string assessmentId) {
  // The expected bodies below show how these texts are converted: "12" is sent as the number 12,
  // "x" is no number and is sent as 0, and the absent value adds no key.
  return std::make_shared<FergusExportRequest>(std::move(assessmentId), "12", std::nullopt, "x");
}

// One record but a total of 51, so a test can tell the number of items on the page from the total.
constexpr const char* kPage = R"({"customers":[{"id":7,"customerFullName":"Acme"}],"total":51,"hasMore":true})";

// The failures recorded for `url` by the central error handler.
std::size_t apiErrorsFor(const std::string& url) {
  std::size_t count = 0;
  for (const Json& record : AppLoggingService::instance().bufferedRecords()) {
    // The whole text must match, so the caller passes the full URL including the base. Records
    // without a context are passed over.
    if (record.contains("context") && record["context"] == "API Error: " + url) ++count;
  }
  return count;
}

class IntegrationsServiceTest : public test::ApiClientTest {
 protected:
  // A fixture is constructed anew for each test, so recording has started before the test body
  // makes its first call.
  IntegrationsServiceTest() { test::startRecordingLogs(); }
};

// Each row gives a label, the expected method, path, query and body, the reply to serve, the call
// to make and the outcome as text. Ids in the path column stand in plain form, such as "in 1",
// while the query column shows them encoded, such as i%2F1. A failure's outcome is the error's
// class followed by its code or the offending key.
TEST_F(IntegrationsServiceTest, EachOperationSendsItsRequestAndReadsItsAnswer) {
  // The record sits under a "customer" key, and the create calls must unwrap it.
  const std::string created = R"({"customer":{"id":9,"customerFullName":"Acme"}})";
  runCases({
      {"settings are read by the trimmed, lower-cased id", "GET", "/go-api/integrations", "", "",
       reply(
           200,
           R"({"integrations":[{"integrationId":" Fergus"},{"integrationId":"QuickBooks"},{"integrationId":"acme"}]})"),
       [](ClientPtr c) { return described(IntegrationsService(c).listIntegrations(), settingsKinds); },
       "settings fergus: Fergus quickbooks:QuickBooks generic:acme"},
      {"no integrations key lists none", "GET", "/go-api/integrations", "", "", reply(200, "{}"),
       [](ClientPtr c) { return described(IntegrationsService(c).listIntegrations(), settingsKinds); }, "settings"},
      {"instances take the kind asked for", "GET", "/go-api/integrations/xero/instances", "", "",
       reply(200, R"({"instances":[{"integrationId":"fergus","instanceId":"i1"}]})"),
       [](ClientPtr c) { return described(IntegrationsService(c).listInstances("xero"), settingsKinds); },
       "settings xero:fergus"},
      {"an element that is no object fails the list", "GET", "/go-api/integrations", "", "",
       reply(200, R"({"integrations":[3]})"),
       [](ClientPtr c) { return described(IntegrationsService(c).listIntegrations(), settingsKinds); },
       "JsonTypeError integrations"},
      {"a create posts the name and the auth", "POST", "/go-api/integrations/fergus/instances", "",
       R"({"displayName":"Main","auth":{"integrationId":"fergus","apiToken":"tok"},"customSettings":{"a":1}})",
       reply(201),
       [](ClientPtr c) {
         // Custom settings are sent when given and the key is left out otherwise, while a missing
         // token is sent as null. The answer's body is not decoded, so the plain text "created" in
         // the next row still counts as done. The service is a temporary that is gone once the
         // lambda returns, so an operation finishing later must hold on to what it needs itself.
         return done(IntegrationsService(c).createInstance("Main", FergusAuth{"tok"}, Json{{"a", 1}}));
       },
       "done"},
      {"a create answered 200 is the answer", "POST", "/go-api/integrations/fergus/instances", "",
       R"({"displayName":"Main","auth":{"integrationId":"fergus","apiToken":null}})", reply(200, "created"),
       [](ClientPtr c) { return done(IntegrationsService(c).createInstance("Main", FergusAuth{})); }, "done"},
      {"a refused create is the client's error", "POST", "/go-api/integrations/fergus/instances", "",
       R"({"displayName":"Main","auth":{"integrationId":"fergus","apiToken":null}})", reply(400, R"({"error":"bad"})"),
       [](ClientPtr c) { return done(IntegrationsService(c).createInstance("Main", FergusAuth{})); },
       "ValidationError VALIDATION_ERROR"},
      {"an update sends only what is given", "PUT", "/go-api/integrations/fergus/instances/in 1", "",
       R"({"auth":{"integrationId":"fergus","apiToken":null}})", reply(200),
       [](ClientPtr c) { return done(IntegrationsService(c).updateInstance("in 1", std::nullopt, FergusAuth{})); },
       "done"},
      {"a delete addresses the instance", "DELETE", "/go-api/integrations/fergus/instances/i1", "", "", reply(200),
       [](ClientPtr c) { return done(IntegrationsService(c).deleteInstance("i1")); }, "done"},
      {"the default is posted with an empty object", "POST", "/go-api/integrations/fergus/instances/i1/default", "",
       "{}", reply(200), [](ClientPtr c) { return done(IntegrationsService(c).setDefaultInstance("i1")); }, "done"},
      {"disable deletes the integration", "DELETE", "/go-api/integrations/xero", "", "", reply(200),
       [](ClientPtr c) { return done(IntegrationsService(c).disable("xero")); }, "done"},
      {"an export through the integration", "POST", "/go-api/integrations/fergus/export/A", "",
       R"({"assessmentId":"A","overrides":{"customerId":12,"jobId":0}})",
       reply(200, R"({"success":false,"message":"No job","fergusJobId":"J1"})"),
       [](ClientPtr c) {
         // The assessment id is sent twice, in the path and in the body. An answer with success
         // false is still an answer: status 200 yields a response object carrying the message, not
         // an error.
         return described(IntegrationsService(c).exportAssessment("fergus", fergusRequest("A")), exportText);
       },
       "FergusExportResponse(success: false, message: No job, fergusJobId: J1, externalUrl: null)"},
      {"an export through an instance, ids encoded", "POST", "/go-api/integrations/xero/instances/i/1/export/A", "",
       R"({"assessmentId":"A","overrides":{"customerId":12,"jobId":0}})",
       reply(200, R"({"success":true,"xeroQuoteId":"Q"})"),
       [](ClientPtr c) {
         // The slash in "i/1" has to be encoded, or it would split the id into two path segments.
         // The id passed in decides the response class, so a Fergus request sent to xero is
         // answered as a XeroExportResponse.
         return described(IntegrationsService(c).exportWithInstance("xero", "i/1", fergusRequest("A")), exportText);
       },
       "XeroExportResponse(success: true, message: , xeroQuoteId: Q, externalUrl: null)"},
      {"another id reads as Fergus", "POST", "/go-api/integrations/Xero/export/A", "",
       R"({"assessmentId":"A","overrides":{"customerId":12,"jobId":0}})", reply(200, R"({"success":true})"),
       [](ClientPtr c) {
         // Exports match the id exactly: "Xero" is not "xero", so the answer is read as a
         // FergusExportResponse, and the path keeps the capital. Reading settings differs, as it
         // ignores letter case.
         return described(IntegrationsService(c).exportAssessment("Xero", fergusRequest("A")), exportText);
       },
       "FergusExportResponse(success: true, message: , fergusJobId: null, externalUrl: null)"},
      {"an export answered 202 is the answer", "POST", "/go-api/integrations/myob/export/A", "",
       R"({"assessmentId":"A","overrides":{"customerId":12,"jobId":0}})",
       reply(202, R"({"success":true,"myobInvoiceUid":"u"})"),
       [](ClientPtr c) {
         // Status 202 is accepted like 200. A message missing from the answer reads as empty text,
         // a missing link as null.
         return described(IntegrationsService(c).exportAssessment("myob", fergusRequest("A")), exportText);
       },
       "MyobExportResponse(success: true, message: , myobInvoiceUid: u, externalUrl: null)"},
      {"customers without search or instance", "GET", "/go-api/integrations/fergus/customers", "limit=50&offset=0", "",
       reply(200, kPage),
       [](ClientPtr c) {
         // An absent instance and an empty search both leave their key out of the query; limit and
         // offset are sent regardless. The outcome counts the items, 1, not the total of 51.
         return described(IntegrationsService(c).getFergusCustomers(std::nullopt, 0, ""),
                          [](const FergusCustomerListResponse& page) { return std::to_string(page.items->size()); });
       },
       "1"},
      {"the next page with a search and an instance", "GET", "/go-api/integrations/fergus/sites",
       "search=a+%26+b&limit=50&offset=50&instanceId=i%2F1", "",
       reply(200, R"({"sites":[],"total":0,"hasMore":false})"),
       [](ClientPtr c) {
         // The offset counts records, not pages, so the second page of 50 starts at 50. The
         // ampersand in the search must become %26, or the server would read it as the start of
         // another parameter; blanks become plus signs.
         return described(IntegrationsService(c).getFergusSites("i/1", 50, "a & b"),
                          [](const FergusSiteListResponse& page) { return std::to_string(page.total); });
       },
       "0"},
      {"jobs of a customer", "GET", "/go-api/integrations/fergus/customers/7/jobs", "limit=50&offset=0", "",
       reply(200, R"({"jobs":[],"total":0,"hasMore":false})"),
       [](ClientPtr c) {
         // The customer id goes into the path, and the empty text adds nothing to the query.
         return described(IntegrationsService(c).getFergusJobsByCustomer(7, "", 0),
                          [](const FergusJobListResponse& page) { return std::to_string(page.items->size()); });
       },
       "0"},
      {"a customer with only a name", "POST", "/go-api/integrations/fergus/customers", "",
       R"({"customerFullName":"Acme"})", reply(201, created),
       [](ClientPtr c) {
         // With no contact field set, the body has no mainContact object at all.
         return described(IntegrationsService(c).createFergusCustomer({.customerFullName = "Acme"}),
                          [](const FergusCustomer& customer) { return std::to_string(customer.id); });
       },
       "9"},
      {"a customer with an empty e-mail and a phone", "POST", "/go-api/integrations/fergus/customers", "instanceId=i1",
       R"({"customerFullName":"Acme","mainContact":{"firstName":"Al","contactItems":[{"type":"phone","value":"021"}]}})",
       reply(201, created),
       [](ClientPtr c) {
         // A first name or phone brings in mainContact. The empty e-mail is treated as not given,
         // so contactItems holds the phone alone. The instance id travels in the query, not in the
         // body.
         return described(IntegrationsService(c).createFergusCustomer(
                              {.customerFullName = "Acme", .firstName = "Al", .email = "", .phone = "021"}, "i1"),
                          [](const FergusCustomer& customer) { return customer.customerFullName; });
       },
       "Acme"},
      {"a create answer without its record fails", "POST", "/go-api/integrations/fergus/customers", "",
       R"({"customerFullName":"Acme"})", reply(201, "{}"),
       [](ClientPtr c) {
         // A 201 status is not enough: without the "customer" record the call fails, and the error
         // names the missing key.
         return described(IntegrationsService(c).createFergusCustomer({.customerFullName = "Acme"}),
                          [](const FergusCustomer& customer) { return customer.customerFullName; });
       },
       "JsonTypeError customer"},
      {"a site with no city, postcode or contact", "POST", "/go-api/integrations/fergus/sites", "",
       R"({"name":"Yard","siteAddress":{"address1":"1 Main St"}})", reply(201, R"({"site":{"id":3,"name":"Yard"}})"),
       [](ClientPtr c) {
         // The street is sent as address1 inside siteAddress, and the unset city, postcode and
         // contact add no keys.
         return described(IntegrationsService(c).createFergusSite({.name = "Yard", .streetAddress = "1 Main St"}),
                          [](const FergusSite& site) { return std::to_string(site.id); });
       },
       "3"},
      {"a job carries all four keys", "POST", "/go-api/integrations/fergus/jobs", "",
       R"({"title":"Roof","description":"","customerId":7,"siteId":3})",
       reply(201, R"({"job":{"id":5,"jobNo":"J-5","title":"Roof","jobType":"Quote","status":"Active",)"
                  R"("customerId":7,"createdAt":"2026-01-01T00:00:00Z","updatedAt":"2026-01-01T00:00:00Z"}})"),
       [](ClientPtr c) {
         // The empty description is still sent, unlike an empty e-mail for a customer. Customer
         // and site ids are both plain numbers here, so the expected body, with 7 and 3 under
         // their keys, is what catches a swap. The job number is read from "jobNo".
         return described(IntegrationsService(c).createFergusJob("Roof", "", 7, 3),
                          [](const FergusJob& job) { return job.jobNumber; });
       },
       "J-5"},
  });
}

// Callers can use the result without handling errors: a missing success key, an error status and
// an unreadable body all come back as false.
TEST_F(IntegrationsServiceTest, TheConnectionTestIsFalseOnAnyFailureAndNeverFails) {
  const struct {
    const char* label;
    FakeResponse reply;
    std::string outcome;
  } cases[] = {
      {"success", reply(200, R"({"success":true})"), "true"},
      {"an empty object", reply(200, "{}"), "false"},
      {"a server error", reply(500, R"({"error":"down"})"), "false"},
      {"no JSON", reply(200, "<html>"), "false"},
  };
  for (const auto& row : cases) {
    SCOPED_TRACE(row.label);
    // The handler runs later, when the request arrives, so it keeps its own copy of the reply.
    // Every row registers the same route again, which relies on the newest handler taking over.
    backend_.on("GET", "/go-api/integrations/fergus/test", [reply = row.reply](const FakeRequest&) { return reply; });
    EXPECT_EQ(outcomeOf(described(IntegrationsService(client_).testConnection(),
                                  [](bool ok) { return std::string(ok ? "true" : "false"); })),
              row.outcome);
  }
}

TEST_F(IntegrationsServiceTest, ANetworkFailureOfTheConnectionTestIsFalse) {
  // Points the client at a loopback port where no server is expected, so the call fails without an
  // HTTP answer, a different path from the error replies above. It must be set before the call
  // starts.
  Config::overrideRestBaseUrl("http://127.0.0.1:1");
  EXPECT_EQ(outcomeOf(described(IntegrationsService(client_).testConnection(),
                                [](bool ok) { return std::string(ok ? "true" : "false"); })),
            "false");
}

TEST_F(IntegrationsServiceTest, ACallLogsItsStartAndSuccessInWholeMilliseconds) {
  backend_.respond("GET", "/go-api/integrations/fergus/customers", 200, kPage);
  EXPECT_EQ(outcomeOf(described(IntegrationsService(client_).getFergusCustomers(std::nullopt, 0, "ac"),
                                [](const FergusCustomerListResponse& page) { return std::to_string(page.total); })),
            "51");
  const std::vector<Json> started = test::logRecords("Fetching Fergus customers");
  ASSERT_EQ(started.size(), 1U);
  const Json& properties = started[0];
  // The logged endpoint is the full URL with its query. No instance was passed, so no instanceId
  // appears.
  EXPECT_EQ(properties["endpoint"],
            backend_.baseUrl() + "/go-api/integrations/fergus/customers?search=ac&limit=50&offset=0");
  EXPECT_EQ(properties["search"], "ac");
  // Numbers and flags are logged as text, hence "50" and "true" in quotes.
  EXPECT_EQ(properties["limit"], "50");
  const std::vector<Json> fetched = test::logRecords("Fergus customers fetched successfully");
  ASSERT_EQ(fetched.size(), 1U);
  // The count is the number of records on this page, not the total of 51 that the call answers.
  EXPECT_EQ(fetched[0]["count"], "1");
  EXPECT_EQ(fetched[0]["hasMore"], "true");
  const std::string duration = fetched[0]["duration"];
  // Needed beside the digit check, because searching an empty text for a non-digit also finds
  // nothing and would pass.
  EXPECT_FALSE(duration.empty());
  // The elapsed time cannot be predicted, so its form is checked instead: "12" passes, "12.5" and
  // "12ms" fail.
  EXPECT_EQ(duration.find_first_not_of("0123456789"), std::string::npos) << duration;
}

// A failure may pass through several layers on its way to the caller, and more than one of them
// recording it would raise the count by two. Both an error status and a 200 answer that cannot be
// decoded must follow this rule; in the second row isEnabled is a text where a boolean is
// required.
TEST_F(IntegrationsServiceTest, AFailureIsRecordedOnceAndPassedOn) {
  // Must equal the URL in the recorded context character for character, or apiErrorsFor would
  // count zero.
  const std::string url = backend_.baseUrl() + "/go-api/integrations/fergus/instances";
  const struct {
    const char* label;
    FakeResponse reply;
    std::string outcome;
  } cases[] = {
      {"a refusal", reply(400, R"({"error":"bad"})"), "ValidationError VALIDATION_ERROR"},
      {"an answer that does not decode", reply(200, R"({"instances":[{"isEnabled":"yes"}]})"),
       "JsonTypeError isEnabled"},
  };
  for (const auto& row : cases) {
    SCOPED_TRACE(row.label);
    backend_.on("GET", "/go-api/integrations/fergus/instances",
                [reply = row.reply](const FakeRequest&) { return reply; });
    // The log buffer is not emptied between rows, so the second row still sees the first row's
    // record. Comparing with the count taken just before the call isolates what this call added.
    const std::size_t before = apiErrorsFor(url);
    // Runs the call to its end, so the count on the next line has to come after it.
    EXPECT_EQ(outcomeOf(described(IntegrationsService(client_).listInstances("fergus"), settingsKinds)), row.outcome);
    EXPECT_EQ(apiErrorsFor(url), before + 1);
  }
}

}  // namespace
}  // namespace tessarel
