#pragma once

// Lets the window repaint during long work (a chart load, a backup) and waits for another
// program, often enough for it to stay responsive and seldom enough not to cost more than
// the work: WhenDue() lets it when 20 ms have passed since the windows last repainted, and
// Sometimes() asks that only every 64th call.
//
// Nothing else starts meanwhile: the user's input waits in the window system's queue and
// the program's timers wait too; both run once the work has ended, in the order made, each
// input as a command of its own. Work never runs inside other work.
class EventYield {
public:
    static void Run();
    // True while Run runs (see RefusedDuringRepaint).
    static bool Running();
    static void WhenDue();
    void Now() { Run(); }
    void Sometimes() {
        if (++m_calls % 64 == 0) WhenDue();
    }

private:
    unsigned m_calls = 0;
};
