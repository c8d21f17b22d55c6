#pragma once
#include <QAbstractNativeEventFilter>
#include <memory>
#include <vector>

// A drag from another program's window reaches an X11 program as client messages, which
// Qt does not count as input: it would run them, and the drop, inside work that lets only
// the window repaint. While work repaints, this takes them off as they come and sends each
// back to its window once that step is over, so they queue behind what came meanwhile and
// run, in their order, once the work has ended.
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
    explicit X11DropHold(std::unique_ptr<Display> display);
    void sendBack();

    std::unique_ptr<Display> m_display;
    std::vector<std::vector<char>> m_held;  // whole client messages, in their order
    int m_holding = 0;                      // Holding scopes open
};

}  // namespace plat
