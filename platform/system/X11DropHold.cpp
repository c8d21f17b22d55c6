#include "X11DropHold.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <algorithm>
#include <array>
#include <cstring>
#include <xcb/xcb.h>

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
    if (m_hold && --m_hold->m_holding == 0) m_hold->sendBack();
}

bool X11DropHold::nativeEventFilter(const QByteArray& eventType, void* message, qintptr*) {
    if (m_holding == 0 || eventType != "xcb_generic_event_t") return false;
    const auto* event = static_cast<const xcb_generic_event_t*>(message);
    if ((event->response_type & 0x7f) != XCB_CLIENT_MESSAGE) return false;
    const auto* client = static_cast<const xcb_client_message_event_t*>(message);
    const auto& drag = m_display->dragMessages;
    if (std::find(drag.begin(), drag.end(), client->type) == drag.end()) return false;
    const auto* bytes = static_cast<const char*>(message);
    m_held.emplace_back(bytes, bytes + sizeof(xcb_client_message_event_t));
    return true;
}

void X11DropHold::sendBack() {
    if (m_held.empty()) return;
    for (std::vector<char>& bytes : m_held) {
        auto* client = reinterpret_cast<xcb_client_message_event_t*>(bytes.data());
        client->response_type = XCB_CLIENT_MESSAGE;
        // No event mask: the server hands it to the program that made the window, us.
        xcb_send_event(m_display->connection, 0, client->window, XCB_EVENT_MASK_NO_EVENT,
                       bytes.data());
    }
    m_held.clear();
    xcb_flush(m_display->connection);
}

}  // namespace plat
