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
class CDC;

namespace kit_detail {
struct FontData;
struct BitmapData;
struct DcData;
}  // namespace kit_detail

class CGdiObject {
public:
    virtual ~CGdiObject() = default;
    virtual BOOL DeleteObject() = 0;
    // Non-null while the object holds something (as a handle would be).
    virtual const void* GetSafeHandle() const = 0;
};

// A font with the old creation semantics:
//   nHeight > 0: cell height (ascent + descent) in pixels; < 0: character (em)
//   height; 0: the default size (cell 16).
//   nWidth > 0: average character width in pixels (reached by stretching);
//   0: the face's natural width.
//   nWeight 100 … 900 (0 = 400).
//   Faces: "Arial Cyr", "MS Sans Serif", "San Serif Cyr", "Arial", null or ""
//   → Liberation Sans; "Times New Roman Cyr", "Times New Roman" → Liberation
//   Serif; "Courier New" → Liberation Mono; anything else → Liberation Sans.
class CFont : public CGdiObject {
public:
    CFont();
    ~CFont() override;
    CFont(const CFont&) = delete;
    CFont& operator=(const CFont&) = delete;

    BOOL CreateFont(int nHeight, int nWidth, int nEscapement, int nOrientation, int nWeight, BYTE bItalic,
                    BYTE bUnderline, BYTE cStrikeOut, BYTE nCharSet, BYTE nOutPrecision, BYTE nClipPrecision,
                    BYTE nQuality, BYTE nPitchAndFamily, const char* lpszFacename);
    BOOL DeleteObject() override;
    const void* GetSafeHandle() const override;

    kit_detail::FontData* Data() const { return m_pData.get(); }

private:
    std::unique_ptr<kit_detail::FontData> m_pData;
};

// A bitmap from the program's resources (":/bitmap/<id>").
class CBitmap : public CGdiObject {
public:
    CBitmap();
    ~CBitmap() override;
    CBitmap(const CBitmap&) = delete;
    CBitmap& operator=(const CBitmap&) = delete;

    BOOL LoadBitmap(UINT nIDResource);                               // FALSE if there is no such resource
    BOOL CreateCompatibleBitmap(CDC* pDC, int nWidth, int nHeight);  // filled black
    BOOL DeleteObject() override;
    const void* GetSafeHandle() const override;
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

struct TEXTMETRIC {
    int tmHeight = 0;  // ascent + descent
    int tmAscent = 0;
    int tmDescent = 0;
    int tmInternalLeading = 0;
    int tmExternalLeading = 0;
    int tmAveCharWidth = 0;
    int tmMaxCharWidth = 0;
    int tmWeight = 0;
    BYTE tmItalic = 0;
    BYTE tmUnderlined = 0;
};

class CDC {
public:
    CDC();
    virtual ~CDC();
    CDC(const CDC&) = delete;
    CDC& operator=(const CDC&) = delete;

    // A memory DC; select a bitmap into it before drawing on it or copying from it.
    BOOL CreateCompatibleDC(CDC* pDC);
    BOOL DeleteDC();

    // ---- fills and frames (one-pixel fills, exact colours) ----
    // Also sets the background colour to clr, as the old platform does.
    void FillSolidRect(const CRect& rect, COLORREF clr);
    void FillSolidRect(int x, int y, int cx, int cy, COLORREF clr);
    // Top row and left column in clrTopLeft without their last pixel; right
    // column and bottom row whole in clrBottomRight (it owns the top-right and
    // bottom-left corners).
    void Draw3dRect(const CRect& rect, COLORREF clrTopLeft, COLORREF clrBottomRight);
    void Draw3dRect(int x, int y, int cx, int cy, COLORREF clrTopLeft, COLORREF clrBottomRight);
    // Two rings drawn like Draw3dRect, the inner one the rectangle shrunk by one:
    // raised outer (light, dark shadow), inner (highlight, shadow); sunken outer
    // (shadow, highlight), inner (dark shadow, light). Does not touch the
    // background colour.
    BOOL DrawEdge(CRect* lpRect, UINT nEdge, UINT nFlags);

    // ---- text ----
    // Single line (DT_SINGLELINE) or lines split at line feeds; DT_LEFT/CENTER/
    // RIGHT, DT_TOP/VCENTER/BOTTOM (vertical only for a single line); clipped to
    // the rectangle unless DT_NOCLIP; '&' marks a mnemonic unless DT_NOPREFIX.
    // DT_CALCRECT only measures (sets right and bottom). Returns the text height.
    int DrawText(const CString& str, CRect* lpRect, UINT nFormat);
    // (x, y) = top-left of the text cell; with OPAQUE, fills the text's extent
    // with the background colour first.
    BOOL TextOut(int x, int y, const CString& str);
    // TextOut's text; with ETO_CLIPPED (the only option) nothing of it outside lpRect.
    BOOL ExtTextOut(int x, int y, UINT nOptions, const CRect* lpRect, const CString& str);
    CSize GetTextExtent(const CString& str) const;  // cy = cell height
    BOOL GetTextMetrics(TEXTMETRIC* pMetrics) const;
    COLORREF SetTextColor(COLORREF clr);  // returns the previous colour
    COLORREF SetBkColor(COLORREF clr);
    COLORREF GetBkColor() const;
    int SetBkMode(int nMode);  // TRANSPARENT or OPAQUE; returns the previous

    // Returns the previously selected object (the default font / the DC's
    // initial empty bitmap at first), so it can be selected back.
    CFont* SelectObject(CFont* pFont);
    CBitmap* SelectObject(CBitmap* pBitmap);

    // ---- copies and icons ----
    // Copies from a memory DC's selected bitmap (SRCCOPY).
    BOOL BitBlt(int x, int y, int nWidth, int nHeight, CDC* pSrcDC, int xSrc, int ySrc, DWORD dwRop);
    BOOL DrawIcon(int x, int y, HICON hIcon);  // the 32 × 32 image

    kit_detail::DcData* Data() const { return m_pData.get(); }

protected:
    std::unique_ptr<kit_detail::DcData> m_pData;
};

// Valid only inside a WM_PAINT handler: draws straight onto the window,
// clipped to the update region (which the kit has already erased to the face
// colour when the invalidation asked for it).
class CPaintDC : public CDC {
public:
    explicit CPaintDC(CWnd* pWnd);
    ~CPaintDC() override;
    CWnd* m_pWnd;
};
