#include "EventYield.h"

#include "Application.h"

void EventYield::Run() { plat::Application::RunWindowEventsOnly(); }
bool EventYield::Running() { return plat::Application::RunningWindowEvents(); }
void EventYield::WaitStep() { plat::Application::WaitStep(); }

void EventYield::Now() {
    Run();
    m_since.start();
}
