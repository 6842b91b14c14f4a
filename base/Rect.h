// SPDX-License-Identifier: MIT
#pragma once
#include <cstdint>

struct CPoint {
    int32_t x = 0, y = 0;
    friend constexpr bool operator==(const CPoint&, const CPoint&) = default;
};

// Client-area rectangle, right and bottom exclusive.
struct CRect {
    int32_t left = 0, top = 0, right = 0, bottom = 0;

    constexpr CRect() = default;
    constexpr CRect(int32_t l, int32_t t, int32_t r, int32_t b) : left(l), top(t), right(r), bottom(b) {}

    constexpr int32_t Width() const { return right - left; }
    constexpr int32_t Height() const { return bottom - top; }
    constexpr bool IsRectEmpty() const { return right <= left || bottom <= top; }
    constexpr bool PtInRect(int32_t x, int32_t y) const { return x >= left && x < right && y >= top && y < bottom; }
    constexpr void DeflateRect(int32_t d) {
        left += d;
        top += d;
        right -= d;
        bottom -= d;
    }
    constexpr void InflateRect(int32_t d) { DeflateRect(-d); }
    constexpr void OffsetRect(int32_t dx, int32_t dy) {
        left += dx;
        right += dx;
        top += dy;
        bottom += dy;
    }
    constexpr CPoint CenterPoint() const { return {(left + right) / 2, (top + bottom) / 2}; }
    friend constexpr bool operator==(const CRect&, const CRect&) = default;
};
