#pragma once

#include "platform/core/Component.h"

namespace hh {

// The one place a component joins the server that keeps it and leaves it again: it joins
// `Server::Of(engine)` of its own engine when enabled and leaves on disable and destroy.
// A server that is made later picks up the components already enabled; a server destroyed
// first lets them all go. Server provides `static Server* Of(Engine&)`, `Join(Self&)` and
// `Leave(Self&)`, and sets and clears the membership (it is the member's friend).
//
// A component that does more on enable or disable overrides the hooks and calls these. There
// is nothing to leave on destruction: the world disables and destroys every component it
// frees first, and a server destroyed first has already let go.
template <class Self, class Server>
class ServerMember : public Component {
public:
    // The server it is in while enabled, or null (none in its engine, or not enabled).
    Server* GetServer() const { return _server; }

protected:
    void OnEnable() override { JoinServer(); }
    void OnDisable() override { LeaveServer(); }
    void OnDestroy() override { LeaveServer(); }

    void JoinServer() {
        if (_server)
            return;
        if (Server* server = Server::Of(GetEngine()))
            server->Join(static_cast<Self&>(*this));
    }
    void LeaveServer() {
        if (_server)
            _server->Leave(static_cast<Self&>(*this));
    }

private:
    friend Server;
    Server* _server = nullptr;
    int _memberIndex = -1;  // its slot in the server's list, for servers that keep one
};

}  // namespace hh
