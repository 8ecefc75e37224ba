#include "app/desktop_services.h"

std::uint16_t saved_width = 0;
std::uint16_t saved_height = 0;

void set_resolution(std::uint16_t, std::uint16_t) {}

void display_mode_startup() {}

void display_mode_shutdown() {}

void start_calculator(QWidget*) {}

void close_on_termination_signals(QWidget*) {}
