// The wire forms of the contact records against golden files: each record's fixture in golden/fixtures/ is read
// (also with every key null, in its variants, and refused where it must be), what the record holds is recorded with
// the form it writes where it has one, and the result is compared with golden/<record>.json. The enumerations'
// members and the texts they read from are recorded too. TESSAREL_UPDATE_GOLDEN=1 rewrites the golden files from
// the current code.

#include <gtest/gtest.h>

#include <cctype>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "shared/src/crm/contact.h"
#include "shared/src/crm/contact_enumerations.h"
#include "shared/src/crm/contact_funnel.h"
#include "shared/src/crm/contact_page.h"
#include "tests/shared/src/models/golden_file_support.h"

namespace tessarel {
namespace {

using test::expectGoldenFile;
using test::GoldenCase;
using test::goldenCaseName;
using test::readCase;
namespace fs = std::filesystem;

// TESSAREL_TEST_DATA_DIR must be defined when the test is compiled; the golden files are looked up
// in the directory golden below it.
const fs::path kGoldenDir = fs::path(TESSAREL_TEST_DATA_DIR) / "golden";

// A date as its instant in UTC and whether it is held as local time: the same text in every time zone.
Json dateJson(const DateTime& date) { return date.toIso8601Utc() + (date.isUtc() ? "" : " (local)"); }
// No date becomes a JSON null under its key, so a date that is lost shows in the golden file as a
// changed value and not as a missing key.
Json dateJson(const std::optional<DateTime>& date) { return date ? dateJson(*date) : Json(); }

template <class T, class Describe>
Json each(const std::vector<T>& values, Describe describe) {
  // Json::array() keeps an empty vector as [], where a default Json would be written as null.
  Json list = Json::array();
  for (const T& value : values) list.push_back(describe(value));
  return list;
}

// What toJson leaves out of a contact's nested records: their ids and record dates.
Json activityJson(const ContactActivity& activity) {
  return Json{{"uid", activity.uid}, {"createdAt", dateJson(activity.createdAt)}, {"json", activity.toJson()}};
}
// A task's two dates are recorded beside its own JSON form, so a date that is read wrongly still
// changes the golden file although toJson does not write it.
Json taskJson(const ContactTask& task) {
  return Json{{"uid", task.uid},
              {"createdAt", dateJson(task.createdAt)},
              {"updatedAt", dateJson(task.updatedAt)},
              {"json", task.toJson()}};
}
Json dealJson(const ContactDeal& deal) {
  return Json{{"uid", deal.uid},
              {"createdAt", dateJson(deal.createdAt)},
              {"updatedAt", dateJson(deal.updatedAt)},
              {"json", deal.toJson()}};
}

// The contact's own JSON form stands under json, with the values read beside it as separate keys.
// The nested records go through the helpers above in the order in which the contact holds them, so
// a change of order is a difference too.
Json goldenContactJson(const Contact& contact) {
  return Json{{"uid", contact.uid},
              {"category", contact.category ? Json(contact.category->toString()) : Json()},
              {"lastContactedAt", dateJson(contact.lastContactedAt)},
              {"nextFollowUpAt", dateJson(contact.nextFollowUpAt)},
              {"createdAt", dateJson(contact.createdAt)},
              {"updatedAt", dateJson(contact.updatedAt)},
              {"json", contact.toJson()},
              {"activities", each(contact.activities, activityJson)},
              {"tasks", each(contact.tasks, taskJson)},
              {"deals", each(contact.deals, dealJson)}};
}

// The golden form is built field by field from what was read, without a toJson. The lambdas write
// an optional value that is not set as null and keep its key, which tells it from an empty text or
// a zero.
Json goldenFunnelJson(const ContactFunnel& funnel) {
  const auto stageCount = [](const ContactStageCount& count) {
    return Json{{"stage", count.stage.toString()}, {"count", count.count}};
  };
  const auto statusCount = [](const ContactStatusCount& count) {
    return Json{{"status", count.status ? Json(*count.status) : Json()},
                {"count", count.count ? Json(*count.count) : Json()}};
  };
  const auto priority = [](const PriorityContact& contact) {
    return Json{{"id", contact.id},
                {"displayName", contact.displayName ? Json(*contact.displayName) : Json()},
                {"companyName", contact.companyName ? Json(*contact.companyName) : Json()},
                {"stage", contact.stage.toString()},
                {"icpScore", contact.icpScore ? Json(*contact.icpScore) : Json()},
                {"nextFollowUpAt", dateJson(contact.nextFollowUpAt)},
                {"reason", contact.reason ? Json(*contact.reason) : Json()}};
  };
  return Json{{"total", funnel.summary.total},
              {"byStage", each(funnel.summary.byStage, stageCount)},
              {"byStatus", each(funnel.summary.byStatus, statusCount)},
              {"overdueFollowUps", funnel.summary.overdueFollowUps},
              {"topPriority", each(funnel.topPriority, priority)}};
}

// The items are reduced to their uids: the contact case records a contact's fields in full, so
// this one shows which contacts were read and in what order.
Json pageJson(const ContactPage& page) {
  // A missing count is null in the golden file and so differs from a count of 0.
  const auto count = [](const std::optional<std::int64_t>& value) { return value ? Json(*value) : Json(); };
  return Json{{"items", each(page.items, [](const Contact& contact) { return contact.uid; })},
              {"total", count(page.total)},
              {"offset", count(page.offset)},
              {"limit", count(page.limit)}};
}

// Every member's wire value and text, and what each of `texts` reads as.
template <class Enum>
Json enumGolden(const std::vector<std::optional<std::string>>& texts) {
  Json members = Json::array();
  std::vector<std::optional<std::string>> reads;
  // Three readings are queued for each member: its wire value, the same in lower case, and the
  // wire value with a blank on both sides. LEAD gives "LEAD", "lead" and " LEAD ".
  for (const Enum member : Enum::values()) {
    members.push_back(Json{{"wire", member.toJson()}, {"text", member.toString()}});
    const std::string wire(member.toJson());
    std::string lower = wire;
    // std::tolower is undefined for a negative value other than EOF, which a plain char can hold,
    // so the character goes through unsigned char first.
    for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    reads.insert(reads.end(), {wire, lower, " " + wire + " "});
  }
  // The texts of the case come after the members' readings and before the general ones: no text at
  // all, an empty text and an unknown one. Their order matters because the readings are recorded
  // as a list.
  reads.insert(reads.end(), texts.begin(), texts.end());
  reads.insert(reads.end(), {std::nullopt, "", "unknown value"});
  Json readJson = Json::array();
  for (const auto& text : reads) {
    const auto member = Enum::fromString(text ? std::optional<std::string_view>(*text) : std::nullopt);
    Json result;
    // This serves both a fromString that returns an optional and one that returns a member itself;
    // the requires test picks the branch at compile time. An empty optional is recorded as null, a
    // plain member by its text, whatever it fell back to.
    if constexpr (requires { member->toString(); }) {
      result = member ? Json(member->toString()) : Json();
    } else {
      result = member.toString();
    }
    // A reading is a pair of the text and its result. Without a text the first entry is null,
    // which keeps it apart from the reading of "".
    readJson.push_back(Json::array({text ? Json(*text) : Json(), result}));
  }
  return Json{{"members", members}, {"reads", readJson}};
}

template <class Enum>
GoldenCase enumCase(std::string name, std::vector<std::optional<std::string>> texts = {}) {
  // texts is captured by value because the function runs after enumCase has returned. Its Json
  // argument is ignored, since the readings depend on the enumeration and on texts alone.
  return {std::move(name), [texts](const Json&) { return enumGolden<Enum>(texts); }};
}

// Some enumerations bring a text of their own: "Customer" is neither the upper-case nor the
// lower-case form of the member, and "  " is blank without being empty.
std::vector<GoldenCase> goldenCases() {
  return {
      readCase<Contact>("contact", goldenContactJson),
      readCase<ContactCertification>("contact_certification",
                                     [](const ContactCertification& certification) { return certification.toJson(); }),
      readCase<ContactFunnel>("contact_funnel", goldenFunnelJson),
      readCase<ContactPage>("contact_page", pageJson),
      readCase<OwnerContactTags>("owner_contact_tags",
                                 [](const OwnerContactTags& tags) {
                                   return Json{{"tags", tags.tags}, {"scope", tags.scope ? Json(*tags.scope) : Json()}};
                                 }),
      enumCase<ContactStage>("enum_contact_stage", {"Customer"}),
      enumCase<ContactStatus>("enum_contact_status", {"open"}),
      enumCase<ContactCategory>("enum_contact_category", {"  "}),
      enumCase<DealStage>("enum_deal_stage"),
      enumCase<TaskStatus>("enum_task_status"),
      enumCase<ActivityType>("enum_activity_type"),
  };
}

class ContactRecordGoldenTest : public testing::TestWithParam<GoldenCase> {};

TEST_P(ContactRecordGoldenTest, TheWireFormMatchesItsGoldenFile) { expectGoldenFile(kGoldenDir, GetParam()); }

// goldenCaseName gives each case its test name; gtest requires these names to be unique within the
// suite and made of letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(Records, ContactRecordGoldenTest, testing::ValuesIn(goldenCases()), goldenCaseName);

}  // namespace
}  // namespace tessarel
