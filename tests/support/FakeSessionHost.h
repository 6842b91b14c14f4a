// SPDX-License-Identifier: MIT
#pragma once
// The window around the game rules as the tests fake it: it records what the rules ask
// of it and gives them the main window's board area.
#include <algorithm>
#include <cstdint>
#include <functional>
#include <utility>
#include <vector>

#include "core/Session.h"
#include "tests/support/Board.h"

struct FakeSessionHost : ISessionHost {
    bool clock = false;
    int starts = 0, stops = 0;
    std::vector<std::pair<Region, int>> repaints;    // with the slot index, in order
    std::vector<std::pair<int32_t, int32_t>> cells;  // column, row
    CBoardArea area = kBoardArea;
    int64_t now = 0;  // the monotonic clock's milliseconds, moved on by the tests

    // The session reads its seconds from this host's clock.
    void Drive(CGameSession& s) {
        s.m_clock = [this] { return now; };
    }
    // A second of play, then its tick.
    void Tick(CGameSession& s) {
        now += 1000;
        s.OnTimer(1);
    }

    void StartClock() override {
        clock = true;
        ++starts;
    }
    void StopClock() override {
        clock = false;
        ++stops;
    }
    void Repaint(Region r, int index) override { repaints.emplace_back(r, index); }
    void RepaintCell(int32_t col, int32_t row) override { cells.emplace_back(col, row); }
    CBoardArea BoardArea() const override { return area; }

    bool Repainted(Region r, int index = 0) const {
        return std::find(repaints.begin(), repaints.end(), std::make_pair(r, index)) != repaints.end();
    }
    // The regions asked for, in order, without their slot indices.
    std::vector<Region> Regions() const {
        std::vector<Region> regions;
        for (const auto& [region, index] : repaints) regions.push_back(region);
        return regions;
    }
    // What was asked is forgotten, for a host that serves many runs.
    void Forget() {
        repaints.clear();
        cells.clear();
    }
};
