/*
 * Decodes an inbound address from the backend's JSON and translates its status and target between
 * wire text and enum. Two constant tables hold the wire values, names and display texts, and the
 * small class methods are lookups in them. The field list ties JSON keys to record members and
 * uses the same tables through fromString and fromWire, so a new member or changed wire value
 * belongs in the table.
 */
#include "shared/src/mailbox/models/email_alias_view.h"

#include "shared/src/models/record_fields.h"
#include "shared/src/models/wire_table.h"

namespace tessarel {
namespace {

// Matching is case-sensitive: "active" gives active, while "Active" falls back to unknown.
constexpr auto kEmailAliasStatuses =
    wireTable<EmailAliasStatus>("EmailAliasStatus",
                                {
                                    {EmailAliasStatus::active, "active", "active"},
                                    {EmailAliasStatus::revoked, "revoked", "revoked"},
                                    {EmailAliasStatus::unknown, "unknown", "unknown"},
                                },
                                {.ignoreCase = false, .fallback = EmailAliasStatus::unknown});

// The wire value and the member name differ for two targets, and parsing goes by the wire value:
// "supplier_invoice" gives invoice, but "invoice" matches nothing and falls back to enquiry. The
// order of the entries must follow the enum, as values() hands them out in declaration order.
constexpr auto kTargets = wireTable<EmailAliasTarget>(
    "EmailAliasTarget",
    {
        {EmailAliasTarget::enquiry,
         "assessment",
         "enquiry",
         "Enquiries",
         {},
         "Mail sent here creates an assessment from the attachments and confirms receipt to the sender."},
        {EmailAliasTarget::invoice,
         "supplier_invoice",
         "invoice",
         "Invoices",
         {},
         "Attached invoices are read into a draft supplier invoice waiting in the accounts-payable inbox."},
        {EmailAliasTarget::general,
         "general",
         "general",
         "General",
         {},
         "Mail and attachments are kept in the inbox. Nothing else happens."},
    },
    {.ignoreCase = false, .fallback = EmailAliasTarget::enquiry});

// These two free functions give wireValue the writing direction as a template argument, beside the
// parser that reads.
std::string_view targetWire(EmailAliasTarget target) { return target.target(); }
std::string_view emailAliasStatusWire(EmailAliasStatus status) { return kEmailAliasStatuses[status].wire; }

// A member without an entry here is not read from the JSON and keeps its default from the header.
// An unknown status or target does not fail the record, as both parsers have a fallback.
constexpr auto kFields = recordFields(
    field("address", &EmailAliasView::address, text), field("localPart", &EmailAliasView::localPart, text),
    field("ownerType", &EmailAliasView::ownerType, text.orElse("USER")), field("label", &EmailAliasView::label, text),
    field("status", &EmailAliasView::status,
          wireValue<EmailAliasStatus, &EmailAliasStatus::fromString, emailAliasStatusWire>.orFallback()),
    field("target", &EmailAliasView::target,
          wireValue<EmailAliasTarget, &EmailAliasTarget::fromWire, targetWire>.orFallback()),
    field("blockedSenders", &EmailAliasView::blockedSenders, textEntries),
    field("lastUsedAt", &EmailAliasView::lastUsedAt, lenientDateText));

}  // namespace

EmailAliasStatus EmailAliasStatus::fromString(std::optional<std::string_view> text) {
  return kEmailAliasStatuses.parse(text);
}

std::string EmailAliasStatus::toString() const { return kEmailAliasStatuses.memberText(*this); }

std::span<const EmailAliasTarget> EmailAliasTarget::values() { return kTargets.values(); }

EmailAliasTarget EmailAliasTarget::fromWire(std::optional<std::string_view> text) { return kTargets.parse(text); }

// The text to put on the wire; toString gives the member name instead, so invoice is
// "supplier_invoice" here and "EmailAliasTarget.invoice" there.
std::string_view EmailAliasTarget::target() const { return kTargets[*this].wire; }

std::string_view EmailAliasTarget::label() const { return kTargets[*this].label; }

std::string_view EmailAliasTarget::description() const { return kTargets[*this].detail; }

std::string EmailAliasTarget::toString() const { return kTargets.memberText(*this); }

EmailAliasView EmailAliasView::fromJson(const Json& object) {
  EmailAliasView alias;
  // The object check runs before any field is read. The record is a local, so an exception from a
  // field discards the half-filled one.
  readFields<kFields>(alias, expectObject(object, "EmailAliasView"));
  return alias;
}

}  // namespace tessarel
