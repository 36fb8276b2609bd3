#pragma once

#include <cstdint>
#include <exception>
#include <memory>
#include <optional>
#include <utility>

#include "platform/async/cancellation_scope.h"
#include "platform/async/future.h"
#include "platform/state/async_notifier.h"
#include "shared/src/theme/gradient_presets.h"
#include "shared/src/theme/store_write_publishing.h"
#include "shared/src/theme/ui_preferences_base.h"
#include "shared/src/theme/ui_preferences_store.h"

namespace tessarel {

// The preferences logic both modules apply to an asynchronous notifier of their own record type T
// (UIPreferencesBase or a record derived from it, with a static T::fromJson and T::copyWith). The applying
// controller supplies its default record.
//
// Saves are chained: each starts when the previous one has completed, and a change builds on the last record
// asked for, so quick successive changes all land, in order. The state passes from the record through loading
// (still carrying it) to the new record once it is stored, or to an error carrying the failure. Main loop only;
// a save that completes after the notifier was disposed touches nothing.
//
// `settledSave` runs after each save's write ends, just before its state is published: a controller over the same
// stored object as the one the screen applies has that one read it again there.
template <class T>
class UIPreferencesControllerMixin : public platform::AsyncNotifier<T> {
 public:
  [[nodiscard]] virtual T defaultPreferences() const = 0;

  [[nodiscard]] platform::Future<T> build() override { return loadPreferences(); }

  // The stored record, or the default record when nothing usable is stored; never fails, never writes.
  [[nodiscard]] platform::Future<T> loadPreferences() { return load(defaultPreferences()); }

  // Completes once `record` is published, or the failure of its save is; never fails itself.
  [[nodiscard]] platform::Future<void> updatePreferences(T record);

  [[nodiscard]] platform::Future<void> setAccentColor(Color color) { return change({.accentColor = color}); }
  [[nodiscard]] platform::Future<void> setThemeMode(ThemeMode mode) { return change({.themeMode = mode}); }
  [[nodiscard]] platform::Future<void> setAppStyle(AppStyle style) { return change({.appStyle = style}); }
  // Turning it off keeps the configuration, so turning it on again brings it back.
  [[nodiscard]] platform::Future<void> setUseGradient(bool on) {
    const T* current = currentRecord();
    if (!on || !current) return change({.useGradient = on});
    return change(
        {.useGradient = true, .gradientConfig = current->gradientConfig.value_or(GradientPresets::vibrantMesh())});
  }
  // Stored whatever its validity; the readers decide at use.
  [[nodiscard]] platform::Future<void> setGradient(GradientConfig config) {
    return change({.useGradient = true, .gradientConfig = std::move(config)});
  }

 protected:
  // What a change builds on: the last record asked for while saves are pending, else the one the state
  // carries; null before the first load has finished.
  [[nodiscard]] const T* currentRecord() const {
    if (requested_) return &*requested_;
    return this->mounted() ? this->state().value() : nullptr;
  }

  virtual void settledSave() {}

  // A change requested before the first load has finished is dropped.
  template <class... Extra>
  [[nodiscard]] platform::Future<void> change(const UIPreferencesChanges& changes, Extra... extra) {
    const T* current = currentRecord();
    if (!current) return platform::Future<void>::ready();
    return updatePreferences(current->copyWith(changes, extra...));
  }

 private:
  [[nodiscard]] static platform::Future<T> load(T fallback);
  [[nodiscard]] static platform::Future<void> saveAfter(platform::Future<void> previous, Json record);

  platform::CancellationScope scope_;
  std::optional<T> requested_;
  std::uint64_t lastRequest_ = 0;
  platform::Future<void> lastSave_;
};

template <class T>
platform::Future<void> UIPreferencesControllerMixin<T>::updatePreferences(T record) {
  if (!this->mounted()) return platform::Future<void>::ready();
  const std::uint64_t request = ++lastRequest_;
  requested_ = record;
  this->setState(this->state().asLoading());
  lastSave_ = saveAfter(lastSave_, record.toJson());
  return publishAfterWrite<T>(*this, scope_.token(), lastSave_, std::move(record), [this, request] {
    if (request == lastRequest_) requested_.reset();
    settledSave();
  });
}

template <class T>
platform::Future<T> UIPreferencesControllerMixin<T>::load(T fallback) {
  platform::Future<std::optional<Json>> reading = UIPreferencesStore::read();
  const std::optional<Json> stored = co_await reading;
  std::optional<T> record;
  if (stored) {
    try {
      record = T::fromJson(*stored);
    } catch (const std::exception&) {
      record.reset();
    }
  }
  co_return record ? std::move(*record) : std::move(fallback);
}

template <class T>
platform::Future<void> UIPreferencesControllerMixin<T>::saveAfter(platform::Future<void> previous, Json record) {
  if (previous.valid()) {
    try {
      co_await previous;
    } catch (...) {
      // Its own update reported it; this save goes ahead.
    }
  }
  platform::Future<void> writing = UIPreferencesStore::write(std::move(record));
  co_await writing;
}

}  // namespace tessarel
