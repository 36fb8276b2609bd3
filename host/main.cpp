/*
 * Runs the application; a failed start reported by the engine becomes the exit status.
 */
#include "engine/view.h"
#include "host/my_application.h"

int main(int argc, char** argv) {
  g_autoptr(MyApplication) app = my_application_new();
  const int status = g_application_run(G_APPLICATION(app), argc, argv);
  return status != 0 ? status : engine::applicationExitStatus();
}
