#include "shared/src/models/assessment.h"

#include "shared/src/models/assessment_file.h"
#include "shared/src/models/assessment_image.h"
#include "shared/src/models/custom_field_definition.h"
#include "shared/src/models/event.h"
#include "shared/src/models/line_item.h"
#include "shared/src/models/property.h"
#include "shared/src/models/quote_request.h"
#include "shared/src/models/record_fields.h"
#include "shared/src/models/record_wire.h"
#include "shared/src/models/report.h"
#include "shared/src/models/usage.h"
#include "shared/src/models/user.h"
#include "shared/src/models/user_role.h"
#include "shared/src/utils/json_writer.h"

namespace tessarel {

namespace {

// The damage priced on the photos: each image line item's cost, else its price from unit price, quantity,
// discount and margin. Read from the wire form because it is the backend's figure, not a roll-up of records.
std::optional<double> damageValueOf(const Json& object) {
  double sum = 0;
  if (const Json* images = findValue(object, "images"); images && images->is_array()) {
    for (const Json& image : *images) {
      const Json* items = readArray(image, "lineItems");
      if (!items) continue;
      for (const Json& item : *items) {
        auto cost = readLooseNumber(item, "cost");
        if (!cost && findValue(item, "unitPrice") && findValue(item, "quantity")) {
          const double unitPrice = readLooseNumber(item, "unitPrice").value_or(0);
          const double quantity = readLooseNumber(item, "quantity").value_or(0);
          const double margin = readLooseNumber(item, "margin").value_or(0);
          const double discount = readLooseNumber(item, "discount").value_or(0);
          cost = 1 - margin > 0 ? unitPrice * quantity * (1 - discount) / (1 - margin) : 0.0;
        }
        if (cost) sum += *cost;
      }
    }
  }
  if (sum > 0) return sum;
  return readLooseNumber(object, "damageValue");
}

}  // namespace

Assessment::Assessment(std::string id) : BaseModelWithStatus(std::move(id)) {}

Assessment Assessment::fromJson(const Json& object) {
  expectObject(object, "Assessment");
  Assessment a(requireString(object, "id"));
  readStatusFields(a, object);
  a.name = readString(object, "name");
  a.description = readString(object, "description");
  a.summary = readString(object, "summary");
  a.category = readString(object, "category");
  a.images = readRecordList<AssessmentImage>(object, "images");
  a.files = readRecordList<AssessmentFile>(object, "files");
  a.dateInspected = readDateField(object, "dateInspected");
  a.weather = readString(object, "weather");
  a.tags = readString(object, "tags");
  a.event = readRecord<Event>(object, "event");
  a.property = readRecord<Property>(object, "property");
  a.metadata = readString(object, "metadata");
  if (const Json* report = readObject(object, "report")) {
    a.reports = {std::make_shared<Report>(Report::fromJson(*report))};
  } else {
    a.reports = readRecordList<Report>(object, "reports");
  }
  a.lineItems = readRecordList<LineItem>(object, "lineItems");
  a.labourRate = readLooseNumber(object, "labourRate");
  a.materialRate = readLooseNumber(object, "materialRate");
  a.marginRate = readLooseNumber(object, "marginRate");
  a.taxRate = readLooseNumber(object, "taxRate");
  a.taxName = readString(object, "taxName");
  a.damageValue = damageValueOf(object);
  a.currency = readString(object, "currency");
  a.currencySymbol = readString(object, "currencySymbol");
  a.country = readString(object, "country");
  a.unitSystem = readString(object, "unitSystem");
  a.commencementDate = readDateField(object, "commencementDate");
  a.contractCompletionDate = readDateField(object, "contractCompletionDate");
  a.forecastCompletionDate = readDateField(object, "forecastCompletionDate");
  a.actualCompletionDate = readDateField(object, "actualCompletionDate");
  a.contractSumCents = readTruncatedInt(object, "contractSumCents");
  a.projectCode = readString(object, "projectCode");
  a.operatingType = readString(object, "operatingType");
  a.usages = readRecordList<Usage>(object, "usages");
  a.userRoles = readRecordList<UserRole>(object, "userRoles");
  a.slug = readString(object, "slug");
  a.snapshots = readRecordList<Assessment>(object, "snapshots");
  a.quoteRequests = readRecordList<QuoteRequestSummary>(object, "quoteRequests");
  a.customFieldDefinitions = readRecordList<CustomFieldDefinition>(object, "customFieldDefinitions");
  a.submittedAt = readDateField(object, "submittedAt");
  a.reviewedAt = readDateField(object, "reviewedAt");
  a.archivedAt = readDateField(object, "archivedAt");
  a.warningMessage = readString(object, "warningMessage");
  a.batchJobId = readString(object, "batchJobId");
  a.starred = readBool(object, "starred");
  return a;
}

Json Assessment::toJson() const {
  const EncodingGuard guard(*this);
  if (guard.isCycle()) return EncodingGuard::idOnly(*this);
  Json object = BaseModelWithStatus::toJson();
  writeField(object, "name", name);
  writeField(object, "description", description);
  writeField(object, "summary", summary);
  writeField(object, "category", category);
  writeField(object, "dateInspected", dateInspected);
  writeField(object, "weather", weather);
  writeField(object, "tags", tags);
  writeField(object, "labourRate", labourRate);
  writeField(object, "materialRate", materialRate);
  writeField(object, "marginRate", marginRate);
  writeField(object, "taxRate", taxRate);
  writeField(object, "taxName", taxName);
  writeField(object, "currency", currency);
  writeField(object, "currencySymbol", currencySymbol);
  writeField(object, "country", country);
  writeField(object, "unitSystem", unitSystem);
  writeField(object, "commencementDate", commencementDate);
  writeField(object, "contractCompletionDate", contractCompletionDate);
  writeField(object, "forecastCompletionDate", forecastCompletionDate);
  writeField(object, "actualCompletionDate", actualCompletionDate);
  writeField(object, "contractSumCents", contractSumCents);
  writeField(object, "projectCode", projectCode);
  writeField(object, "operatingType", operatingType);
  writeRecordList(object, "images", images);
  writeRecordList(object, "files", files);
  writeRecord(object, "event", event);
  writeRecord(object, "property", property);
  writeField(object, "metadata", metadata);
  writeRecordList(object, "reports", reports);
  writeRecordList(object, "lineItems", lineItems);
  writeRecordList(object, "usages", usages);
  writeRecordList(object, "userRoles", userRoles);
  writeRecordList(object, "snapshots", snapshots);
  writeRecordList(object, "quoteRequests", quoteRequests);
  writeRecordList(object, "customFieldDefinitions", customFieldDefinitions);
  writeField(object, "submittedAt", submittedAt);
  writeField(object, "reviewedAt", reviewedAt);
  writeField(object, "archivedAt", archivedAt);
  writeField(object, "warningMessage", warningMessage);
  writeField(object, "batchJobId", batchJobId);
  putIfSet(object, "starred", starred);
  return object;
}

FieldMap Assessment::toMap() const {
  FieldMap map = baseFieldMap(*this);
  map.emplace_back("name", fieldValue(name));
  map.emplace_back("description", fieldValue(description));
  map.emplace_back("summary", fieldValue(summary));
  map.emplace_back("category", fieldValue(category));
  map.emplace_back("images", images);
  map.emplace_back("files", files);
  map.emplace_back("dateInspected", fieldValue(dateInspected));
  map.emplace_back("weather", fieldValue(weather));
  map.emplace_back("tags", fieldValue(tags));
  map.emplace_back("event", fieldValue(event));
  map.emplace_back("property", fieldValue(property));
  map.emplace_back("metadata", fieldValue(metadata));
  map.emplace_back("reports", reports);
  map.emplace_back("lineItems", lineItems);
  map.emplace_back("labourRate", fieldValue(labourRate));
  map.emplace_back("materialRate", fieldValue(materialRate));
  map.emplace_back("marginRate", fieldValue(marginRate));
  map.emplace_back("taxRate", fieldValue(taxRate));
  map.emplace_back("taxName", fieldValue(taxName));
  map.emplace_back("currency", fieldValue(currency));
  map.emplace_back("currencySymbol", fieldValue(currencySymbol));
  map.emplace_back("country", fieldValue(country));
  map.emplace_back("unitSystem", fieldValue(unitSystem));
  map.emplace_back("commencementDate", fieldValue(commencementDate));
  map.emplace_back("contractCompletionDate", fieldValue(contractCompletionDate));
  map.emplace_back("forecastCompletionDate", fieldValue(forecastCompletionDate));
  map.emplace_back("actualCompletionDate", fieldValue(actualCompletionDate));
  map.emplace_back("contractSumCents", fieldValue(contractSumCents));
  map.emplace_back("projectCode", fieldValue(projectCode));
  map.emplace_back("operatingType", fieldValue(operatingType));
  map.emplace_back("usages", usages);
  map.emplace_back("userRoles", userRoles);
  map.emplace_back("snapshots", snapshots);
  map.emplace_back("quoteRequests", quoteRequests);
  map.emplace_back("customFieldDefinitions", customFieldDefinitions);
  map.emplace_back("submittedAt", fieldValue(submittedAt));
  map.emplace_back("reviewedAt", fieldValue(reviewedAt));
  map.emplace_back("archivedAt", fieldValue(archivedAt));
  map.emplace_back("warningMessage", fieldValue(warningMessage));
  map.emplace_back("batchJobId", fieldValue(batchJobId));
  map.emplace_back("starred", fieldValue(starred));
  return map;
}

std::vector<std::shared_ptr<User>> Assessment::adminUsers() const {
  std::vector<std::shared_ptr<User>> users;
  for (const auto& role : userRoles) {
    if (role && role->role && (*role->role == Role::owner || *role->role == Role::admin)) users.push_back(role->user);
  }
  return users;
}

bool Assessment::isAdmin(const User& user) const {
  for (const auto& admin : adminUsers()) {
    if (admin && admin->id == user.id) return true;
  }
  return false;
}

std::shared_ptr<User> Assessment::ownerUser() const {
  const auto first = [this](Role::Value wanted) -> const UserRole* {
    for (const auto& role : userRoles) {
      if (role && role->role && *role->role == wanted) return role.get();
    }
    return nullptr;
  };
  if (const UserRole* owner = first(Role::owner); owner && owner->user) return owner->user;
  if (const UserRole* admin = first(Role::admin)) return admin->user;
  return nullptr;
}

}  // namespace tessarel
