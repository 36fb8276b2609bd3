#include "shared/src/models/fergus_records.h"

#include "shared/src/models/record_wire.h"
#include "shared/src/utils/json_writer.h"

namespace tessarel {

namespace {

std::int64_t requireTruncatedInt(const Json& object, std::string_view key) {
  const auto value = readTruncatedInt(object, key);
  if (!value) throw JsonTypeError(std::string(key), "number", "null");
  return *value;
}

DateTime requireDate(const Json& object, std::string_view key) {
  const std::string text = requireString(object, key);
  try {
    return DateTime::parse(text);
  } catch (const DateFormatError& error) {
    throw DateFormatError(error.text(), std::string(key));
  }
}

}  // namespace

FergusJob FergusJob::fromJson(const Json& object) {
  expectObject(object, "FergusJob");
  FergusJob job;
  job.id = requireTruncatedInt(object, "id");
  job.jobNumber = requireString(object, "jobNo");
  job.title = requireString(object, "title");
  job.description = readString(object, "description");
  job.jobType = requireString(object, "jobType");
  job.status = requireString(object, "status");
  job.customerId = requireTruncatedInt(object, "customerId");
  job.siteId = readTruncatedInt(object, "siteId");
  job.createdAt = requireDate(object, "createdAt");
  job.updatedAt = requireDate(object, "updatedAt");
  return job;
}

Json FergusJob::toJson() const {
  return Json{{"id", id},
              {"jobNo", jobNumber},
              {"title", title},
              {"description", jsonOrNull(description)},
              {"jobType", jobType},
              {"status", status},
              {"customerId", customerId},
              {"siteId", jsonOrNull(siteId)},
              {"createdAt", formatDateTimeAsHeld(createdAt)},
              {"updatedAt", formatDateTimeAsHeld(updatedAt)}};
}

std::string FergusJob::displayName() const { return jobNumber + " - " + title + " (" + status + ")"; }

FergusSite FergusSite::fromJson(const Json& object) {
  expectObject(object, "FergusSite");
  FergusSite site;
  site.id = requireTruncatedInt(object, "id");
  site.name = requireString(object, "name");
  site.address = readString(object, "address");
  site.contactName = readString(object, "contactName");
  site.customerId = readTruncatedInt(object, "customerId");
  site.companyId = readTruncatedInt(object, "companyId");
  site.createdAt = readString(object, "createdAt");
  site.isArchived = readBool(object, "isArchived");
  site.deletedAt = readString(object, "deletedAt");
  return site;
}

Json FergusSite::toJson() const {
  return Json{{"id", id},
              {"name", name},
              {"address", jsonOrNull(address)},
              {"contactName", jsonOrNull(contactName)},
              {"customerId", jsonOrNull(customerId)},
              {"companyId", jsonOrNull(companyId)},
              {"createdAt", jsonOrNull(createdAt)},
              {"isArchived", jsonOrNull(isArchived)},
              {"deletedAt", jsonOrNull(deletedAt)}};
}

FergusCustomer FergusCustomer::fromJson(const Json& object) {
  expectObject(object, "FergusCustomer");
  FergusCustomer customer;
  customer.id = requireTruncatedInt(object, "id");
  customer.customerFullName = requireString(object, "customerFullName");
  customer.email = readString(object, "email");
  customer.phone = readString(object, "phone");
  return customer;
}

Json FergusCustomer::toJson() const {
  return Json{
      {"id", id}, {"customerFullName", customerFullName}, {"email", jsonOrNull(email)}, {"phone", jsonOrNull(phone)}};
}

}  // namespace tessarel
