/*
 * Describes outside business systems as small objects that pair fixed texts with the state of
 * optional settings. A common base answers the name and flag queries from the settings, a template
 * layer ties each provider to its own settings class, and the concrete classes add constants and a
 * factory. Settings enter through fromSettings and pass the class check while the base is being
 * built, so later reads need no further check.
 */
#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "shared/src/models/integration_settings.h"

namespace tessarel {

// The descriptor of one outside business system: fixed texts and icon, and the state of the settings it holds.
class Integration {
 public:
  // Allows deletion through a base pointer. Declaring it also suppresses the implicit move, so
  // moving a descriptor copies the shared pointer and the source keeps its settings.
  virtual ~Integration() = default;

  // Returned as a view, so an override must refer to text that outlives the call; those here
  // return literals.
  [[nodiscard]] virtual std::string_view id() const = 0;
  [[nodiscard]] virtual std::string_view name() const = 0;
  [[nodiscard]] virtual std::string_view description() const = 0;
  // The glyph's code point in the application's line-icon font.
  [[nodiscard]] virtual char32_t icon() const = 0;

  // The settings' display name, else name().
  [[nodiscard]] std::string displayName() const;
  // The settings' instance id, else "".
  [[nodiscard]] std::string instanceId() const;
  // The settings' flags, else false.
  [[nodiscard]] bool isEnabled() const;
  // Passed on as stored: being enabled does not imply being configured, nor the reverse.
  [[nodiscard]] bool isConfigured() const;
  [[nodiscard]] bool isDefault() const;

 protected:
  // Does not check the settings class; ProviderIntegration does that before its argument gets
  // here.
  explicit Integration(std::shared_ptr<const IntegrationSettings> settings) : settings_(std::move(settings)) {}

  // Null when there are no settings. Under ProviderIntegration it otherwise points to that
  // provider's Settings class, and a subclass that assigns it must keep this true.
  std::shared_ptr<const IntegrationSettings> settings_;
};

// A provider's descriptor over its own settings class. fromSettings of null gives a descriptor without settings;
// settings of another provider's class throw std::invalid_argument.
template <class Settings>
class ProviderIntegration : public Integration {
 public:
  // Null stays null. The result shares ownership, so it may outlive the descriptor.
  [[nodiscard]] std::shared_ptr<const Settings> settings() const {
    return std::static_pointer_cast<const Settings>(settings_);
  }

 protected:
  explicit ProviderIntegration(const std::shared_ptr<const IntegrationSettings>& settings)
      : Integration(checked(settings)) {}

 private:
  // Static because it runs while the base's argument is being evaluated, before any part of the
  // object exists. When it throws, no descriptor is made.
  static std::shared_ptr<const IntegrationSettings> checked(const std::shared_ptr<const IntegrationSettings>& settings);
};

class FergusIntegration final : public ProviderIntegration<FergusSettings> {
 public:
  // The inherited constructor keeps its protected access wherever the using declaration stands, so
  // outside code creates a descriptor from settings through this factory.
  [[nodiscard]] static FergusIntegration fromSettings(std::shared_ptr<const IntegrationSettings> settings) {
    return FergusIntegration(settings);
  }
  [[nodiscard]] std::string_view id() const override { return "fergus"; }
  [[nodiscard]] std::string_view name() const override { return "Fergus"; }
  [[nodiscard]] std::string_view description() const override {
    return "Job management software for trade contractors. Export assessments as jobs with quotes.";
  }
  [[nodiscard]] char32_t icon() const override { return U'\uE062'; }

 private:
  using ProviderIntegration::ProviderIntegration;
};

// Given FergusSettings that carry their default id, fromSettings throws with the text "Settings of
// another integration: fergus".
class XeroIntegration final : public ProviderIntegration<XeroSettings> {
 public:
  [[nodiscard]] static XeroIntegration fromSettings(std::shared_ptr<const IntegrationSettings> settings) {
    return XeroIntegration(settings);
  }
  [[nodiscard]] std::string_view id() const override { return "xero"; }
  [[nodiscard]] std::string_view name() const override { return "Xero"; }
  [[nodiscard]] std::string_view description() const override {
    return "Accounting software. Export assessments as quotes with line items.";
  }
  [[nodiscard]] char32_t icon() const override { return U'\uE0CC'; }

 private:
  using ProviderIntegration::ProviderIntegration;
};

// The id and name repeat the defaults that QuickBooksSettings hands to its base, so a change to
// one has to be made in both places to keep them equal.
class QuickBooksIntegration final : public ProviderIntegration<QuickBooksSettings> {
 public:
  [[nodiscard]] static QuickBooksIntegration fromSettings(std::shared_ptr<const IntegrationSettings> settings) {
    return QuickBooksIntegration(settings);
  }
  [[nodiscard]] std::string_view id() const override { return "quickbooks"; }
  [[nodiscard]] std::string_view name() const override { return "QuickBooks"; }
  [[nodiscard]] std::string_view description() const override {
    return "Accounting software. Export assessments as invoices with line items.";
  }
  [[nodiscard]] char32_t icon() const override { return U'\uE0E4'; }

 private:
  using ProviderIntegration::ProviderIntegration;
};

// A further provider needs the same three parts: a settings class, a descriptor like this one and
// an instantiation of ProviderIntegration in the source file.
class MyobIntegration final : public ProviderIntegration<MyobSettings> {
 public:
  [[nodiscard]] static MyobIntegration fromSettings(std::shared_ptr<const IntegrationSettings> settings) {
    return MyobIntegration(settings);
  }
  [[nodiscard]] std::string_view id() const override { return "myob"; }
  [[nodiscard]] std::string_view name() const override { return "MYOB"; }
  [[nodiscard]] std::string_view description() const override {
    return "Accounting software. Export assessments as invoices with line items.";
  }
  [[nodiscard]] char32_t icon() const override { return U'\uE1BC'; }

 private:
  using ProviderIntegration::ProviderIntegration;
};

}  // namespace tessarel
