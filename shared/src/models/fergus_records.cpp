/*
 * Jobs, sites and customers are each described by a constexpr field table, which both the reader
 * and the writer of the type follow. Reading checks that the value is an object, fills a
 * default-made record key by key and returns it; an exception on the way discards the record.
 * Writing emits every key of the table, so the set of keys does not depend on which values are
 * present.
 */
#include "shared/src/models/fergus_records.h"

#include "shared/src/models/record_fields.h"

namespace tessarel {

namespace {

// A date text that must be there and parse, "" included; written as held.
constexpr DateRule requiredDate{.asHeld = true, .reading = {.emptyIsNone = false}};

// Every key is written, null for none.
constexpr FieldOptions kRequired{.required = true, .write = Write::always};
// For the optional members: an absent key and a null both read as none, and both are written back
// as null, so the two cannot be told apart after a round trip.
constexpr FieldOptions kAlways{.write = Write::always};

// The member jobNumber travels as "jobNo". Ids may arrive as any JSON number and lose their
// fraction, so 12.9 is held, and written back, as 12.
constexpr auto kJobFields = recordFields(
    field("id", &FergusJob::id, truncatedInteger, kRequired), field("jobNo", &FergusJob::jobNumber, text, kRequired),
    field("title", &FergusJob::title, text, kRequired), field("description", &FergusJob::description, text, kAlways),
    field("jobType", &FergusJob::jobType, text, kRequired), field("status", &FergusJob::status, text, kRequired),
    field("customerId", &FergusJob::customerId, truncatedInteger, kRequired),
    field("siteId", &FergusJob::siteId, truncatedInteger, kAlways),
    field("createdAt", &FergusJob::createdAt, requiredDate, kRequired),
    field("updatedAt", &FergusJob::updatedAt, requiredDate, kRequired));

// The dates are kept as the text received.
constexpr auto kSiteFields = recordFields(field("id", &FergusSite::id, truncatedInteger, kRequired),
                                          field("name", &FergusSite::name, text, kRequired),
                                          field("address", &FergusSite::address, text, kAlways),
                                          field("contactName", &FergusSite::contactName, text, kAlways),
                                          field("customerId", &FergusSite::customerId, truncatedInteger, kAlways),
                                          field("companyId", &FergusSite::companyId, truncatedInteger, kAlways),
                                          field("createdAt", &FergusSite::createdAt, text, kAlways),
                                          field("isArchived", &FergusSite::isArchived, flag, kAlways),
                                          field("deletedAt", &FergusSite::deletedAt, text, kAlways));

// A customer without an email or phone is accepted, but one without an id or a full name throws.
constexpr auto kCustomerFields = recordFields(
    field("id", &FergusCustomer::id, truncatedInteger, kRequired),
    field("customerFullName", &FergusCustomer::customerFullName, text, kRequired),
    field("email", &FergusCustomer::email, text, kAlways), field("phone", &FergusCustomer::phone, text, kAlways));

}  // namespace

// The 1970 dates of a new job never reach the caller, because both date keys are required: they
// are either replaced or the read throws.
FergusJob FergusJob::fromJson(const Json& object) {
  FergusJob job;
  readFields<kJobFields>(job, expectObject(object, "FergusJob"));
  return job;
}

Json FergusJob::toJson() const { return writeFields<kJobFields>(*this); }

// Number "J-7", title "Reroof" and status "Active" give "J-7 - Reroof (Active)". An empty part
// leaves its separators in place.
std::string FergusJob::displayName() const { return jobNumber + " - " + title + " (" + status + ")"; }

// Unlike a job's, these dates are never parsed, so a text that is no date is accepted and written
// back unchanged.
FergusSite FergusSite::fromJson(const Json& object) {
  FergusSite site;
  readFields<kSiteFields>(site, expectObject(object, "FergusSite"));
  return site;
}

Json FergusSite::toJson() const { return writeFields<kSiteFields>(*this); }

FergusCustomer FergusCustomer::fromJson(const Json& object) {
  FergusCustomer customer;
  readFields<kCustomerFields>(customer, expectObject(object, "FergusCustomer"));
  return customer;
}

Json FergusCustomer::toJson() const { return writeFields<kCustomerFields>(*this); }

}  // namespace tessarel
