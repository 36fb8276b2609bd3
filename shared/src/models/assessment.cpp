/*
 * Reads, writes and maps the assessment record from a single compile-time field list, so that the
 * three directions share their keys and rules. Two fields need rules of their own: the damage
 * value, computed from the line items of the raw images array, and the reports, which may arrive
 * as one object or as a list. The remaining methods answer who administers or owns the record by
 * scanning its access list on every call, so edits to that list take effect at once.
 */
#include "shared/src/models/assessment.h"

#include <cmath>

#include "shared/src/models/assessment_file.h"
#include "shared/src/models/assessment_image.h"
#include "shared/src/models/custom_field_definition.h"
#include "shared/src/models/event.h"
#include "shared/src/models/line_item.h"
#include "shared/src/models/line_item_pricing.h"
#include "shared/src/models/property.h"
#include "shared/src/models/quote_request.h"
#include "shared/src/models/record_fields.h"
#include "shared/src/models/report.h"
#include "shared/src/models/usage.h"
#include "shared/src/models/user.h"
#include "shared/src/models/user_role.h"

namespace tessarel {

namespace {

// The damage priced on the photos: each image line item's cost, else its price from unit price, quantity,
// discount and margin. Read from the wire form because it is the backend's figure, not a roll-up of records.
std::optional<double> damageValueOf(const Json& object) {
  // Items costing 120 and 80, on the same or different images, give 200. Missing images, or images
  // without a line item array, add nothing.
  double sum = 0;
  if (const Json* images = findValue(object, "images"); images && images->is_array()) {
    for (const Json& image : *images) {
      const Json* items = readArray(image, "lineItems");
      if (!items) continue;
      for (const Json& item : *items) {
        auto cost = readLooseNumber(item, "cost");
        // A readable cost wins even when it is 0. The fallback needs both a unit price and a
        // quantity to be present, while a missing discount or margin counts as 0; an item with
        // neither a cost nor that pair is left out of the sum.
        if (!cost && findValue(item, "unitPrice") && findValue(item, "quantity")) {
          cost =
              leafPrice(readLooseNumber(item, "unitPrice").value_or(0), readLooseNumber(item, "quantity").value_or(0),
                        readLooseNumber(item, "discount").value_or(0), readLooseNumber(item, "margin").value_or(0));
        }
        if (cost) sum += *cost;
      }
    }
  }
  // A sum that is not finite could never be written back or shown.
  if (!std::isfinite(sum)) refuseNonFinite("damageValue", sum);
  // A total of zero or less counts as no priced damage, so costs of 50 and -50 lead to the
  // record's own "damageValue", which may itself be absent.
  if (sum > 0) return sum;
  return readLooseNumber(object, "damageValue");
}

// Adapts damageValueOf to the get and put shape that the field list expects of a rule.
struct DamageValueRule {
  using Type = double;
  // The key is ignored because the value depends on the whole object, the images included.
  [[nodiscard]] std::optional<double> get(const Json& object, std::string_view) const { return damageValueOf(object); }
  [[nodiscard]] Json put(double value, std::string_view) const { return value; }
};

// "report" (one object) wins over "reports", the key written.
struct ReportsRule : ListRule<std::shared_ptr<Report>> {
  // A single report object becomes a list of one, and "reports" is then not looked at, even if it
  // has entries. Without such an object the inherited list reading applies. The guard covers the
  // nested read, and an error in it passes on to the caller of fromJson.
  [[nodiscard]] std::optional<Type> get(const Json& object, std::string_view key) const {
    if (const Json* report = readObject(object, "report")) {
      const NestingGuard nested("report");
      return Type{std::make_shared<Report>(Report::fromJson(*report))};
    }
    return ListRule::get(object, key);
  }
};

// Rates take numbers or numeric text and never fail; through fromJson no constructor default applies. The lists
// are written after the scalars, but the map has the photos and files after the category and the claim, the
// property, the metadata, the reports and the line items after the tags. "slug" and "damageValue" are read only.
constexpr auto kAssessmentFields = recordFields(
    kRequiredId, kStatusFields, kDateFieldsWhenSet, field("name", &Assessment::name, text),
    field("description", &Assessment::description, text), field("summary", &Assessment::summary, text),
    field("category", &Assessment::category, text), field("dateInspected", &Assessment::dateInspected, date),
    field("weather", &Assessment::weather, text), field("tags", &Assessment::tags, text),
    field("labourRate", &Assessment::labourRate, looseNumber),
    field("materialRate", &Assessment::materialRate, looseNumber),
    field("marginRate", &Assessment::marginRate, looseNumber), field("taxRate", &Assessment::taxRate, looseNumber),
    field("taxName", &Assessment::taxName, text),
    field("damageValue", &Assessment::damageValue, DamageValueRule{}, {.write = Write::never, .map = InMap::never}),
    field("currency", &Assessment::currency, text), field("currencySymbol", &Assessment::currencySymbol, text),
    field("country", &Assessment::country, text), field("unitSystem", &Assessment::unitSystem, text),
    field("commencementDate", &Assessment::commencementDate, date),
    field("contractCompletionDate", &Assessment::contractCompletionDate, date),
    field("forecastCompletionDate", &Assessment::forecastCompletionDate, date),
    field("actualCompletionDate", &Assessment::actualCompletionDate, date),
    field("contractSumCents", &Assessment::contractSumCents, truncatedInteger),
    field("projectCode", &Assessment::projectCode, text), field("operatingType", &Assessment::operatingType, text),
    field("images", &Assessment::images, recordList<AssessmentImage>, {.mapAfter = "category"}),
    field("files", &Assessment::files, recordList<AssessmentFile>, {.mapAfter = "images"}),
    field("event", &Assessment::event, record<Event>, {.mapAfter = "tags"}),
    field("property", &Assessment::property, record<Property>, {.mapAfter = "event"}),
    field("metadata", &Assessment::metadata, text, {.mapAfter = "property"}),
    field("reports", &Assessment::reports, ReportsRule{}, {.mapAfter = "metadata"}),
    field("lineItems", &Assessment::lineItems, recordList<LineItem>, {.mapAfter = "reports"}),
    field("usages", &Assessment::usages, recordList<Usage>),
    field("userRoles", &Assessment::userRoles, recordList<UserRole>),
    field("slug", &Assessment::slug, text, {.write = Write::never, .map = InMap::never}),
    field("snapshots", &Assessment::snapshots, recordList<Assessment>),
    field("quoteRequests", &Assessment::quoteRequests, recordList<QuoteRequestSummary>),
    field("customFieldDefinitions", &Assessment::customFieldDefinitions, recordList<CustomFieldDefinition>),
    field("submittedAt", &Assessment::submittedAt, date), field("reviewedAt", &Assessment::reviewedAt, date),
    field("archivedAt", &Assessment::archivedAt, date), field("warningMessage", &Assessment::warningMessage, text),
    field("batchJobId", &Assessment::batchJobId, text), field("starred", &Assessment::starred, flag));

}  // namespace

// The defaults for currency and rates come from the member initialisers in the class, so a record
// built here starts with them until a reader or caller replaces them.
Assessment::Assessment(std::string id) : BaseModelWithStatus(std::move(id)) {}

Assessment Assessment::fromJson(const Json& object) {
  // The empty id is only a placeholder: the field list requires "id", so a successful read
  // overwrites it. When reading throws, this local is destroyed and the caller gets no half-filled
  // record.
  Assessment assessment("");
  readFields<kAssessmentFields>(assessment, expectObject(object, "Assessment"));
  return assessment;
}

Json Assessment::toJson() const { return writeFields<kAssessmentFields>(*this); }

FieldMap Assessment::toMap() const { return mapFields<kAssessmentFields>(*this); }

std::vector<std::shared_ptr<User>> Assessment::adminUsers() const {
  std::vector<std::shared_ptr<User>> users;
  for (const auto& role : userRoles) {
    // Null list entries and entries without a role are skipped before the role is compared. The
    // user is not tested, so the result can hold null pointers and callers must check them, as
    // isAdmin does.
    if (role && role->role && (*role->role == Role::owner || *role->role == Role::admin)) users.push_back(role->user);
  }
  return users;
}

// Compares ids rather than pointers, so a separately loaded copy of the same user still matches.
// Owners count as admins here because adminUsers returns both.
bool Assessment::isAdmin(const User& user) const {
  for (const auto& admin : adminUsers()) {
    if (admin && admin->id == user.id) return true;
  }
  return false;
}

std::shared_ptr<User> Assessment::ownerUser() const {
  // Returns the first entry in list order with the wanted role, whether or not it has a user. The
  // raw pointer is borrowed from userRoles and is used only within this call.
  const auto first = [this](Role::Value wanted) -> const UserRole* {
    for (const auto& role : userRoles) {
      if (role && role->role && *role->role == wanted) return role.get();
    }
    return nullptr;
  };
  // Only the first owner entry is considered: if it has no user, the search moves on to the
  // admins, not to a later owner.
  if (const UserRole* owner = first(Role::owner); owner && owner->user) return owner->user;
  if (const UserRole* admin = first(Role::admin)) return admin->user;
  return nullptr;
}

// Being noexcept, the move lets a growing std::vector move its assessments instead of copying
// them. A copy shares the nested records with its source, since the lists hold shared pointers, so
// a change to a nested report shows in both.
Assessment::Assessment(Assessment&&) noexcept = default;
Assessment::~Assessment() = default;

}  // namespace tessarel
