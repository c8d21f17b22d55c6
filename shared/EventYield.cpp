#include "EventYield.h"

#include "Application.h"

void EventYield::Run() { plat::Application::RunWindowEventsOnly(); }
bool EventYield::Running() { return plat::Application::RunningWindowEvents(); }
void EventYield::WhenDue() { plat::Application::RunWindowEventsWhenDue(); }
