/*
 * Reads the contact funnel from JSON through compile-time field tables, each entry tying a key to
 * a member and to the reader for its value. Each fromJson passes its table and a label to
 * readContactRecord. The funnel's table refers to the summary and priority records, and the
 * summary's table to the stage and status counts, so one call on the outer object fills the whole
 * tree.
 */
#include "shared/src/crm/contact_funnel.h"

#include "shared/src/crm/contact_field_rules.h"

namespace tessarel {

namespace {

// The tables are template arguments of readContactRecord, so they must stay constexpr.
constexpr auto kStageCountFields = recordFields(field("stage", &ContactStageCount::stage, wireValue<ContactStage>),
                                                field("count", &ContactStageCount::count, integer));

// Status is read as text and not as an enumeration value: requireContactFunnel upper-cases a
// status before looking it up, so a lower-case spelling can get this far.
constexpr auto kStatusCountFields = recordFields(field("status", &ContactStatusCount::status, text),
                                                 field("count", &ContactStatusCount::count, integer));

// The id member is a plain string, hence the "" fallback; the other texts are optional and can
// stay none.
constexpr auto kPriorityFields = recordFields(field("id", &PriorityContact::id, text.orElse("")),
                                              field("displayName", &PriorityContact::displayName, text),
                                              field("companyName", &PriorityContact::companyName, text),
                                              field("stage", &PriorityContact::stage, wireValue<ContactStage>),
                                              field("icpScore", &PriorityContact::icpScore, number),
                                              field("nextFollowUpAt", &PriorityContact::nextFollowUpAt, lenientDate),
                                              field("reason", &PriorityContact::reason, text));

constexpr auto kSummaryFields =
    recordFields(field("total", &ContactFunnelSummary::total, integer),
                 field("byStage", &ContactFunnelSummary::byStage, objectEntries<ContactStageCount>),
                 field("byStatus", &ContactFunnelSummary::byStatus, objectEntries<ContactStatusCount>),
                 field("overdueFollowUps", &ContactFunnelSummary::overdueFollowUps, integer));

// The limit of ten contacts and their distinct ids are enforced by requireContactFunnel, not by
// this table.
constexpr auto kFunnelFields =
    recordFields(field("summary", &ContactFunnel::summary, nested<ContactFunnelSummary>),
                 field("topPriority", &ContactFunnel::topPriority, objectEntries<PriorityContact>));

}  // namespace

ContactStageCount ContactStageCount::fromJson(const Json& object) {
  return readContactRecord<ContactStageCount, kStageCountFields>(object, "stage count");
}

ContactStatusCount ContactStatusCount::fromJson(const Json& object) {
  return readContactRecord<ContactStatusCount, kStatusCountFields>(object, "status count");
}

PriorityContact PriorityContact::fromJson(const Json& object) {
  return readContactRecord<PriorityContact, kPriorityFields>(object, "priority contact");
}

ContactFunnelSummary ContactFunnelSummary::fromJson(const Json& object) {
  return readContactRecord<ContactFunnelSummary, kSummaryFields>(object, "summary");
}

ContactFunnel ContactFunnel::fromJson(const Json& object) {
  return readContactRecord<ContactFunnel, kFunnelFields>(object, "funnel");
}

}  // namespace tessarel
