#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "shared/src/models/base_model_with_status.h"

namespace tessarel {

class AssessmentFile;
class AssessmentImage;
class CustomFieldDefinition;
class Event;
class LineItem;
class Property;
class QuoteRequestSummary;
class Report;
class Usage;
class User;
class UserRole;

// The record of one property job: texts, kind, pricing rates and currency, the claim and property it belongs
// to, and its reports, line items, photos, files, AI usage, access list, snapshots, quote requests and
// custom field definitions, with the dates of its programme and review.
class Assessment : public BaseModelWithStatus {
 public:
  // The move and the destruction are compiled once, with the record, rather than in each file that holds one.
  Assessment(const Assessment&) = default;
  Assessment(Assessment&&) noexcept;
  Assessment& operator=(const Assessment&) = default;
  Assessment& operator=(Assessment&&) noexcept = default;
  ~Assessment() override;
  // A record built in code: currency "NZD", labour 50.0, material 100.0, margin 1.3, empty lists.
  explicit Assessment(std::string id);

  // "id" is required text. Rates take numbers or numeric text and never fail; "contractSumCents" truncates;
  // "report" (one object) wins over "reports"; no constructor default applies, so an absent currency or
  // rate stays none. `damageValue` is summed from the images' priced line items, else read. A mistyped
  // value or a failing nested record throws JsonTypeError or FormatError and makes no record.
  [[nodiscard]] static Assessment fromJson(const Json& object);
  // The base keys, then the set fields in their fixed order, lists only when not empty; never "slug" or
  // "damageValue". A record already being written further out is written as {"id": ...}.
  [[nodiscard]] Json toJson() const override;
  // The base map, then every field but `slug` and `damageValue`, set or not.
  [[nodiscard]] FieldMap toMap() const override;

  // The users of the owner and admin roles, in list order; a role without a user gives a null entry.
  [[nodiscard]] std::vector<std::shared_ptr<User>> adminUsers() const;
  // Some admin user has the given user's id.
  [[nodiscard]] bool isAdmin(const User& user) const;
  // The first owner's user, else the first admin's (possibly null), else null.
  [[nodiscard]] std::shared_ptr<User> ownerUser() const;
  // The access list itself, so that the member panel edits the assessment's own list.
  [[nodiscard]] std::vector<std::shared_ptr<UserRole>>& getAssessmentUsers() { return userRoles; }

  std::optional<std::string> name;
  std::optional<std::string> description;
  std::optional<std::string> summary;
  std::optional<std::string> category;  // an AssessmentType wire value, kept as text
  std::vector<std::shared_ptr<AssessmentImage>> images;
  std::vector<std::shared_ptr<AssessmentFile>> files;
  std::optional<DateTime> dateInspected;
  std::optional<std::string> weather;
  std::optional<std::string> tags;  // one text, not a list
  std::shared_ptr<Event> event;     // the claim
  std::shared_ptr<Property> property;
  std::optional<std::string> metadata;  // kept as received
  std::vector<std::shared_ptr<Report>> reports;
  std::vector<std::shared_ptr<LineItem>> lineItems;
  std::optional<double> labourRate = 50.0;
  std::optional<double> materialRate = 100.0;
  std::optional<double> marginRate = 1.3;
  std::optional<double> taxRate;
  std::optional<std::string> taxName;
  std::optional<double> damageValue;  // never written
  std::optional<std::string> currency = "NZD";
  std::optional<std::string> currencySymbol;
  std::optional<std::string> country;
  std::optional<std::string> unitSystem;
  std::optional<DateTime> commencementDate;
  std::optional<DateTime> contractCompletionDate;
  std::optional<DateTime> forecastCompletionDate;
  std::optional<DateTime> actualCompletionDate;
  std::optional<std::int64_t> contractSumCents;
  std::optional<std::string> projectCode;
  std::optional<std::string> operatingType;
  std::vector<std::shared_ptr<Usage>> usages;
  std::vector<std::shared_ptr<UserRole>> userRoles;
  std::optional<std::string> slug;  // read, never written
  std::vector<std::shared_ptr<Assessment>> snapshots;
  std::vector<std::shared_ptr<QuoteRequestSummary>> quoteRequests;
  std::vector<std::shared_ptr<CustomFieldDefinition>> customFieldDefinitions;
  std::optional<DateTime> submittedAt;
  std::optional<DateTime> reviewedAt;
  std::optional<DateTime> archivedAt;
  std::optional<std::string> warningMessage;
  std::optional<std::string> batchJobId;
  std::optional<bool> starred;
};

}  // namespace tessarel
