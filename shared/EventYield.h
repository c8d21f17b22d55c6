#pragma once

// The one way long work (a chart load, a backup) and every wait for another program let the
// windows repaint: WhenDue() at each step repaints when 20 ms have passed since the windows
// last did, often enough for them to stay responsive and seldom enough not to cost more than
// the work. A loop of many short steps calls Sometimes(), which looks at the clock only at
// every 64th call.
//
// Nothing else starts meanwhile: the user's input waits in the window system's queue and
// the program's timers wait too; both run once the work has ended, in the order made, each
// input as a command of its own. Work never runs inside other work.
class EventYield {
public:
    static void WhenDue();
    // True while the windows repaint: what a repaint would start is refused (ClsDAO).
    static bool Running();
    void Sometimes() {
        if (++m_calls % 64 == 0) WhenDue();
    }

private:
    unsigned m_calls = 0;
};
