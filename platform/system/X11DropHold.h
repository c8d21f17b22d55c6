#pragma once
#include <QAbstractNativeEventFilter>
#include <QtGlobal>
#include <array>
#include <cstdint>
#include <memory>
#include <vector>

// A drag from another program's window reaches an X11 program as client messages, which
// Qt does not count as input: it would run them, and the drop, inside work that lets only
// the window repaint. While work repaints, this takes them off as they come and sends each
// back to its window once that step is over, so they queue behind what came meanwhile and
// run once the work has ended, in the order they first came (one that comes back ahead of
// an earlier one is sent back again behind it).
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
    std::vector<Message> m_held;      // taken off, to be sent back
    std::vector<Message> m_sent;      // sent back, not come again yet
    quint64 m_arrived = 0;            // drag messages come from the other program
    int m_holding = 0;                // Holding scopes open
};

}  // namespace plat
