#include "X11DropHold.h"

#include <xcb/xcb.h>

#include <QCoreApplication>
#include <QGuiApplication>
#include <algorithm>
#include <array>
#include <cstring>

namespace plat {

struct X11DropHold::Display {
    xcb_connection_t* connection = nullptr;
    std::array<xcb_atom_t, 4> dragMessages{};  // XdndEnter, XdndPosition, XdndLeave, XdndDrop
};

namespace {
xcb_atom_t atom(xcb_connection_t* c, const char* name) {
    xcb_intern_atom_reply_t* reply =
        xcb_intern_atom_reply(c, xcb_intern_atom(c, 0, std::strlen(name), name), nullptr);
    const xcb_atom_t a = reply ? reply->atom : xcb_atom_t{XCB_ATOM_NONE};
    free(reply);
    return a;
}
}  // namespace

std::unique_ptr<X11DropHold> X11DropHold::ForThisDisplay() {
    auto* x11 = qApp ? qApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    if (!x11 || !x11->connection()) return nullptr;
    auto display = std::make_unique<Display>();
    display->connection = x11->connection();
    const char* names[] = {"XdndEnter", "XdndPosition", "XdndLeave", "XdndDrop"};
    for (size_t i = 0; i < display->dragMessages.size(); ++i)
        display->dragMessages[i] = atom(display->connection, names[i]);
    std::unique_ptr<X11DropHold> hold(new X11DropHold(std::move(display)));
    QCoreApplication::instance()->installNativeEventFilter(hold.get());
    return hold;
}

X11DropHold::X11DropHold(std::unique_ptr<Display> display) : m_display(std::move(display)) {}

X11DropHold::~X11DropHold() {
    if (QCoreApplication::instance()) QCoreApplication::instance()->removeNativeEventFilter(this);
    sendBack();
}

X11DropHold::Holding::Holding(X11DropHold* hold) : m_hold(hold) {
    if (m_hold) ++m_hold->m_holding;
}

X11DropHold::Holding::~Holding() {
    // Those still on their way come back first; the filter sends the rest after them.
    if (m_hold && --m_hold->m_holding == 0 && m_hold->m_sent.empty()) m_hold->sendBack();
}

bool X11DropHold::nativeEventFilter(const QByteArray& eventType, void* message, qintptr*) {
    if (eventType != "xcb_generic_event_t") return false;
    const auto* event = static_cast<const xcb_generic_event_t*>(message);
    if ((event->response_type & 0x7f) != XCB_CLIENT_MESSAGE) return false;
    const auto* client = static_cast<const xcb_client_message_event_t*>(message);
    const auto& drag = m_display->dragMessages;
    if (std::find(drag.begin(), drag.end(), client->type) == drag.end()) return false;
    // The moves of a drag are answered during work too (whether a drop is welcome, which the
    // other program waits for before it lets the user drop); the drop waits for the work.
    const bool isDrop = client->type == drag[3];
    if (m_held.empty() && m_sent.empty() && (m_holding == 0 || !isDrop)) return false;
    Message m{0, {}};
    std::memcpy(m.bytes.data(), message, m.bytes.size());
    // One sent back keeps its place; the type byte and the sequence number are the server's.
    const auto same = [&m](const Message& sent) {
        return std::memcmp(sent.bytes.data() + 4, m.bytes.data() + 4, m.bytes.size() - 4) == 0 &&
               sent.bytes[1] == m.bytes[1];
    };
    if (auto it = std::find_if(m_sent.begin(), m_sent.end(), same); it != m_sent.end()) {
        m.order = it->order;
        m_sent.erase(it);
    } else {
        m.order = ++m_arrived;
    }
    if ((m_holding == 0 || !isDrop) && comesNow(m.order, client->window)) return false;
    m_held.push_back(m);
    // Sent back from here only after the work: during it, one would come again at once.
    if (m_holding == 0 && m_sent.empty()) sendBack();
    return true;
}

// After the work a message runs when nothing that came before it to its window still waits
// (a window closed meanwhile never gets its messages back, and holds up no other).
bool X11DropHold::comesNow(quint64 order, uint32_t window) const {
    const auto before = [order, window](const Message& m) {
        return m.order < order &&
               reinterpret_cast<const xcb_client_message_event_t*>(m.bytes.data())->window ==
                   window;
    };
    return std::none_of(m_held.begin(), m_held.end(), before) &&
           std::none_of(m_sent.begin(), m_sent.end(), before);
}

void X11DropHold::sendBack() {
    if (m_held.empty()) return;
    std::sort(m_held.begin(), m_held.end(),
              [](const Message& a, const Message& b) { return a.order < b.order; });
    for (Message& m : m_held) {
        auto* client = reinterpret_cast<xcb_client_message_event_t*>(m.bytes.data());
        client->response_type = XCB_CLIENT_MESSAGE;
        // No event mask: the server hands it to the program that made the window, us.
        xcb_send_event(m_display->connection, 0, client->window, XCB_EVENT_MASK_NO_EVENT,
                       m.bytes.data());
        m_sent.push_back(m);
    }
    m_held.clear();
    xcb_flush(m_display->connection);
}

}  // namespace plat
