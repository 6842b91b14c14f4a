// SPDX-License-Identifier: MIT
#pragma once
// Private to the kit: a window's timers by id.
#include <QTimer>
#include <cstdint>
#include <map>
#include <memory>

namespace kit_detail {

struct TimerSet {
    std::map<uintptr_t, std::unique_ptr<QTimer>> byId;
    // A handler may kill the timer that is being delivered: Qt finishes with it first.
    bool Kill(uintptr_t id) {
        auto it = byId.find(id);
        if (it == byId.end()) return false;
        Release(*it->second.release());
        byId.erase(it);
        return true;
    }
    void KillAll() {
        for (auto& [id, timer] : byId) Release(*timer.release());
        byId.clear();
    }

private:
    static void Release(QTimer& timer) {
        timer.stop();
        timer.deleteLater();
    }
};

}  // namespace kit_detail
