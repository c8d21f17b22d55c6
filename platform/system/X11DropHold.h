#pragma once
#include <QAbstractNativeEventFilter>
#include <QtGlobal>
#include <array>
#include <cstdint>
#include <memory>
#include <vector>

// A drop from another program's window reaches an X11 program as a client message, which
// Qt does not count as input: it would run the drop inside work that lets only the window
// repaint. While work repaints, this takes the drop off as it comes and sends it back to
// its window once that step is over, so it queues behind what came meanwhile and runs once
// the work has ended. The drag's moves over the window are answered meanwhile, as repaints
// are (they say only whether a drop is welcome, and the other program lets the user drop
// only once told); a message that comes after a drop waits with it, and all run in the
// order they first came (one that comes back ahead of an earlier one is sent back again).
namespace plat {

class X11DropHold : public QAbstractNativeEventFilter {
public:
    // Installed on an X11 display; none elsewhere (other platforms hold drops as input).
    static std::unique_ptr<X11DropHold> ForThisDisplay();
    ~X11DropHold() override;

    // While one lives, drag messages are held; at its end those held are sent back.
    class Holding {
    public:
        explicit Holding(X11DropHold* hold);
        ~Holding();
        Holding(const Holding&) = delete;
        Holding& operator=(const Holding&) = delete;

    private:
        X11DropHold* m_hold;
    };

    bool nativeEventFilter(const QByteArray& eventType, void* message, qintptr* result) override;

private:
    struct Display;
    // One drag message, numbered in the order it first came.
    struct Message {
        quint64 order;
        std::array<char, 32> bytes;
    };
    explicit X11DropHold(std::unique_ptr<Display> display);
    bool comesNow(quint64 order, uint32_t window) const;
    void sendBack();

    std::unique_ptr<Display> m_display;
    std::vector<Message> m_held;  // taken off, to be sent back
    std::vector<Message> m_sent;  // sent back, not come again yet
    quint64 m_arrived = 0;        // drag messages come from the other program
    int m_holding = 0;            // Holding scopes open
};

}  // namespace plat
