// SPDX-License-Identifier: MIT
#pragma once
// Private to the kit: the messages a window is handling, innermost last (for Default).
#include <vector>

#include "kit/Types.h"

class CWnd;

namespace kit_detail {

struct CurrentMessage {
    UINT message;
    WPARAM wParam;
    LPARAM lParam;
};

struct MessageStack {
    std::vector<CurrentMessage> open;
    bool Empty() const { return open.empty(); }
    const CurrentMessage& Innermost() const { return open.back(); }
    // On the stack while it lives: one per message being handled.
    struct Handling {
        Handling(MessageStack& s, const CurrentMessage& m) : stack(s) { stack.open.push_back(m); }
        ~Handling() { stack.open.pop_back(); }
        Handling(const Handling&) = delete;
        Handling& operator=(const Handling&) = delete;
        MessageStack& stack;
    };
};
MessageStack& MessagesOf(CWnd& wnd);

}  // namespace kit_detail
