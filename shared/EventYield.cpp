#include "EventYield.h"

#include "Application.h"

void EventYield::Run() { plat::Application::RunWindowEventsOnly(); }

void EventYield::Now() {
    Run();
    m_since.start();
}
