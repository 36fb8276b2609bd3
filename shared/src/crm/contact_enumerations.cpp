/*
 * Ties each contact enumeration to its wire texts through one constant table per type, whose rows
 * hold the member, its wire value and its member name. The member functions below are thin lookups
 * in these tables: parse gives the table's fallback for text it does not know, find gives none,
 * indexing by a member gives its row, and memberText builds the readable form. A new member needs
 * its enumerator in the header and a row here.
 */
#include "shared/src/crm/contact_enumerations.h"

#include "shared/src/models/wire_table.h"
#include "shared/src/utils/trim_text.h"

namespace tessarel {

namespace {

// The fallback is lead and not other: "OTHER" reads as other, but an unknown "PARTNER" reads as
// lead. Case counts, so "customer" is unknown too and also gives lead.
constexpr auto kStages =
    wireTable<ContactStage>("ContactStage",
                            {
                                {ContactStage::lead, "LEAD", "lead"},
                                {ContactStage::marketingQualified, "MARKETING_QUALIFIED", "marketingQualified"},
                                {ContactStage::salesQualified, "SALES_QUALIFIED", "salesQualified"},
                                {ContactStage::opportunity, "OPPORTUNITY", "opportunity"},
                                {ContactStage::customer, "CUSTOMER", "customer"},
                                {ContactStage::evangelist, "EVANGELIST", "evangelist"},
                                {ContactStage::other, "OTHER", "other"},
                            },
                            {.ignoreCase = false, .fallback = ContactStage::lead});

// The wire value of newStatus is "NEW", not a spelling of the member name, because `new` is a C++
// keyword and cannot name an enumerator. Whole texts are compared, so "OPEN" and "OPEN_DEAL" do
// not get mixed up.
constexpr auto kStatuses =
    wireTable<ContactStatus>("ContactStatus",
                             {
                                 {ContactStatus::newStatus, "NEW", "newStatus"},
                                 {ContactStatus::open, "OPEN", "open"},
                                 {ContactStatus::inProgress, "IN_PROGRESS", "inProgress"},
                                 {ContactStatus::openDeal, "OPEN_DEAL", "openDeal"},
                                 {ContactStatus::unqualified, "UNQUALIFIED", "unqualified"},
                                 {ContactStatus::attemptedToContact, "ATTEMPTED_TO_CONTACT", "attemptedToContact"},
                                 {ContactStatus::connected, "CONNECTED", "connected"},
                                 {ContactStatus::badTiming, "BAD_TIMING", "badTiming"},
                             },
                             {.ignoreCase = false, .fallback = ContactStatus::newStatus});

// The one table without a fallback, so its fromString goes through find and not parse: an unknown
// text must not turn into a supplier, a subcontractor or a client.
constexpr auto kCategories =
    wireTable<ContactCategory>("ContactCategory",
                               {
                                   {ContactCategory::supplier, "SUPPLIER", "supplier"},
                                   {ContactCategory::subcontractor, "SUBCONTRACTOR", "subcontractor"},
                                   {ContactCategory::client, "CLIENT", "client"},
                               },
                               {.ignoreCase = false});

// An unknown text is not kept: "CLOSED" matches neither "CLOSED_WON" nor "CLOSED_LOST", reads as
// appointmentScheduled and would be written back as "APPOINTMENT_SCHEDULED".
constexpr auto kDealStages =
    wireTable<DealStage>("DealStage",
                         {
                             {DealStage::appointmentScheduled, "APPOINTMENT_SCHEDULED", "appointmentScheduled"},
                             {DealStage::qualifiedToBuy, "QUALIFIED_TO_BUY", "qualifiedToBuy"},
                             {DealStage::presentationScheduled, "PRESENTATION_SCHEDULED", "presentationScheduled"},
                             {DealStage::decisionMakerBoughtIn, "DECISION_MAKER_BOUGHT_IN", "decisionMakerBoughtIn"},
                             {DealStage::contractSent, "CONTRACT_SENT", "contractSent"},
                             {DealStage::closedWon, "CLOSED_WON", "closedWon"},
                             {DealStage::closedLost, "CLOSED_LOST", "closedLost"},
                         },
                         {.ignoreCase = false, .fallback = DealStage::appointmentScheduled});

// "IN_PROGRESS" is a wire value of the contact statuses too; each type looks only in its own
// table, so the two do not clash.
constexpr auto kTaskStatuses = wireTable<TaskStatus>("TaskStatus",
                                                     {
                                                         {TaskStatus::notStarted, "NOT_STARTED", "notStarted"},
                                                         {TaskStatus::inProgress, "IN_PROGRESS", "inProgress"},
                                                         {TaskStatus::waiting, "WAITING", "waiting"},
                                                         {TaskStatus::completed, "COMPLETED", "completed"},
                                                         {TaskStatus::deferred, "DEFERRED", "deferred"},
                                                     },
                                                     {.ignoreCase = false, .fallback = TaskStatus::notStarted});

// Here the fallback is a member with a wire value of its own, so after fromString an unknown "SMS"
// and a sent "OTHER" look the same.
constexpr auto kActivityTypes =
    wireTable<ActivityType>("ActivityType",
                            {
                                {ActivityType::note, "NOTE", "note"},
                                {ActivityType::emailInbound, "EMAIL_INBOUND", "emailInbound"},
                                {ActivityType::emailOutbound, "EMAIL_OUTBOUND", "emailOutbound"},
                                {ActivityType::call, "CALL", "call"},
                                {ActivityType::meeting, "MEETING", "meeting"},
                                {ActivityType::task, "TASK", "task"},
                                {ActivityType::linkedin, "LINKEDIN", "linkedin"},
                                {ActivityType::stageChange, "STAGE_CHANGE", "stageChange"},
                                {ActivityType::other, "OTHER", "other"},
                            },
                            {.ignoreCase = false, .fallback = ActivityType::other});

}  // namespace

std::span<const ContactStage> ContactStage::values() { return kStages.values(); }
// None and unmatched text both end in the table's fallback, so the result does not show whether
// the text was valid.
ContactStage ContactStage::fromString(std::optional<std::string_view> text) { return kStages.parse(text); }
// The way to tell an unknown value from a real one: "PARTNER" gives none here, where fromString
// gives lead.
std::optional<ContactStage> ContactStage::fromWire(std::string_view text) { return kStages.find(text); }
// The view points at constant data of the table, not at this object, so it stays valid after the
// member is gone.
std::string_view ContactStage::toJson() const { return kStages[*this].wire; }
// Uses the type name and the member name given to the table, for example
// "ContactStage.salesQualified"; this is not the wire value, and fromString does not read it back.
std::string ContactStage::toString() const { return kStages.memberText(*this); }

std::span<const ContactStatus> ContactStatus::values() { return kStatuses.values(); }
// "NEW" and an absent status give the same newStatus; fromWire has to be asked where the
// difference matters.
ContactStatus ContactStatus::fromString(std::optional<std::string_view> text) { return kStatuses.parse(text); }
std::optional<ContactStatus> ContactStatus::fromWire(std::string_view text) { return kStatuses.find(text); }
std::string_view ContactStatus::toJson() const { return kStatuses[*this].wire; }
std::string ContactStatus::toString() const { return kStatuses.memberText(*this); }

std::span<const ContactCategory> ContactCategory::values() { return kCategories.values(); }
std::optional<ContactCategory> ContactCategory::fromString(std::optional<std::string_view> text) {
  // An absent text has nothing to trim and is answered before the optional is read.
  if (!text) return std::nullopt;
  // " CLIENT " is cut to "CLIENT" and found; "client" stays unknown, as trimming does not change
  // the case. Blank text becomes empty, which no row has as its wire value, so it gives none.
  const std::string_view trimmed = trimText(*text);
  return kCategories.find(trimmed);
}
// Takes the text as it is: " CLIENT" gives none here, though fromString finds it.
std::optional<ContactCategory> ContactCategory::fromWire(std::string_view text) { return kCategories.find(text); }
std::string_view ContactCategory::toJson() const { return kCategories[*this].wire; }
std::string ContactCategory::toString() const { return kCategories.memberText(*this); }

std::span<const DealStage> DealStage::values() { return kDealStages.values(); }
// "CLOSED_WON" gives closedWon, while "closedWon", the member name, is no wire value and gives
// appointmentScheduled.
DealStage DealStage::fromString(std::optional<std::string_view> text) { return kDealStages.parse(text); }
std::optional<DealStage> DealStage::fromWire(std::string_view text) { return kDealStages.find(text); }
std::string_view DealStage::toJson() const { return kDealStages[*this].wire; }
std::string DealStage::toString() const { return kDealStages.memberText(*this); }

std::span<const TaskStatus> TaskStatus::values() { return kTaskStatuses.values(); }
// Blanks count: "COMPLETED " with a trailing blank is no match, so a finished task sent that way
// would read as notStarted.
TaskStatus TaskStatus::fromString(std::optional<std::string_view> text) { return kTaskStatuses.parse(text); }
std::optional<TaskStatus> TaskStatus::fromWire(std::string_view text) { return kTaskStatuses.find(text); }
std::string_view TaskStatus::toJson() const { return kTaskStatuses[*this].wire; }
std::string TaskStatus::toString() const { return kTaskStatuses.memberText(*this); }

std::span<const ActivityType> ActivityType::values() { return kActivityTypes.values(); }
ActivityType ActivityType::fromString(std::optional<std::string_view> text) { return kActivityTypes.parse(text); }
// Gives none for an unknown kind, where fromString would give other.
std::optional<ActivityType> ActivityType::fromWire(std::string_view text) { return kActivityTypes.find(text); }
std::string_view ActivityType::toJson() const { return kActivityTypes[*this].wire; }
std::string ActivityType::toString() const { return kActivityTypes.memberText(*this); }

// Lies in the enumeration's own namespace so that argument-dependent lookup finds it; moved
// elsewhere, it would no longer be picked up that way.
void to_json(Json& json, ContactStage value) { json = value.toJson(); }
void to_json(Json& json, ContactStatus value) { json = value.toJson(); }
// Takes a member, not an optional, so a caller with an unset category has to decide what to write.
// Deal stages, task statuses and activity types have no such overload here and go into JSON
// through their toJson().
void to_json(Json& json, ContactCategory value) { json = value.toJson(); }

}  // namespace tessarel
