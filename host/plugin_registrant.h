#pragma once

#include <gtk/gtk.h>

// Registers the seven native plugins on the engine view, in their fixed order.
void fl_register_plugins(GtkWidget* view);
