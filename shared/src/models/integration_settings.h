#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/json/json_reader.h"
#include "shared/src/utils/date_time.h"

namespace tessarel {

// The settings the backend keeps for one connected instance of an outside business system. Immutable.
class IntegrationSettings {
 public:
  virtual ~IntegrationSettings() = default;

  [[nodiscard]] const std::string& integrationId() const { return integrationId_; }
  [[nodiscard]] const std::string& instanceId() const { return instanceId_; }
  [[nodiscard]] const std::string& displayName() const { return displayName_; }
  [[nodiscard]] bool isEnabled() const { return isEnabled_; }
  [[nodiscard]] bool isConfigured() const { return isConfigured_; }
  [[nodiscard]] bool isDefault() const { return isDefault_; }
  [[nodiscard]] const Json& customSettings() const { return customSettings_; }
  [[nodiscard]] const std::optional<DateTime>& updatedAt() const { return updatedAt_; }

  // The eight keys in their wire order, "updatedAt" as ISO-8601 text and only when set.
  [[nodiscard]] virtual Json toJson() const;

 protected:
  // Decodes the shared shape: the texts optional (missing or null take the provider's defaults, the instance id
  // ""), the flags optional booleans (false), "customSettings" an optional object, "updatedAt" ISO-8601 text or
  // null. Throws JsonTypeError, or DateFormatError for a date text that does not parse (the empty one included).
  IntegrationSettings(const Json& object, std::string_view defaultId, std::string_view defaultName);
  // The fields as already read, for the lenient kinds.
  struct Fields {
    std::string integrationId;
    std::string instanceId;
    std::string displayName;
    bool isEnabled = false;
    bool isConfigured = false;
    bool isDefault = false;
    Json customSettings = Json::object();
    std::optional<DateTime> updatedAt;
  };
  explicit IntegrationSettings(Fields fields);

  // The text under `key` of customSettings; none when absent or null, JsonTypeError for another type.
  [[nodiscard]] std::optional<std::string> customText(std::string_view key) const;

 private:
  std::string integrationId_;
  std::string instanceId_;
  std::string displayName_;
  bool isEnabled_ = false;
  bool isConfigured_ = false;
  bool isDefault_ = false;
  Json customSettings_ = Json::object();
  std::optional<DateTime> updatedAt_;
};

// Which Fergus cost code a line item of a given type is exported under. Immutable.
class LineItemTypeMapping {
 public:
  LineItemTypeMapping(std::string lineItemType, std::string targetCostCode, bool isDefault = false)
      : lineItemType_(std::move(lineItemType)), targetCostCode_(std::move(targetCostCode)), isDefault_(isDefault) {}

  // "lineItemType" and "targetCostCode" are required text, "isDefault" an optional boolean.
  [[nodiscard]] static LineItemTypeMapping fromJson(const Json& object);
  [[nodiscard]] Json toJson() const;
  // "LineItemTypeMapping(lineItemType: MATERIAL, targetCostCode: C1, isDefault: false)".
  [[nodiscard]] std::string toString() const;
  [[nodiscard]] std::size_t hashCode() const;

  [[nodiscard]] const std::string& lineItemType() const { return lineItemType_; }
  [[nodiscard]] const std::string& targetCostCode() const { return targetCostCode_; }
  [[nodiscard]] bool isDefault() const { return isDefault_; }

  friend bool operator==(const LineItemTypeMapping&, const LineItemTypeMapping&) = default;

 private:
  std::string lineItemType_;
  std::string targetCostCode_;
  bool isDefault_;
};

class FergusSettings final : public IntegrationSettings {
 public:
  [[nodiscard]] static FergusSettings fromJson(const Json& object) { return FergusSettings(object); }
  // The list under "lineItemTypeMappings" when it is one (JsonTypeError for an element that is no object), else
  // empty.
  [[nodiscard]] std::vector<LineItemTypeMapping> lineItemTypeMappings() const;

 private:
  explicit FergusSettings(const Json& object) : IntegrationSettings(object, "fergus", "Fergus") {}
};

class XeroSettings final : public IntegrationSettings {
 public:
  [[nodiscard]] static XeroSettings fromJson(const Json& object) { return XeroSettings(object); }
  [[nodiscard]] std::optional<std::string> tenantName() const { return customText("tenantName"); }
  [[nodiscard]] std::optional<std::string> defaultTaxType() const { return customText("defaultTaxType"); }
  [[nodiscard]] std::optional<std::string> defaultAccountCode() const { return customText("defaultAccountCode"); }
  [[nodiscard]] std::optional<std::string> defaultContactId() const { return customText("defaultContactId"); }

 private:
  explicit XeroSettings(const Json& object) : IntegrationSettings(object, "xero", "Xero") {}
};

class QuickBooksSettings final : public IntegrationSettings {
 public:
  [[nodiscard]] static QuickBooksSettings fromJson(const Json& object) { return QuickBooksSettings(object); }
  [[nodiscard]] std::optional<std::string> companyName() const { return customText("companyName"); }
  [[nodiscard]] std::optional<std::string> defaultCustomerId() const { return customText("defaultCustomerId"); }
  [[nodiscard]] std::optional<std::string> defaultItemId() const { return customText("defaultItemId"); }
  [[nodiscard]] std::optional<std::string> defaultTaxCodeRef() const { return customText("defaultTaxCodeRef"); }

 private:
  explicit QuickBooksSettings(const Json& object) : IntegrationSettings(object, "quickbooks", "QuickBooks") {}
};

class MyobSettings final : public IntegrationSettings {
 public:
  [[nodiscard]] static MyobSettings fromJson(const Json& object) { return MyobSettings(object); }
  [[nodiscard]] std::optional<std::string> companyName() const { return customText("companyName"); }
  [[nodiscard]] std::optional<std::string> defaultTaxCodeUid() const { return customText("defaultTaxCodeUid"); }
  [[nodiscard]] std::optional<std::string> defaultAccountUid() const { return customText("defaultAccountUid"); }
  [[nodiscard]] std::optional<std::string> defaultCustomerUid() const { return customText("defaultCustomerUid"); }

 private:
  explicit MyobSettings(const Json& object) : IntegrationSettings(object, "myob", "MYOB") {}
};

}  // namespace tessarel
