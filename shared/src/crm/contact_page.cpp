/*
 * Reads a page of contacts and an owner's tag list, each by handing a compile-time field table and
 * a label to readContactRecord.
 */
#include "shared/src/crm/contact_page.h"

#include "shared/src/crm/contact_field_rules.h"

namespace tessarel {

namespace {

// The items use valueList, not the objectEntries of the funnel's lists: a stray element is an
// error here and is not skipped.
constexpr auto kPageFields =
    recordFields(field("items", &ContactPage::items, valueList<Contact>), field("total", &ContactPage::total, integer),
                 field("offset", &ContactPage::offset, integer), field("limit", &ContactPage::limit, integer));

constexpr auto kOwnerTagFields = recordFields(field("tags", &OwnerContactTags::tags, textFormListWithoutBlanks),
                                              field("scope", &OwnerContactTags::scope, text));

}  // namespace

ContactPage ContactPage::fromJson(const Json& object) {
  return readContactRecord<ContactPage, kPageFields>(object, "contact page");
}

OwnerContactTags OwnerContactTags::fromJson(const Json& object) {
  return readContactRecord<OwnerContactTags, kOwnerTagFields>(object, "owner contact tags");
}

}  // namespace tessarel
