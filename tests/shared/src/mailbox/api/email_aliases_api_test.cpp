#include "shared/src/mailbox/api/email_aliases_api.h"

#include <gtest/gtest.h>

#include "tests/app/services/api/api_client_test_fixture.h"

namespace tessarel {
namespace {

using namespace test::api_test_names;

class EmailAliasesApiTest : public test::ApiClientTest {};

Future<std::string> aliasText(Future<EmailAliasView> call) {
  return described(std::move(call), [](const EmailAliasView& alias) { return alias.localPart + " " + alias.label; });
}

TEST_F(EmailAliasesApiTest, EachCallSendsItsRequestAndReadsItsAnswer) {
  runCases({
      {"a list with its defaults", "GET", "/go-api/email-aliases", "", "",
       reply(200, R"({"aliases": [{"localPart": "enquiries"}, "x"], "domain": " mail.example.com "})"),
       [](ClientPtr c) {
         return described(EmailAliasesApi(c).listAliases(), [](const EmailAliasList& list) {
           return std::to_string(list.aliases.size()) + " " + list.domain + " " + list.scope + " " +
                  (list.canManage ? "manage" : "view");
         });
       },
       "1 mail.example.com user manage"},
      {"a company list the user may not manage", "GET", "/go-api/email-aliases", "", "",
       reply(200, R"({"scope": " company ", "canManage": false})"),
       [](ClientPtr c) {
         return described(EmailAliasesApi(c).listAliases(), [](const EmailAliasList& list) {
           return list.scope + " " + (list.canManage ? "manage" : "view");
         });
       },
       "company view"},
      {"a create without local part", "POST", "/go-api/email-aliases", "",
       R"({"label":"Invoices","target":"supplier_invoice"})",
       reply(200, R"({"localPart": "inv-7", "label": "Invoices"})"),
       [](ClientPtr c) { return aliasText(EmailAliasesApi(c).createAlias("Invoices", "", EmailAliasTarget::invoice)); },
       "inv-7 Invoices"},
      {"a create with local part", "POST", "/go-api/email-aliases", "",
       R"({"label":"Mail","target":"general","localPart":"office"})", reply(200, R"({"localPart": "office"})"),
       [](ClientPtr c) {
         return aliasText(EmailAliasesApi(c).createAlias("Mail", "office", EmailAliasTarget::general));
       },
       "office "},
      {"a rename sends only the new local part to the old path", "PATCH", "/go-api/email-aliases/accounts", "",
       R"({"localPart":"invoices"})", reply(200, R"({"localPart": "invoices"})"),
       [](ClientPtr c) {
         return aliasText(EmailAliasesApi(c).updateAlias("accounts", std::nullopt, std::string("invoices")));
       },
       "invoices "},
      {"the blocked senders go whole", "PATCH", "/go-api/email-aliases/accounts", "",
       R"({"blockedSenders":["@spam.example","jo@x.com"]})", reply(200, R"({"localPart": "accounts"})"),
       [](ClientPtr c) {
         return aliasText(
             EmailAliasesApi(c).updateAlias("accounts", std::vector<std::string>{"@spam.example", "jo@x.com"}));
       },
       "accounts "},
      {"an availability answer with its defaults", "GET", "/go-api/email-aliases/availability",
       "localPart=o'brien%20jr", "", reply(200, "{}"),
       [](ClientPtr c) {
         return described(EmailAliasesApi(c).checkAvailability("o'brien jr"), [](const EmailAliasAvailability& a) {
           return std::string(a.available ? "free" : "taken") + " [" + a.reason + "]";
         });
       },
       "taken []"},
      {"an empty answer is no object", "GET", "/go-api/email-aliases/availability", "localPart=x", "", reply(200, ""),
       [](ClientPtr c) {
         return described(EmailAliasesApi(c).checkAvailability("x"),
                          [](const EmailAliasAvailability& a) { return a.reason; });
       },
       "JsonTypeError checkEmailAliasAvailability"},
  });
}

}  // namespace
}  // namespace tessarel
