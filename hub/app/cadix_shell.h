#pragma once

#include <gtkmm/box.h>
#include <sigc++/signal.h>

#include <memory>
#include <optional>
#include <string>

#include "hub/models/cadix_config.h"
#include "platform/async/cancellation_scope.h"
#include "platform/state/provider_subscription.h"

namespace Gtk {
class Overlay;
}

namespace tessarel {
class FloatingChatPanel;
namespace platform {
class NestedContainer;
class ProviderContainer;
}  // namespace platform
}  // namespace tessarel

namespace cadix {

class CadixConfigScope;
class CadixPanelHost;

// What the module shell draws around its page for the window's width and mode.
struct CadixShellChrome {
  // Embedded: the coming-soon banner; stand-alone: the module bar.
  bool banner = false;
  bool bar = false;
  // Narrow (under 900): the strip stand-alone, nothing embedded.
  bool rail = false;
  bool strip = false;
  // Stand-alone, from 768, for a chat context that asks the shell to host it.
  bool chat = false;

  friend bool operator==(const CadixShellChrome&, const CadixShellChrome&) = default;
};

[[nodiscard]] CadixShellChrome cadixShellChromeFor(double windowWidth, bool embedded, bool chatAsksForShell);

// The chrome around every page of the module: banner or bar on top, the rail at the side (or the strip on top),
// the panel host around the page and, stand-alone, the floating chat ("cadix_chat_panel"). One shell serves every
// page while the user stays in the module; it re-reads the scope from the route on every move, and remembers the
// project after each frame on a path with "/projects". Named "cadix_shell". Main loop only; the container outlives
// the shell, and `children` is the router view's for as long as the shell's page is shown.
class CadixShell : public Gtk::Box {
 public:
  CadixShell(tessarel::platform::ProviderContainer& container, std::shared_ptr<const CadixConfig> config,
             tessarel::platform::NestedContainer& children);
  ~CadixShell() override;

  // The shell that `view` lies in, if any.
  [[nodiscard]] static CadixShell* of(Gtk::Widget& view);
  // After every move of the router the shell has shown.
  [[nodiscard]] sigc::signal<void()>& signalLocationChanged() { return locationChanged_; }

  [[nodiscard]] const CadixShellChrome& chrome() const { return chrome_; }
  [[nodiscard]] CadixPanelHost& panelHost() { return *host_; }

 protected:
  void on_size_allocate(Gtk::Allocation& allocation) override;

 private:
  void moved();
  void scheduleRebuild();
  void rebuild();

  tessarel::platform::ProviderContainer& container_;
  std::shared_ptr<const CadixConfig> config_;
  CadixConfigScope* scope_ = nullptr;
  Gtk::Box* top_ = nullptr;
  Gtk::Box* side_ = nullptr;
  Gtk::Box* stripSlot_ = nullptr;
  Gtk::Overlay* canvas_ = nullptr;
  Gtk::Box* dockStrip_ = nullptr;
  CadixPanelHost* host_ = nullptr;
  tessarel::FloatingChatPanel* chat_ = nullptr;
  CadixShellChrome chrome_;
  std::optional<CadixShellChrome> builtChrome_;
  std::string builtLocation_;
  double builtWidth_ = -1;
  bool rebuildPending_ = false;
  sigc::signal<void()> locationChanged_;
  sigc::connection childrenChanged_;
  tessarel::platform::CancellationScope lifetime_;
};

}  // namespace cadix
