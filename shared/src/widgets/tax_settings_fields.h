#pragma once

#include <gtkmm/box.h>
#include <gtkmm/entry.h>
#include <gtkmm/entrybuffer.h>
#include <gtkmm/label.h>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "platform/async/cancellation_scope.h"
#include "shared/src/utils/tax_percent.h"

namespace tessarel {

struct TaxSettingsFieldsOptions {
  // The texts the host reads back when saving; the rate in percent.
  Glib::RefPtr<Gtk::EntryBuffer> taxNameController = Gtk::EntryBuffer::create();
  Glib::RefPtr<Gtk::EntryBuffer> taxRatePercentController = Gtk::EntryBuffer::create();
  bool enabled = true;
  // What applies when a field is left empty, shown as its hint; the rate as a fraction.
  std::optional<std::string> inheritedTaxName;
  std::optional<double> inheritedTaxRate;
  std::string helperText;
  // After every edit of either field.
  std::function<void()> onChanged;
};

// The tax name and tax rate (in percent) fields of the profile, company and assessment forms, side by side from
// kRowWidth on, else stacked, over a helper text. Fields are named "tax_name_field" and "tax_rate_field".
class TaxSettingsFields : public Gtk::Box {
 public:
  static constexpr int kRowWidth = 520;

  explicit TaxSettingsFields(TaxSettingsFieldsOptions options);

  // The conversions of shared/src/utils/tax_percent.h, under the names the forms call them by.
  [[nodiscard]] static std::string formatPercent(std::optional<double> rate) { return formatTaxPercent(rate); }
  [[nodiscard]] static std::optional<double> parsePercent(std::string_view text) { return parseTaxPercent(text); }
  [[nodiscard]] static std::optional<std::string> validatePercent(std::string_view text) {
    return validateTaxPercent(text);
  }

  [[nodiscard]] Gtk::Entry& nameField() { return nameField_; }
  [[nodiscard]] Gtk::Entry& rateField() { return rateField_; }

 protected:
  void on_size_allocate(Gtk::Allocation& allocation) override;

 private:
  void setUpField(Gtk::Box& column, Gtk::Label& label, Gtk::Entry& field);
  void applyLayout(bool row);

  TaxSettingsFieldsOptions options_;
  Gtk::Box fields_{Gtk::ORIENTATION_VERTICAL, 16};
  Gtk::Box nameColumn_{Gtk::ORIENTATION_VERTICAL, 6};
  Gtk::Box rateColumn_{Gtk::ORIENTATION_VERTICAL, 6};
  Gtk::Label nameLabel_{"Tax Name"};
  Gtk::Label rateLabel_{"Tax Rate (%)"};
  Gtk::Entry nameField_;
  Gtk::Entry rateField_;
  Gtk::Label helper_;
  bool row_ = false;
  // Work this view starts ends with it.
  platform::CancellationScope scope_;
};

}  // namespace tessarel
