/*
 * Both calls go straight to the platform application's window-event handling.
 */
#include "EventYield.h"

#include "Application.h"

bool EventYield::Running() { return plat::Application::RunningWindowEvents(); }
void EventYield::WhenDue() { plat::Application::RunWindowEventsWhenDue(); }
