#pragma once

#include <optional>
#include <string>

#include "platform/json/json_reader.h"

namespace tessarel {

// The records of the accounting systems' lookups and customer searches, as the backend relays them. Where two keys
// are named the first is read and, when it is absent or null, the second. Every value must be text (a Xero rate a
// number) or absent/null; a required one missing or a value of another type throws JsonTypeError. Immutable.

struct XeroTaxRate {
  [[nodiscard]] static XeroTaxRate fromJson(const Json& object);
  // "GST (15.0%)": the rate as the shortest text that reads back the same, a whole number with ".0".
  [[nodiscard]] std::string displayText() const;

  std::string taxType;
  std::string name;
  double rate = 0;
};

struct XeroAccountCode {
  [[nodiscard]] static XeroAccountCode fromJson(const Json& object);
  // "200 - Sales".
  [[nodiscard]] std::string displayText() const { return code + " - " + name; }

  std::string code;
  std::string name;
  std::string type;
};

struct QuickBooksTaxCode {
  [[nodiscard]] static QuickBooksTaxCode fromJson(const Json& object);  // "Id"/"id", "Name"/"name"
  [[nodiscard]] const std::string& displayText() const { return name; }

  std::string id;
  std::string name;
};

struct QuickBooksItem {
  [[nodiscard]] static QuickBooksItem fromJson(const Json& object);  // "Type"/"type" "" when absent
  [[nodiscard]] const std::string& displayText() const { return name; }

  std::string id;
  std::string name;
  std::string type;
};

struct MyobTaxCode {
  [[nodiscard]] static MyobTaxCode fromJson(const Json& object);
  // "GST - Goods and services tax", the code alone without a description.
  [[nodiscard]] std::string displayText() const;

  std::string uid;
  std::string code;
  std::optional<std::string> description;
};

struct MyobAccount {
  [[nodiscard]] static MyobAccount fromJson(const Json& object);  // number: "DisplayID"/"accountNumber"
  // "4-1000 - Sales", the name alone without an account number.
  [[nodiscard]] std::string displayText() const;

  std::string uid;
  std::string name;
  std::optional<std::string> accountNumber;
  std::optional<std::string> type;
};

struct XeroContact {
  [[nodiscard]] static XeroContact fromJson(const Json& object);  // "contactId"/"contactID", "name" required

  std::string contactId;
  std::string name;
  std::optional<std::string> email;
  std::optional<std::string> company;
};

struct QuickBooksCustomer {
  [[nodiscard]] static QuickBooksCustomer fromJson(const Json& object);  // "Id"/"id", "DisplayName"/"displayName"

  std::string id;
  std::string displayName;
  std::optional<std::string> email;
  std::optional<std::string> phone;
};

struct MyobCustomer {
  // "UID"/"uid"; the display name "DisplayName"/"displayName", else "FirstName" and "LastName" joined and trimmed,
  // else the UID.
  [[nodiscard]] static MyobCustomer fromJson(const Json& object);

  std::string uid;
  std::string displayName;
  std::optional<std::string> firstName;
  std::optional<std::string> lastName;
  std::optional<std::string> email;
};

}  // namespace tessarel
