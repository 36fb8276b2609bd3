// The contacts client against the fake backend on loopback in virtual time: what each call sends, the checks every
// reply must pass, and the confirmation that a write's stored contact echoes what was sent.

#include "shared/src/crm/contacts_api.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

#include "platform/http/argument_error.h"
#include "tests/app/services/api/api_client_test_fixture.h"
#include "tests/shared/src/crm/persisted_contacts.h"

namespace tessarel {
namespace {

using namespace test::api_test_names;

// ContactWriteTest registers its handlers with this path as a prefix, so that one handler answers
// both the collection and a single contact's path below it.
constexpr const char* kContacts = "/go-api/marketing/contacts";
constexpr const char* kApiFunnelPath = "/go-api/marketing/contacts/funnel";

// A persisted contact holding null under `key`.
Json withNull(const std::string& key) {
  // The null is assigned directly because test::withChanges takes a null as the removal of the
  // key, and a null value and a missing key are different cases for the checks.
  Json contact = test::persistedContact();
  contact[key] = nullptr;
  return contact;
}

// The list's reply of `items` (a list, so that one contact stays a list of one).
Json pageOf(const std::vector<Json>& items, const Json& extra = Json::object()) {
  // The total follows the number of items, so a page is consistent by default. extra is applied
  // last and can therefore override a count or, with a null, take it out.
  return test::withChanges(Json{{"items", items}, {"total", items.size()}, {"offset", 0}, {"limit", 100}}, extra);
}

Json activity(const Json& extra) {
  // The smallest activity that the checks accept is a note; extra replaces its keys, so a case
  // spells out just what it is about.
  return test::withChanges(Json{{"uid", "a-1"}, {"activityType", "NOTE"}, {"createdAt", "2026-05-01T10:00:00Z"}},
                           extra);
}

// The funnel of three contacts: two leads, one customer, one overdue, one priority contact.
Json apiFunnelJson() {
  Json stages = Json::array();
  for (const char* stage :
       {"LEAD", "MARKETING_QUALIFIED", "SALES_QUALIFIED", "OPPORTUNITY", "CUSTOMER", "EVANGELIST", "OTHER"}) {
    // The seven stages are listed with their zeros, and the counts add up to the total: 2 leads +
    // 1 customer = 3.
    const int count = std::string(stage) == "LEAD" ? 2 : std::string(stage) == "CUSTOMER" ? 1 : 0;
    stages.push_back(Json{{"stage", stage}, {"count", count}});
  }
  // The remaining figures agree with that total as well: the statuses count 2 + 1 = 3, one overdue
  // contact is no more than three, and the priority contact is a lead and not a customer. Each
  // funnel case breaks or varies this starting point.
  return Json{{"summary",
               {{"total", 3},
                {"byStage", stages},
                {"byStatus", {{{"status", "NEW"}, {"count", 2}}, {{"status", "CONNECTED"}, {"count", 1}}}},
                {"overdueFollowUps", 1}}},
              {"topPriority",
               {{{"id", "c-1"}, {"displayName", "Ace"}, {"stage", "LEAD"}, {"icpScore", 90}, {"reason", "Overdue"}}}}};
}

class ContactsApiTest : public test::ApiClientTest {
 protected:
  // The client object is made anew for each call over the fixture's client_, so the calls of a
  // test share the connection side and the fake backend but no ContactsApi.
  ContactsApi api() const { return ContactsApi(client_); }

  // The outcome of `call` as text: what `describe` makes of its value, or its failure's message.
  template <class T, class Describe>
  std::string outcome(platform::Future<T> call, Describe describe) {
    // The caller has already started the call when this try is entered, so an error is turned into
    // text here when it comes through the future. A refused argument is expected to arrive that
    // way too.
    try {
      // A future of void has no value to hand on, so describe is then called without an argument,
      // as the delete test does.
      if constexpr (std::is_void_v<T>) {
        test::runUntilComplete(std::move(call), 10s);
        return describe();
      } else {
        return describe(test::runUntilComplete(std::move(call), 10s));
      }
    } catch (const std::exception& error) {
      // An ArgumentError also shows which argument was refused: a blank id gives "argument id: id
      // is required". Other errors give their message alone, so the prefix in an expected text
      // also tells the kind of error.
      if (const auto* argument = dynamic_cast<const platform::ArgumentError*>(&error)) {
        return "argument " + argument->name() + ": " + argument->message();
      }
      return error.what();
    }
  }

  // The reply is registered before the call is made. A page that passes is described by its number
  // of items, so "1" means success and any longer text is an error message.
  std::string listOutcome(const Json& reply) {
    backend_.respond("GET", kContacts, 200, reply.dump());
    return outcome(api().listContacts({}), [](const ContactPage& page) { return std::to_string(page.items.size()); });
  }
};

// The check of a page has a single message for its failures, whether the counts, the items or one
// field of one contact is wrong.
constexpr const char* kPageFails = "listContacts response missing items, pagination, or valid contact fields";

// One bad contact refuses the whole page: in the lower-case status row the first contact is valid
// and the second is not. This is stricter than Contact::fromJson, which reads an unknown status as
// NEW.
TEST_F(ContactsApiTest, APageMustHaveItsCountsAndOnlyValidContacts) {
  // The scores -1 and 100.5 lie just outside the accepted range, whose upper end 100 passes
  // further down. A stage change needs a transition id in lower-case hex and two different stages.
  // Here doNotContact and tags may be missing but not null.
  const std::vector<std::pair<std::string, Json>> failing = {
      {"limit 0", pageOf({test::persistedContact()}, {{"limit", 0}})},
      {"total -1", pageOf({test::persistedContact()}, {{"total", -1}})},
      {"no total", pageOf({test::persistedContact()}, {{"total", nullptr}})},
      {"no items", pageOf({}, {{"items", nullptr}})},
      {"a lower-case status",
       pageOf({test::persistedContact(), test::persistedContact({{"uid", "c-2"}, {"status", "new"}})})},
      {"no id at all", pageOf({test::persistedContact({{"uid", " "}})})},
      {"doNotContact null", pageOf({withNull("doNotContact")})},
      {"tags null", pageOf({withNull("tags")})},
      {"icpScore 100.5", pageOf({test::persistedContact({{"icpScore", 100.5}})})},
      {"icpScore -1", pageOf({test::persistedContact({{"icpScore", -1}})})},
      {"a stage change with an upper-case hex id",
       pageOf({test::persistedContact(
           {{"activities", Json::array({activity({{"activityType", "STAGE_CHANGE"},
                                                  {"transitionId", "6F1C2A9E-3B4D-4E8A-9C1F-2D7E5A8B0C11"},
                                                  {"fromStage", "LEAD"},
                                                  {"toStage", "CUSTOMER"}})})}})})},
      {"a stage change between equal stages",
       pageOf({test::persistedContact(
           {{"activities", Json::array({activity({{"activityType", "STAGE_CHANGE"},
                                                  {"transitionId", "6f1c2a9e-3b4d-4e8a-9c1f-2d7e5a8b0c11"},
                                                  {"fromStage", "LEAD"},
                                                  {"toStage", "LEAD"}})})}})})},
      {"a lower-case note",
       pageOf({test::persistedContact({{"activities", Json::array({activity({{"activityType", "note"}})})}})})},
      {"a deal without a stage", pageOf({test::persistedContact({{"deals",
                                                                  {{{"uid", "d-1"},
                                                                    {"name", "Roof"},
                                                                    {"createdAt", "2026-05-01T10:00:00Z"},
                                                                    {"updatedAt", "2026-05-01T10:00:00Z"}}}}})})},
  };
  // The label is streamed so that a failure names its row, since the expected message is the same
  // for the whole table.
  for (const auto& [label, reply] : failing) EXPECT_EQ(listOutcome(reply), kPageFails) << label;
  // The counts may arrive as text; the record then refuses them.
  EXPECT_EQ(listOutcome(pageOf({test::persistedContact()}, {{"total", "1"}})),
            R"(JSON field "total": expected integer, found string)");

  // These rows are the near neighbours of the refused ones. A blank uid is accepted when an id
  // stands beside it, blanks around STAGE_CHANGE are ignored, and the transition id "x" passes
  // because the activity is a note.
  const std::vector<std::pair<std::string, Json>> passing = {
      {"a blank uid beside an id", pageOf({test::persistedContact({{"uid", " "}, {"id", "i-1"}})})},
      {"no doNotContact and no tags", pageOf({test::persistedContact()})},
      {"icpScore 100", pageOf({test::persistedContact({{"icpScore", 100}, {"doNotContact", false}, {"tags", {"a"}}})})},
      {"a stage change with a canonical id",
       pageOf({test::persistedContact(
           {{"activities", Json::array({activity({{"activityType", " STAGE_CHANGE "},
                                                  {"transitionId", "6f1c2a9e-3b4d-4e8a-9c1f-2d7e5a8b0c11"},
                                                  {"fromStage", "LEAD"},
                                                  {"toStage", "CUSTOMER"}})})}})})},
      {"a note with any transition id",
       pageOf({test::persistedContact({{"activities", Json::array({activity({{"transitionId", "x"}})})}})})},
      {"an empty page", pageOf({})},
  };
  for (const auto& [label, reply] : passing) {
    // The expected text is taken from the reply itself, so the empty page expects "0" and the
    // others "1".
    EXPECT_EQ(listOutcome(reply), std::to_string(reply["items"].size())) << label;
  }
  // A reply that is no object is told apart from an object with wrong fields by its own message.
  EXPECT_EQ(listOutcome(Json::array()), "listContacts response must be a JSON object");
}

TEST_F(ContactsApiTest, TheListSendsTheFiltersQueryAndRefusesABadOneBeforeSending) {
  // An empty page is a valid reply, so the call completes and the test can look at the request
  // alone.
  backend_.respond("GET", kContacts, 200, pageOf(Json::array()).dump());
  (void)test::runUntilComplete(api().listContacts({.tags = {"roof repair"}, .categories = {"supplier"}}));
  ASSERT_EQ(backend_.requests().size(), 1U);
  // The query is form-encoded, so the blank in the tag is sent as a plus sign. The category is
  // already in its wire form, and the window is sent although the filter did not set it.
  EXPECT_EQ(backend_.requests()[0].query, "tags=roof+repair&category=SUPPLIER&offset=0&limit=100");
  EXPECT_EQ(outcome(api().listContacts({.categories = {"vendor"}}), [](const ContactPage&) { return "ok"; }),
            "argument categories: invalid contact category: must be one of SUPPLIER, SUBCONTRACTOR, CLIENT");
  // The count is still 1 after the second call, which shows that the bad category was refused
  // before a request was made.
  EXPECT_EQ(backend_.requests().size(), 1U);
}

TEST_F(ContactsApiTest, TheFunnelMustBeConsistentWithItself) {
  // Every case starts from a fresh copy of the consistent funnel and applies its change to that,
  // so the cases do not affect one another.
  const auto funnelOutcome = [this](const std::function<void(Json&)>& change) {
    Json reply = apiFunnelJson();
    change(reply);
    backend_.respond("GET", kApiFunnelPath, 200, reply.dump());
    return outcome(api().getContactFunnel(), [](const ContactFunnel& funnel) {
      return "total " + std::to_string(funnel.summary.total) + ", " + std::to_string(funnel.topPriority.size());
    });
  };
  // Buckets 0 and 4 are LEAD and CUSTOMER. Swapping them leaves the sum at 3, so what is wrong is
  // their order and not their counts.
  const auto swap = [](Json& reply) { std::swap(reply["summary"]["byStage"][0], reply["summary"]["byStage"][4]); };
  // The total and the LEAD count are raised together so that the stage buckets still add up: 19 +
  // 1 = 20. The loop adds c-2 to c-11 to the c-1 already there, which makes eleven.
  const auto elevenPriorities = [](Json& reply) {
    reply["summary"]["total"] = 20;
    reply["summary"]["byStage"][0]["count"] = 19;
    for (int i = 2; i <= 11; ++i) {
      reply["topPriority"].push_back(
          {{"id", "c-" + std::to_string(i)}, {"displayName", "P"}, {"stage", "LEAD"}, {"reason", "r"}});
    }
  };
  // The blanks around the second NEW do not make it a status of its own, so NEW is counted twice.
  const auto newTwice = [](Json& reply) { reply["summary"]["byStatus"][1]["status"] = " NEW "; };
  // A funnel without contacts still needs its seven stage buckets, with zeros in them, while the
  // lists of statuses and priorities may be empty.
  const auto empty = [](Json& reply) {
    reply["summary"]["total"] = 0;
    reply["summary"]["overdueFollowUps"] = 0;
    for (Json& bucket : reply["summary"]["byStage"]) bucket["count"] = 0;
    reply["summary"]["byStatus"] = Json::array();
    reply["topPriority"] = Json::array();
  };
  // The message tells which check refused the reply. Removing bucket 6 takes out OTHER with its
  // count of 0, so the sum stays 3 and the number of buckets is wrong. Setting bucket 1 to 1 keeps
  // seven buckets but makes the sum 2 + 1 + 1 = 4 against a total of 3. A status in lower case is
  // accepted here, though not in a contact of a page.
  const struct {
    std::string label;
    std::function<void(Json&)> change;
    std::string outcome;
  } cases[] = {
      {"as computed", [](Json&) {}, "total 3, 1"},
      {"stages out of order", swap, "getContactFunnel response has invalid canonical stage buckets"},
      {"eleven priority contacts", elevenPriorities, "getContactFunnel response has inconsistent counts"},
      {"NEW twice", newTwice, "getContactFunnel response has invalid status counts"},
      {"a lower-case status counts", [](Json& r) { r["summary"]["byStatus"][1]["status"] = "connected"; },
       "total 3, 1"},
      {"total 0 with seven zero buckets", empty, "total 0, 0"},
      {"more overdue than contacts", [](Json& r) { r["summary"]["overdueFollowUps"] = 4; },
       "getContactFunnel response has inconsistent counts"},
      {"six buckets", [](Json& r) { r["summary"]["byStage"].erase(6); },
       "getContactFunnel response has inconsistent counts"},
      {"buckets that do not add up", [](Json& r) { r["summary"]["byStage"][1]["count"] = 1; },
       "getContactFunnel response has inconsistent records"},
      {"a customer among the priorities", [](Json& r) { r["topPriority"][0]["stage"] = "CUSTOMER"; },
       "getContactFunnel response has inconsistent records"},
      {"no summary", [](Json& r) { r.erase("summary"); },
       "getContactFunnel response missing valid summary or priority contacts"},
      {"counts as text", [](Json& r) { r["summary"]["total"] = "3"; },
       R"(JSON field "total": expected integer, found string)"},
  };
  for (const auto& row : cases) EXPECT_EQ(funnelOutcome(row.change), row.outcome) << row.label;
}

// The id is trimmed before it goes into the path, so " c-1 " asks for c-1.
TEST_F(ContactsApiTest, ADetailMustCarryTheIdAskedForAndABlankIdSendsNothing) {
  backend_.respond("GET", "/go-api/marketing/contacts/c-1", 200, Json{{"contact", test::persistedContact()}}.dump());
  const auto name = [](const Contact& contact) { return contact.displayName; };
  EXPECT_EQ(outcome(api().getContact(" c-1 "), name), "Ace Roofing");
  // The reply is a valid contact, but it is c-1 and not the c-2 that was asked for, and it is
  // refused for that reason.
  backend_.respond("GET", "/go-api/marketing/contacts/c-2", 200, Json{{"contact", test::persistedContact()}}.dump());
  EXPECT_EQ(outcome(api().getContact("c-2"), name), "getContact response missing valid persisted contact");
  // With an empty uid the match is made through the id c-3. The contact read from it still has an
  // empty uid, as the record keeps an empty uid beside an id, so the description ends after "uid
  // ".
  backend_.respond("GET", "/go-api/marketing/contacts/c-3", 200,
                   Json{{"contact", test::persistedContact({{"uid", ""}, {"id", "c-3"}})}}.dump());
  EXPECT_EQ(outcome(api().getContact("c-3"), [](const Contact& contact) { return "uid " + contact.uid; }), "uid ");
  // Earlier requests are cleared so that the empty list below speaks for the blank id alone.
  backend_.clearRequests();
  EXPECT_EQ(outcome(api().getContact("   "), name), "argument id: id is required");
  EXPECT_TRUE(backend_.requests().empty());
}

TEST_F(ContactsApiTest, IdsGoIntoThePathAsOneEncodedSegmentAndUuidsAsTheyAre) {
  // A bare 404 is enough, because the outcome is ignored and the test compares the path alone.
  backend_.onPrefix("GET", "/go-api/marketing/contacts/",
                    [](const test::FakeRequest&) { return test::FakeResponse{.status = 404, .body = ""}; });
  // In a path the slash becomes %2F and the blank %20, not the plus sign of the query. Without the
  // encoding "a/b c" would be two segments. The id ".." would name the parent path, and for it no
  // request is sent.
  for (const auto& [id, raw] : std::vector<std::pair<std::string, std::string>>{
           {"a/b c", "/go-api/marketing/contacts/a%2Fb%20c"},
           {"6f1c2a9e-3b4d-4e8a-9c1f-2d7e5a8b0c11", "/go-api/marketing/contacts/6f1c2a9e-3b4d-4e8a-9c1f-2d7e5a8b0c11"},
           {"..", ""}}) {
    backend_.clearRequests();
    (void)outcome(api().getContact(id), [](const Contact&) { return ""; });
    // rawPath is the path as it was sent, still encoded. An empty text stands for no request at
    // all, which is what the last row expects.
    EXPECT_EQ(backend_.requests().empty() ? "" : backend_.requests()[0].rawPath, raw) << id;
  }
}

TEST_F(ContactsApiTest, ADeleteMustBeConfirmedForThatContact) {
  // A delete yields no value, so the lambda without parameters supplies the text for success.
  const auto deleteOutcome = [this](const Json& reply) {
    backend_.respond("DELETE", "/go-api/marketing/contacts/c-1", 200, reply.dump());
    return outcome(api().deleteContact("c-1"), [] { return std::string("deleted"); });
  };
  constexpr const char* kFails = "deleteContact response missing matching delete confirmation";
  // The contact id in the reply is compared after trimming. deleted must be the boolean true: the
  // text "true" in the next case does not confirm anything.
  EXPECT_EQ(deleteOutcome({{"contactId", " c-1 "}, {"deleted", true}}), "deleted");
  EXPECT_EQ(deleteOutcome({{"contactId", "c-1"}, {"deleted", "true"}}), kFails);
  EXPECT_EQ(deleteOutcome({{"contactId", "c-2"}, {"deleted", true}}), kFails);
  EXPECT_EQ(deleteOutcome(Json::array()), "deleteContact response must be a JSON object");
}

TEST_F(ContactsApiTest, AFollowUpGoesInUtcAndMustComeBackAsTheSameInstant) {
  // In POSIX notation the sign is reversed: "<+12>-12" is a zone 12 hours ahead of UTC. It is set
  // before the local date is built, so that 09:00 on 1 June means 21:00 UTC on 31 May wherever the
  // test runs.
  setenv("TZ", "<+12>-12", 1);
  const std::string path = "/go-api/marketing/contacts/c-1/log-followup";
  const DateTime nineLocal = DateTime::local(2026, 6, 1, 9, 0);
  // stored is the follow-up date the backend answers with, independent of what was sent; the other
  // parameters go to the call. Requests are cleared on each run so that requests()[0] is the one
  // just made.
  const auto followUp = [&](const Json& stored, bool clear, std::optional<DateTime> next,
                            std::optional<std::string> note) {
    backend_.clearRequests();
    backend_.respond("POST", path, 200, Json{{"contact", test::persistedContact({{"nextFollowUpAt", stored}})}}.dump());
    return outcome(api().logContactFollowUp("c-1", clear, next, std::move(note)),
                   [](const Contact& contact) { return contact.uid; });
  };
  // The stored text differs from the one sent, but 09:00 at +12:00 is the same instant as 21:00
  // UTC the day before, so the write is confirmed.
  EXPECT_EQ(followUp("2026-06-01T09:00:00+12:00", false, nineLocal, " call "), "c-1");
  ASSERT_EQ(backend_.requests().size(), 1U);
  // The note is sent with its blanks, and the date as UTC with milliseconds.
  EXPECT_EQ(backend_.requests()[0].body, R"({"note":" call ","nextFollowUpAt":"2026-05-31T21:00:00.000Z"})");
  // 23:00 at +02:00 is again 21:00 UTC. The empty note is left out of the body.
  EXPECT_EQ(followUp("2026-05-31T23:00:00+02:00", false, nineLocal, ""), "c-1");
  EXPECT_EQ(backend_.requests()[0].body, R"({"nextFollowUpAt":"2026-05-31T21:00:00.000Z"})");
  constexpr const char* kFails = "logContactFollowUp response missing matching follow-up fields";
  // 09:00 UTC is twelve hours after the instant sent, so the same clock time in another zone does
  // not confirm the write.
  EXPECT_EQ(followUp("2026-06-01T09:00:00Z", false, nineLocal, std::nullopt), kFails);
  // Clearing is confirmed by a follow-up date that is null in the reply.
  EXPECT_EQ(followUp(nullptr, true, std::nullopt, std::nullopt), "c-1");
  EXPECT_EQ(backend_.requests()[0].body, R"({"clearFollowUp":true})");
  // A blank date is no date: the contact check refuses it before the confirmation.
  EXPECT_EQ(followUp("  ", true, std::nullopt, std::nullopt),
            "logContactFollowUp response missing valid persisted contact");
  // The date is valid, so the contact check passes and the confirmation fails: the follow-up
  // should have been cleared but is still there.
  EXPECT_EQ(followUp("2026-06-01T09:00:00Z", true, std::nullopt, std::nullopt), kFails);
  // With neither a date nor a clear there is nothing to confirm. The request is sent with an empty
  // object, and even a null date in the reply does not count as a match.
  EXPECT_EQ(followUp(nullptr, false, std::nullopt, std::nullopt), kFails);
  EXPECT_EQ(backend_.requests()[0].body, "{}");

  // The two requests contradict each other and are refused before anything is sent. The text has
  // no "argument" prefix, so this error is not an ArgumentError.
  EXPECT_EQ(followUp(nullptr, true, nineLocal, std::nullopt), "Cannot set both nextFollowUpAt and clearFollowUp=true");
  EXPECT_TRUE(backend_.requests().empty());
}

// ---- Creates and updates: the backend stores the body and answers it, changed as the case says.

struct WriteCase {
  // One create or update: what is submitted, how the backend's answer departs from it, and the
  // outcome and body expected.
  std::string label;
  Json payload;
  // Set over the echoed contact (null removes a key).
  Json replyChanges = Json::object();
  // Success is the default, the text that run makes of any contact returned.
  std::string outcome = "ok";
  // The body sent; empty when nothing may be sent.
  std::string body;
};

class ContactWriteTest : public ContactsApiTest {
 protected:
  // The handler is registered once for both methods and reads changes_ at the time of each
  // request, so run must set changes_ before it makes the call.
  ContactWriteTest() {
    for (const char* method : {"POST", "PATCH"}) {
      backend_.onPrefix(method, kContacts, [this](const test::FakeRequest& request) {
        Json contact = test::persistedContact();
        const Json body = Json::parse(request.body);
        for (const auto& [key, value] : body.items()) {
          // Keys that begin with clear are instructions and not fields, so they are not stored.
          // The persisted contact stands for the cleared state, and a case puts a value back
          // through its changes.
          if (!key.starts_with("clear")) contact[key] = value;
        }
        // The changes go over the echo last, so they win over what was submitted.
        contact = test::withChanges(std::move(contact), changes_);
        return test::FakeResponse{.status = 200, .body = Json{{"contact", contact}}.dump()};
      });
    }
  }

  void run(const std::vector<WriteCase>& cases, bool update) {
    for (const WriteCase& row : cases) {
      SCOPED_TRACE(row.label);
      backend_.clearRequests();
      changes_ = row.replyChanges;
      // The call gets a copy, which is compared with the row afterwards: the normalising must
      // happen on the client's own data and leave the caller's payload as it was.
      const Json payload = row.payload;
      // Updates go to c-1, the uid of the persisted contact in the answer.
      const auto call = update ? api().updateContact("c-1", payload) : api().createContact(payload);
      EXPECT_EQ(outcome(call, [](const Contact&) { return std::string("ok"); }), row.outcome);
      EXPECT_EQ(payload, row.payload) << "the caller's payload changed";
      // The body is compared as text, which fixes the order of the keys too. An empty text means
      // that no request was made, as for a payload refused beforehand.
      EXPECT_EQ(backend_.requests().empty() ? "" : backend_.requests()[0].body, row.body);
    }
  }

  // This is set by run for each row and read by the backend handler.
  Json changes_;
};

constexpr const char* kUpdateFails = "updateContact response missing matching submitted contact fields";

// Normalising differs by field: the stage is trimmed and upper-cased and the tax name trimmed,
// while the display name is checked for blanks but sent as given. An empty stage and a blank legal
// name are left out of the body. The rows run as creates, for which a display name is required.
TEST_F(ContactWriteTest, AWriteIsNormalisedBeforeItIsSent) {
  run(
      {
          {"a stage in any case with blanks",
           {{"displayName", " Ace "}, {"stage", " lead "}},
           {},
           "ok",
           R"({"displayName":" Ace ","stage":"LEAD"})"},
          {"an empty stage and a blank legal name are removed",
           {{"displayName", "Ace"}, {"stage", ""}, {"legalName", "  "}, {"taxName", " GST "}},
           {},
           "ok",
           R"({"displayName":"Ace","taxName":"GST"})"},
          {"an unknown stage",
           {{"displayName", "Ace"}, {"stage", "prospect"}},
           {},
           "argument stage: invalid contact stage: must be one of LEAD, MARKETING_QUALIFIED, SALES_QUALIFIED, "
           "OPPORTUNITY, CUSTOMER, EVANGELIST, OTHER",
           ""},
          {"an unknown category",
           {{"displayName", "Ace"}, {"category", "vendor"}},
           {},
           "argument category: invalid contact category: must be one of SUPPLIER, SUBCONTRACTOR, CLIENT",
           ""},
          {"no display name", {{"stage", "LEAD"}}, {}, "argument displayName: displayName is required", ""},
          {"a blank display name", {{"displayName", "  "}}, {}, "argument displayName: displayName is required", ""},
          // The checks read the text form of the name; the record wants text.
          {"a number as the name",
           {{"displayName", 7}},
           {},
           R"(JSON field "displayName": expected text, found integer)",
           R"({"displayName":7})"},
      },
      false);
}

TEST_F(ContactWriteTest, TheStoredContactMustEchoEveryValueSent) {
  // Of these three ids the second is blank and the third equals the first once trimmed, so they
  // ask for a single certification, f-1. The list is still sent unchanged.
  const Json certifications = {{"certifications", {"f-1", " ", "f-1 "}}};
  // Values are compared by meaning where forms may differ: 80 matches 80.0, and a blank start date
  // matches null. Lists are compared in order, so tags a, b do not match b, a. Empty tags match a
  // missing list, but doNotContact false does not match a missing key. A field sent as null, or
  // cleared by its own key, must be absent from the stored contact.
  run(
      {
          {"tags echoed in another order",
           {{"tags", {"a", "b"}}},
           {{"tags", {"b", "a"}}},
           kUpdateFails,
           R"({"tags":["a","b"]})"},
          {"empty tags against none", {{"tags", Json::array()}}, {{"tags", nullptr}}, "ok", R"({"tags":[]})"},
          {"a score of 80 against 80.0", {{"icpScore", 80}}, {{"icpScore", 80.0}}, "ok", R"({"icpScore":80})"},
          {"a score as text", {{"icpScore", "high"}}, {{"icpScore", 80}}, kUpdateFails, R"({"icpScore":"high"})"},
          {"a name echoed trimmed", {{"displayName", " Ace Roofing "}}, {}, "ok", R"({"displayName":" Ace Roofing "})"},
          {"a name changed",
           {{"displayName", "Ace"}},
           {{"displayName", "Other"}},
           kUpdateFails,
           R"({"displayName":"Ace"})"},
          {"a cleared preference with a rank left",
           {{"clearSupplierPreference", true}},
           {{"supplierPreferenceRank", 1}},
           kUpdateFails,
           R"({"clearSupplierPreference":true})"},
          {"a cleared preference",
           {{"clearSupplierPreference", true}},
           {},
           "ok",
           R"({"clearSupplierPreference":true})"},
          {"repeated and blank certification ids against one",
           {{"insurance", certifications}},
           {{"insurance", {{"certifications", {{{"id", "f-1"}}}}}}},
           "ok",
           R"({"insurance":{"certifications":["f-1"," ","f-1 "]}})"},
          {"a certification listed twice",
           {{"insurance", certifications}},
           {{"insurance", {{"certifications", {{{"id", "f-1"}}, {{"uid", "f-1"}}}}}}},
           kUpdateFails,
           R"({"insurance":{"certifications":["f-1"," ","f-1 "]}})"},
          {"a blank start date against null",
           {{"license", {{"startDate", " "}}}},
           {{"license", {{"startDate", nullptr}}}},
           "ok",
           R"({"license":{"startDate":" "}})"},
          {"a blank start date against an empty one, which is no date",
           {{"license", {{"startDate", " "}}}},
           {{"license", {{"startDate", ""}}}},
           "updateContact response missing valid persisted contact",
           R"({"license":{"startDate":" "}})"},
          {"an insurance amount",
           {{"insurance", {{"amount", 5}}}},
           {{"insurance", {{"amount", 5.0}}}},
           "ok",
           R"({"insurance":{"amount":5}})"},
          {"doNotContact false against a missing key",
           {{"doNotContact", false}},
           {{"doNotContact", nullptr}},
           kUpdateFails,
           R"({"doNotContact":false})"},
          {"a cleared title still stored",
           {{"clearTitle", true}},
           {{"title", "Boss"}},
           kUpdateFails,
           R"({"clearTitle":true})"},
          {"a cleared licence", {{"clearLicense", true}}, {}, "ok", R"({"clearLicense":true})"},
          {"an e-mail sent as null, cleared", {{"email", nullptr}}, {}, "ok", R"({"email":null})"},
          {"an e-mail sent as null, still stored",
           {{"email", nullptr}},
           {{"email", "a@b.example"}},
           kUpdateFails,
           R"({"email":null})"},
      },
      true);
}

}  // namespace
}  // namespace tessarel

namespace tessarel {
namespace {

using namespace test::api_test_names;

class ContactRatesApiTest : public test::ApiClientTest {
 protected:
  ContactsApi api() const { return ContactsApi(client_); }
  // The result gives the number of rates read and the total of the page, as in "1 of 120", or else
  // the message of the error.
  std::string ratesOutcome(const std::string& reply) {
    backend_.clearRequests();
    // The id c/1 contains a slash, so the registered path is reached only if the id was encoded as
    // one segment.
    backend_.respond("GET", "/go-api/marketing/contacts/c%2F1/rates", 200, reply);
    try {
      const ContactRatesPage page =
          test::runUntilComplete(api().getContactRates("c/1", 0, std::nullopt, true, "name"), 10s);
      return std::to_string(page.rates.size()) + " of " + std::to_string(page.total);
    } catch (const std::exception& error) {
      return error.what();
    }
  }
};

TEST_F(ContactRatesApiTest, RatesAreAskedByPageSortAndSearchWithTheIdAsOneSegment) {
  backend_.respond("GET", "/go-api/marketing/contacts/c%2F1/rates", 200, R"({"products": [], "total": 0})");
  (void)test::runUntilComplete(api().getContactRates(" c/1 ", 100, std::string("  "), true, "name"));
  (void)test::runUntilComplete(api().getContactRates("c/1", 0, std::string(" pine "), false, "observed_at"));
  ASSERT_EQ(backend_.requests().size(), 2U);
  // No limit was passed, yet 50 is in the query. The flag true becomes asc and false becomes desc.
  EXPECT_EQ(backend_.requests()[0].query, "offset=100&limit=50&sort_by=name&sort_dir=asc");
  // The search text is trimmed to pine and comes last, after the sorting.
  EXPECT_EQ(backend_.requests()[1].query, "offset=0&limit=50&sort_by=observed_at&sort_dir=desc&q=pine");
  try {
    (void)test::runUntilComplete(api().getContactRates("  ", 0, std::nullopt, true, "name"));
    ADD_FAILURE() << "a blank id was sent";
  } catch (const platform::ArgumentError& error) {
    // This call names its argument contactId, where getContact names it id.
    EXPECT_EQ(error.name(), "contactId");
    EXPECT_EQ(error.message(), "contactId is required");
  }
  // The count is still that of the two earlier calls, so nothing was sent for the blank id.
  EXPECT_EQ(backend_.requests().size(), 2U);
}

TEST_F(ContactRatesApiTest, RepliesAreCheckedAndCountedWithoutATotal) {
  // Nine entries of which seven are objects: the number 8 and the text "x" are skipped. With no
  // total in the reply, the total is the number of rates that were read.
  const std::string seven = R"({"products": [{"id": "1"}, {"id": "2"}, {"id": "3"}, {"id": "4"}, {"id": "5"},
                                             {"id": "6"}, {"id": "7"}, 8, "x"]})";
  // A total in the reply is taken as it stands and may exceed the rates on the page: one rate of
  // 120. An object without products is an empty page.
  const std::vector<std::pair<std::string, std::string>> cases{
      {seven, "7 of 7"},
      {R"({"products": [{"id": "1"}], "total": 120})", "1 of 120"},
      {R"({})", "0 of 0"},
  };
  for (const auto& [reply, expected] : cases) EXPECT_EQ(ratesOutcome(reply), expected) << reply;
  // A total given as text is refused with an error that mentions the field; the rest of the
  // wording is left open.
  EXPECT_NE(ratesOutcome(R"({"products": [], "total": "3"})").find("total"), std::string::npos);
  // A list as the reply must not be mistaken for an empty page.
  EXPECT_NE(ratesOutcome(R"([])"), "0 of 0");
  // An entry that is no object is skipped, but an object with a mistyped price must not be read as
  // a rate.
  EXPECT_NE(ratesOutcome(R"({"products": [{"id": "1", "price": true}]})"), "1 of 1");
}

TEST_F(ContactRatesApiTest, AContactsQuoteHistoryIsReadEntryByEntryAndAnyMistypedValueFailsTheWhole) {
  // Every error becomes the same text, because the table is about whether the history is read at
  // all and not about the wording of the messages.
  const auto outcome = [this](const std::string& reply) -> std::string {
    backend_.clearRequests();
    backend_.respond("GET", "/go-api/marketing/contacts/c%2F1/contractor-quotes", 200, reply);
    try {
      const std::vector<ContactQuoteHistoryEntry> quotes =
          test::runUntilComplete(api().getContactContractorQuotes(" c/1 "), 10s);
      // The history is fetched with one request and without a query, so there is no paging.
      EXPECT_EQ(backend_.requests().size(), 1U);
      EXPECT_EQ(backend_.requests().front().query, "");
      return std::to_string(quotes.size());
    } catch (const std::exception& error) {
      return "failed";
    }
  };
  // An entry may be empty, and dates that cannot be read do not fail it: "not a date" and 7 still
  // give one entry. A wrong type elsewhere refuses the whole reply, and so does the entry 3, where
  // the rates would skip an entry that is no object.
  const std::vector<std::pair<std::string, std::string>> cases{
      {R"({"quotes": []})", "0"},
      {R"({})", "0"},
      {R"({"quotes": [{"status": "APPLIED"}, {}]})", "2"},
      {R"({"quotes": [{"submittedAt": "not a date", "appliedAt": 7}]})", "1"},
      {R"([])", "failed"},
      {R"({"quotes": {}})", "failed"},
      {R"({"quotes": [3]})", "failed"},
      {R"({"quotes": [{"status": 5}]})", "failed"},
      {R"({"quotes": [{"totalAmount": "34.5"}]})", "failed"},
      {R"({"quotes": [{"quoteLines": {}}]})", "failed"},
      {R"({"quotes": [{"quoteLines": ["x"]}]})", "failed"},
  };
  for (const auto& [reply, expected] : cases) EXPECT_EQ(outcome(reply), expected) << reply;

  // The history is read once more with filled fields, to check the values and not just the number
  // of entries. The second line is empty on purpose, for comparison with the first.
  backend_.respond("GET", "/go-api/marketing/contacts/c%2F1/contractor-quotes", 200,
                   R"({"quotes": [{"contractorQuoteUID": "cq-1", "contractorName": "Harbour Roofing Co",
                                   "quoteRequestTitle": "Roof", "assessmentName": "12 Bay St", "status": "SUBMITTED",
                                   "totalAmount": 34.5, "submittedAt": "2025-03-07T01:00:00Z",
                                   "inclusions": " Scaffold ", "quoteLines": [{"name": "Tiles", "totalPrice": 12.5,
                                   "sourceLineItemUID": "li-1"}, {}]}]})");
  const std::vector<ContactQuoteHistoryEntry> quotes =
      test::runUntilComplete(api().getContactContractorQuotes("c/1"), 10s);
  ASSERT_EQ(quotes.size(), 1U);
  EXPECT_EQ(quotes[0].contractorQuoteUid, "cq-1");
  EXPECT_EQ(quotes[0].contractorName, "Harbour Roofing Co");
  EXPECT_EQ(quotes[0].totalAmount, 34.5);
  ASSERT_TRUE(quotes[0].submittedAt);
  // The reply has no appliedAt, so the date stays unset.
  EXPECT_FALSE(quotes[0].appliedAt);
  ASSERT_EQ(quotes[0].quoteLines.size(), 2U);
  // The first line names its source line item and is therefore not ad hoc; the empty second line
  // names none and is.
  EXPECT_FALSE(quotes[0].quoteLines[0].isAdHoc);
  EXPECT_TRUE(quotes[0].quoteLines[1].isAdHoc);

  // The requests so far are cleared, so that the empty list at the end proves that the blank id
  // was refused before sending.
  backend_.clearRequests();
  try {
    (void)test::runUntilComplete(api().getContactContractorQuotes("  "));
    ADD_FAILURE() << "a blank id was sent";
  } catch (const platform::ArgumentError& error) {
    EXPECT_EQ(error.name(), "contactId");
  }
  EXPECT_TRUE(backend_.requests().empty());
}

}  // namespace
}  // namespace tessarel
