#include "engine/view.h"

#include <dlfcn.h>

#include "engine/entry_point.h"

struct EngineResponder {
  engine::Responder responder;
};

namespace engine {

MethodChannel& PluginRegistrar::addChannel(std::string name) {
  auto channel = std::make_shared<MethodChannel>(messenger_, std::move(name));
  channel->setMethodCallHandler([](MethodCall, MethodResult result) { result.notImplemented(); });
  keep(channel);
  return *channel;
}

namespace {

struct ViewState final : PluginRegistry {
  std::shared_ptr<Project> project;
  GtkWidget* widget = nullptr;
  Messenger messenger;
  std::vector<std::string> plugins;
  std::vector<std::shared_ptr<void>> kept;
  // The entry context points into these, so they live as long as the view.
  std::vector<const char*> argv;
  std::string bundleDir;
  std::string assetsDir;
  EngineHostApi host{};
  EngineEntryContext context{};

  std::shared_ptr<PluginRegistrar> registrarFor(const std::string& pluginName) override {
    plugins.push_back(pluginName);
    return std::make_shared<PluginRegistrar>(pluginName, widget, messenger, kept);
  }
  const std::vector<std::string>& pluginNames() const override { return plugins; }
};

void hostSend(void* messenger, const char* channel, const uint8_t* data, size_t size, EngineReplyFn reply,
              void* userData) {
  static_cast<Messenger*>(messenger)->send(channel, Bytes(data, data + size), [reply, userData](Bytes answer) {
    if (reply) reply(userData, answer.data(), answer.size());
  });
}

void hostSetHandler(void* messenger, const char* channel, EngineMessageFn handler, void* userData) {
  if (!handler) {
    static_cast<Messenger*>(messenger)->setHandler(channel, {});
    return;
  }
  static_cast<Messenger*>(messenger)->setHandler(channel, [handler, userData](Bytes message, Responder responder) {
    handler(userData, message.data(), message.size(), new EngineResponder{std::move(responder)});
  });
}

void hostRespond(EngineResponder* responder, const uint8_t* data, size_t size) {
  if (!responder) return;
  responder->responder.respond(Bytes(data, data + size));
  delete responder;
}

}  // namespace
}  // namespace engine

extern "C" {

typedef struct {
  GtkBin parent;
  engine::ViewState* state;
} EngineView;

typedef struct {
  GtkBinClass parent_class;
} EngineViewClass;

G_DEFINE_TYPE(EngineView, engine_view, GTK_TYPE_BIN)

static void engine_view_dispose(GObject* object) {
  auto* self = reinterpret_cast<EngineView*>(object);
  delete self->state;  // plugins go before the widget tree they may point into
  self->state = nullptr;
  G_OBJECT_CLASS(engine_view_parent_class)->dispose(object);
}

static void engine_view_class_init(EngineViewClass* klass) { G_OBJECT_CLASS(klass)->dispose = engine_view_dispose; }

static void engine_view_init(EngineView* self) {
  self->state = new engine::ViewState();
  gtk_widget_set_can_focus(GTK_WIDGET(self), TRUE);
}
}

namespace engine {
namespace {

ViewState* stateOf(GtkWidget* view) {
  if (!view || !G_TYPE_CHECK_INSTANCE_TYPE(view, engine_view_get_type())) return nullptr;
  return reinterpret_cast<EngineView*>(view)->state;
}

void showFailure(ViewState& state, const std::string& message) {
  g_warning("%s", message.c_str());
  GtkWidget* label = gtk_label_new(message.c_str());
  gtk_widget_show(label);
  gtk_container_add(GTK_CONTAINER(state.widget), label);
}

int& failedEntryStatus() {
  static int status = 0;
  return status;
}

// The application said why on its own; the window's application ends with the status the entry point answered.
void endApplication(ViewState& state, int status) {
  failedEntryStatus() = status;
  GtkWidget* toplevel = gtk_widget_get_toplevel(state.widget);
  GtkApplication* application = GTK_IS_WINDOW(toplevel) ? gtk_window_get_application(GTK_WINDOW(toplevel)) : nullptr;
  if (application) {
    g_application_quit(G_APPLICATION(application));
  } else {
    showFailure(state, "The application failed to start");
  }
}

void launchApplication(ViewState& state, void* handle) {
  auto entry = reinterpret_cast<EngineAppMainFn>(dlsym(handle, ENGINE_APP_ENTRY_SYMBOL));
  if (!entry) {
    showFailure(state, "The application library has no entry point");
    return;
  }
  // The library stays loaded for the life of the process: its widgets and static state outlive any
  // point at which unloading it would be safe.
  for (const auto& argument : state.project->entrypointArguments()) state.argv.push_back(argument.c_str());
  state.argv.push_back(nullptr);
  state.bundleDir = state.project->bundleDir().string();
  state.assetsDir = state.project->assetsDir().string();
  state.host = {&state.messenger, hostSend, hostSetHandler, hostRespond};
  state.context = {ENGINE_ENTRY_ABI_VERSION,
                   static_cast<int>(state.argv.size() - 1),
                   state.argv.data(),
                   state.widget,
                   state.bundleDir.c_str(),
                   state.assetsDir.c_str(),
                   &state.host};
  if (const int status = entry(&state.context); status != 0) endApplication(state, status);
}

void loadApplication(ViewState& state) {
  void* handle = dlopen(state.project->applicationLibraryPath().c_str(), RTLD_LAZY | RTLD_LOCAL);
  if (!handle) {
    showFailure(state, std::string("The application library could not be loaded: ") + dlerror());
    return;
  }
  launchApplication(state, handle);
}

// Runs `then(view)` from the loop, unless the view is gone by then.
void laterOnLoop(GtkWidget* view, void (*then)(GtkWidget*)) {
  struct Pending {
    GWeakRef view;
    void (*then)(GtkWidget*);
  };
  auto* pending = new Pending{{}, then};
  g_weak_ref_init(&pending->view, view);
  g_idle_add_full(
      G_PRIORITY_DEFAULT,
      [](gpointer data) -> gboolean {
        auto* waiting = static_cast<Pending*>(data);
        if (auto* alive = static_cast<GtkWidget*>(g_weak_ref_get(&waiting->view))) {
          waiting->then(alive);
          g_object_unref(alive);
        }
        return G_SOURCE_REMOVE;
      },
      pending,
      [](gpointer data) {
        auto* waiting = static_cast<Pending*>(data);
        g_weak_ref_clear(&waiting->view);
        delete waiting;
      });
}

void afterFirstPaint(GdkFrameClock* clock, gpointer view) {
  g_signal_handlers_disconnect_by_func(clock, reinterpret_cast<gpointer>(afterFirstPaint), view);
  laterOnLoop(GTK_WIDGET(view), [](GtkWidget* alive) {
    if (auto* state = stateOf(alive)) loadApplication(*state);
  });
}

void onFirstMap(GtkWidget* view, gpointer) {
  g_signal_handlers_disconnect_by_func(view, reinterpret_cast<gpointer>(onFirstMap), nullptr);
  GdkFrameClock* clock = gtk_widget_get_frame_clock(view);
  if (clock) {
    g_signal_connect_object(clock, "after-paint", G_CALLBACK(afterFirstPaint), view, G_CONNECT_DEFAULT);
  } else {
    afterFirstPaint(nullptr, view);
  }
}

}  // namespace

GtkWidget* viewNew(std::shared_ptr<Project> project) {
  GtkWidget* widget = GTK_WIDGET(g_object_new(engine_view_get_type(), nullptr));
  auto* state = stateOf(widget);
  state->project = std::move(project);
  state->widget = widget;
  // Nothing of the application has to be in before the window's first frame: its library (with the C++ binding
  // stack it brings) is loaded once that frame is painted, so after the host has registered its plugins.
  g_signal_connect(widget, "map", G_CALLBACK(onFirstMap), nullptr);
  return widget;
}

int applicationExitStatus() { return failedEntryStatus(); }

PluginRegistry* viewPluginRegistry(GtkWidget* view) { return stateOf(view); }

Messenger* viewMessenger(GtkWidget* view) {
  auto* state = stateOf(view);
  return state ? &state->messenger : nullptr;
}

}  // namespace engine
