// The accounting lookup and search records: the keys each reads, its display text and what makes it unreadable.

#include "shared/src/models/integrations/accounting_lookup_records.h"

#include <gtest/gtest.h>

namespace tessarel {
namespace {

// The rows mix spellings such as "Id" and "id" or "Name" and "name", because both are read. A
// whole rate still shows one decimal, so 15 becomes "15.0%". Missing parts leave no stray
// separator: a tax code without a description shows its code alone, and a null last name leaves
// just "Ann". A customer with no name at all falls back to its uid.
TEST(AccountingLookupRecordsTest, EachRecordReadsItsKeysAndShowsItsText) {
  const struct {
    const char* json;
    // A plain function pointer is enough, since the lambdas in the rows capture nothing.
    std::string (*read)(const Json&);
    std::string shown;
  } cases[] = {
      {R"({"taxType":"OUTPUT2","name":"GST","rate":15})",
       [](const Json& j) { return XeroTaxRate::fromJson(j).displayText(); }, "GST (15.0%)"},
      {R"({"taxType":"T","name":"Reduced","rate":12.5})",
       [](const Json& j) { return XeroTaxRate::fromJson(j).displayText(); }, "Reduced (12.5%)"},
      {R"({"code":"200","name":"Sales","type":"REVENUE"})",
       [](const Json& j) { return XeroAccountCode::fromJson(j).displayText(); }, "200 - Sales"},
      {R"({"id":"7","Name":"Labour","Type":null})",
       [](const Json& j) { return QuickBooksItem::fromJson(j).id + " " + QuickBooksItem::fromJson(j).displayText(); },
       "7 Labour"},
      {R"({"Id":"3","name":"TAX"})", [](const Json& j) { return QuickBooksTaxCode::fromJson(j).displayText(); }, "TAX"},
      {R"({"uid":"u","Code":"GST","description":"Goods"})",
       [](const Json& j) { return MyobTaxCode::fromJson(j).displayText(); }, "GST - Goods"},
      {R"({"UID":"u","Code":"N-T"})", [](const Json& j) { return MyobTaxCode::fromJson(j).displayText(); }, "N-T"},
      {R"({"UID":"u","Name":"Sales","accountNumber":"4-1000"})",
       [](const Json& j) { return MyobAccount::fromJson(j).displayText(); }, "4-1000 - Sales"},
      {R"({"contactID":"c-1","name":"Acme"})", [](const Json& j) { return XeroContact::fromJson(j).contactId; }, "c-1"},
      {R"({"id":"9","DisplayName":"Bo"})", [](const Json& j) { return QuickBooksCustomer::fromJson(j).displayName; },
       "Bo"},
      {R"({"uid":"m","FirstName":"Ann","LastName":null})",
       [](const Json& j) { return MyobCustomer::fromJson(j).displayName; }, "Ann"},
      {R"({"UID":"m2"})", [](const Json& j) { return MyobCustomer::fromJson(j).displayName; }, "m2"},
  };
  for (const auto& row : cases) {
    SCOPED_TRACE(row.json);
    EXPECT_EQ(row.read(Json::parse(row.json)), row.shown);
  }
}

// Values are not converted: a rate of "15" as text or an id of 3 as a number is refused. A missing
// required key throws the same type as a mistyped one. An optional key may be left out, but if
// present it must have the right type, as with the account's Type of 4.
TEST(AccountingLookupRecordsTest, AMissingRequiredKeyOrAWrongTypeIsUnreadable) {
  const struct {
    const char* json;
    void (*read)(const Json&);
  } cases[] = {
      {R"({"taxType":"T","name":"GST","rate":"15"})", [](const Json& j) { (void)XeroTaxRate::fromJson(j); }},
      {R"({"taxType":"T","name":"GST"})", [](const Json& j) { (void)XeroTaxRate::fromJson(j); }},
      {R"({"code":"200","name":"Sales"})", [](const Json& j) { (void)XeroAccountCode::fromJson(j); }},
      {R"({"Id":3,"Name":"TAX"})", [](const Json& j) { (void)QuickBooksTaxCode::fromJson(j); }},
      {R"({"name":"Acme"})", [](const Json& j) { (void)XeroContact::fromJson(j); }},
      {R"({"uid":"u","Name":"S","Type":4})", [](const Json& j) { (void)MyobAccount::fromJson(j); }},
  };
  for (const auto& row : cases) {
    SCOPED_TRACE(row.json);
    // The texts are all well-formed JSON, so the exception comes from the record's reader and not
    // from the parse.
    EXPECT_THROW(row.read(Json::parse(row.json)), JsonTypeError);
  }
}

}  // namespace
}  // namespace tessarel
