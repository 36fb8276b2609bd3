#pragma once

#include <gtkmm/box.h>
#include <gtkmm/entry.h>

#include <map>
#include <memory>
#include <optional>
#include <string>

#include "platform/async/cancellation_scope.h"
#include "platform/async/future.h"
#include "platform/state/provider_container.h"

namespace tessarel {

class FergusIntegration;

// The Fergus accounts of the company on the Integrations tab: the account chips ("fergus_account_chip", the adding
// one "fergus_new_account_chip", "fergus_add_account", "fergus_cancel_adding"), the form ("fergus_display_name",
// "fergus_api_token", "fergus_mapping_<TYPE>"), the actions ("fergus_test_connection", "fergus_save",
// "fergus_set_default", "fergus_disable", "fergus_delete") and the help ("fergus_help"). Every change goes through
// IntegrationsController; the card keeps form state only, and the token field is cleared whenever another account is
// chosen so that a token typed for one is never sent for another. Named "fergus_integration_settings". Main loop only.
class FergusIntegrationSettings : public Gtk::Box {
 public:
  explicit FergusIntegrationSettings(platform::ProviderContainer& container);
  ~FergusIntegrationSettings() override;

  [[nodiscard]] bool isAddingNew() const { return isAddingNew_; }
  [[nodiscard]] const std::optional<std::string>& selectedInstanceId() const { return selectedInstanceId_; }
  [[nodiscard]] Gtk::Entry& field(const std::string& key) { return *fields_.at(key); }

 private:
  [[nodiscard]] std::shared_ptr<const FergusIntegration> selected() const;
  void initializeSelectedInstance();
  void selectInstance(const std::string& instanceId);
  void loadSettingsForSelectedInstance();
  void clearForm();
  void startAddingNew();
  void cancelAddingNew();
  void rebuild();
  void showHelp();

  [[nodiscard]] platform::Future<void> saveSettings();
  [[nodiscard]] platform::Future<void> testConnection();
  [[nodiscard]] platform::Future<void> setAsDefault();
  [[nodiscard]] platform::Future<void> disableIntegration();
  [[nodiscard]] platform::Future<void> deleteInstance();

  platform::ProviderContainer& container_;
  std::map<std::string, std::unique_ptr<Gtk::Entry>> fields_;
  std::optional<std::string> selectedInstanceId_;
  bool isAddingNew_ = false;
  bool isTesting_ = false;
  bool isSaving_ = false;
  bool isDeleting_ = false;
  bool narrow_ = false;
  Gtk::Box* content_ = nullptr;
  platform::ProviderSubscription integrations_;
  platform::CancellationScope scope_;
};

}  // namespace tessarel
