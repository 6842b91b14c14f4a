// SPDX-License-Identifier: MIT
#pragma once
// Device contexts, fonts, bitmaps and icons.
//
// Fills and lines are never antialiased and come out in the exact colour asked;
// rectangles are right- and bottom-exclusive. Text may be antialiased.
// A DC starts with: text black, background mode OPAQUE, background colour white,
// and the default font (the old System font: Liberation Sans, cell height 16,
// average width 7, weight 700).
#include <memory>

#include "base/Text.h"
#include "kit/Types.h"

class CWnd;

namespace kit_detail {
struct FontData;
struct BitmapData;
struct DcData;
}  // namespace kit_detail

// A font with the old creation semantics:
//   nHeight > 0: cell height (ascent + descent) in pixels; < 0: character (em)
//   height; 0: the default size (cell 16).
//   nWidth > 0: average character width in pixels (reached by stretching);
//   0: the face's natural width.
//   nWeight 100 … 900 (0 = 400).
//   Faces: "Arial Cyr", "MS Sans Serif", "San Serif Cyr", "Arial", null or ""
//   → Liberation Sans; "Times New Roman Cyr", "Times New Roman" → Liberation
//   Serif; "Courier New" → Liberation Mono; anything else → Liberation Sans.
class CFont {
public:
    CFont();
    ~CFont();
    CFont(const CFont&) = delete;
    CFont& operator=(const CFont&) = delete;

    BOOL CreateFont(int nHeight, int nWidth, int nEscapement, int nOrientation, int nWeight, BYTE bItalic,
                    BYTE bUnderline, BYTE cStrikeOut, BYTE nCharSet, BYTE nOutPrecision, BYTE nClipPrecision,
                    BYTE nQuality, BYTE nPitchAndFamily, const char* lpszFacename);
    BOOL DeleteObject();

    kit_detail::FontData* Data() const { return m_pData.get(); }

private:
    std::unique_ptr<kit_detail::FontData> m_pData;
};

// A bitmap from the program's resources (":/bitmap/<id>").
class CBitmap {
public:
    CBitmap();
    ~CBitmap();
    CBitmap(const CBitmap&) = delete;
    CBitmap& operator=(const CBitmap&) = delete;

    BOOL LoadBitmap(UINT nIDResource);  // FALSE if there is no such resource
    BOOL DeleteObject();
    const void* GetSafeHandle() const;
    CSize GetSize() const;

    kit_detail::BitmapData* Data() const { return m_pData.get(); }

private:
    std::unique_ptr<kit_detail::BitmapData> m_pData;
};

// An icon from the program's resources: LoadAppIcon(128) takes ":/icon/128-32"
// and ":/icon/128-16" (and any other ":/icon/128-<size>"). Icons are loaded once
// and live as long as the program; an HICON is never freed.
class CIcon;
using HICON = const CIcon*;
HICON LoadAppIcon(UINT nIDResource);  // null if the resource is missing

class CDC {
public:
    CDC();
    virtual ~CDC();
    CDC(const CDC&) = delete;
    CDC& operator=(const CDC&) = delete;

    // A memory DC: it holds the bitmap selected into it for BitBlt to copy from,
    // and nothing is drawn on it.
    BOOL CreateCompatibleDC(CDC* pDC);
    BOOL DeleteDC();

    // ---- fills and frames (one-pixel fills, exact colours) ----
    // Also sets the background colour to clr, as the old platform does.
    void FillSolidRect(const CRect& rect, COLORREF clr);
    // Top row and left column in clrTopLeft without their last pixel; right
    // column and bottom row whole in clrBottomRight (it owns the top-right and
    // bottom-left corners).
    void Draw3dRect(const CRect& rect, COLORREF clrTopLeft, COLORREF clrBottomRight);
    // EDGE_RAISED or EDGE_SUNKEN on all four sides (BF_RECT, the only flags): two
    // rings drawn like Draw3dRect, the inner one the rectangle shrunk by one:
    // raised outer (light, dark shadow), inner (highlight, shadow); sunken outer
    // (shadow, highlight), inner (dark shadow, light). Does not touch the
    // background colour.
    BOOL DrawEdge(CRect* lpRect, UINT nEdge, UINT nFlags);

    // ---- text ----
    // One line (DT_SINGLELINE: line feeds read as spaces), DT_LEFT or DT_CENTER,
    // at the top or DT_VCENTER, clipped to the rectangle; '&' marks a mnemonic.
    // Returns the line's height.
    int DrawText(const CString& str, CRect* lpRect, UINT nFormat);
    // (x, y) = top-left of the text cell; with OPAQUE, fills the text's extent
    // with the background colour first.
    BOOL TextOut(int x, int y, const CString& str);
    // TextOut's text, with nothing of it outside lpRect (ETO_CLIPPED, the only option).
    BOOL ExtTextOut(int x, int y, UINT nOptions, const CRect* lpRect, const CString& str);
    CSize GetTextExtent(const CString& str) const;  // cy = cell height
    COLORREF SetTextColor(COLORREF clr);            // returns the previous colour
    COLORREF SetBkColor(COLORREF clr);
    COLORREF GetBkColor() const;
    int SetBkMode(int nMode);  // TRANSPARENT or OPAQUE; returns the previous

    // Returns the previously selected object (the default font / no bitmap at
    // first), so it can be selected back.
    CFont* SelectObject(CFont* pFont);
    CBitmap* SelectObject(CBitmap* pBitmap);

    // ---- copies and icons ----
    // Copies from a memory DC's selected bitmap (SRCCOPY).
    BOOL BitBlt(int x, int y, int nWidth, int nHeight, CDC* pSrcDC, int xSrc, int ySrc, DWORD dwRop);
    BOOL DrawIcon(int x, int y, HICON hIcon);  // the 32 × 32 image

protected:
    std::unique_ptr<kit_detail::DcData> m_pData;
};

// Valid only inside a WM_PAINT handler: draws straight onto the window,
// clipped to the update region (which the kit has already erased to the face
// colour when the invalidation asked for it).
class CPaintDC : public CDC {
public:
    explicit CPaintDC(CWnd* pWnd);
};
