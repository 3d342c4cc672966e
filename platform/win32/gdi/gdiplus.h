#pragma once

// The anti-aliased drawing subset: a Graphics object on a DC, solid pens and brushes, and paths of
// lines and elliptical arcs. Coordinates are the DC's device pixels with pixel centres on whole
// numbers; drawing stays inside what the DC may touch. Apart from text, this is the only
// anti-aliased drawing of the layer.

#include <vector>

#include "platform/win32/base/types.h"
#include "platform/win32/gdi/gdi_types.h"

namespace Gdiplus {

using REAL = float;
using ARGB = DWORD;

enum Status {
    Ok = 0,
    GenericError = 1,
    InvalidParameter = 2,
    OutOfMemory = 3,
    ObjectBusy = 4,
    InsufficientBuffer = 5,
    NotImplemented = 6,
    Win32Error = 7,
    WrongState = 8,
    Aborted = 9,
    FileNotFound = 10,
    ValueOverflow = 11,
    AccessDenied = 12,
    UnknownImageFormat = 13,
    FontFamilyNotFound = 14,
    FontStyleNotFound = 15,
    NotTrueTypeFont = 16,
    UnsupportedGdiplusVersion = 17,
    GdiplusNotInitialized = 18,
    PropertyNotFound = 19,
    PropertyNotSupported = 20,
};

enum SmoothingMode {
    SmoothingModeInvalid = -1,
    SmoothingModeDefault = 0,
    SmoothingModeHighSpeed = 1,
    SmoothingModeHighQuality = 2,
    SmoothingModeNone = 3,
    SmoothingModeAntiAlias = 4,
    SmoothingModeAntiAlias8x4 = SmoothingModeAntiAlias,
    SmoothingModeAntiAlias8x8 = 5,
};

enum FillMode {
    FillModeAlternate = 0,
    FillModeWinding = 1,
};

enum DebugEventLevel {
    DebugEventLevelFatal = 0,
    DebugEventLevelWarning = 1,
};
using DebugEventProc = void (*)(DebugEventLevel level, CHAR* message);
using NotificationHookProc = Status (*)(ULONG_PTR* token);
using NotificationUnhookProc = void (*)(ULONG_PTR token);

struct GdiplusStartupInput {
    UINT GdiplusVersion;
    DebugEventProc DebugEventCallback;
    BOOL SuppressBackgroundThread;
    BOOL SuppressExternalCodecs;

    GdiplusStartupInput(DebugEventProc debugEventCallback = nullptr, BOOL suppressBackgroundThread = FALSE,
                        BOOL suppressExternalCodecs = FALSE)
        : GdiplusVersion(1), DebugEventCallback(debugEventCallback),
          SuppressBackgroundThread(suppressBackgroundThread), SuppressExternalCodecs(suppressExternalCodecs)
    {
    }
};

struct GdiplusStartupOutput {
    NotificationHookProc NotificationHook;
    NotificationUnhookProc NotificationUnhook;
};

/// Nothing needs starting: Ok with a token of 1, and no background thread to hook.
Status GdiplusStartup(ULONG_PTR* token, const GdiplusStartupInput* input, GdiplusStartupOutput* output);
void GdiplusShutdown(ULONG_PTR token);

class Point {
public:
    Point() : X(0), Y(0) {}
    Point(INT x, INT y) : X(x), Y(y) {}
    INT X;
    INT Y;
};

class PointF {
public:
    PointF() : X(0), Y(0) {}
    PointF(REAL x, REAL y) : X(x), Y(y) {}
    REAL X;
    REAL Y;
};

class Rect {
public:
    Rect() : X(0), Y(0), Width(0), Height(0) {}
    Rect(INT x, INT y, INT width, INT height) : X(x), Y(y), Width(width), Height(height) {}
    INT X;
    INT Y;
    INT Width;
    INT Height;
};

class RectF {
public:
    RectF() : X(0), Y(0), Width(0), Height(0) {}
    RectF(REAL x, REAL y, REAL width, REAL height) : X(x), Y(y), Width(width), Height(height) {}
    REAL X;
    REAL Y;
    REAL Width;
    REAL Height;
};

/// An ARGB colour: alpha in the top byte, then red, green and blue.
class Color {
public:
    /// Opaque black.
    Color() : Argb(0xFF000000) {}
    Color(BYTE r, BYTE g, BYTE b) : Argb(MakeARGB(255, r, g, b)) {}
    Color(BYTE a, BYTE r, BYTE g, BYTE b) : Argb(MakeARGB(a, r, g, b)) {}
    Color(ARGB argb) : Argb(argb) {}

    BYTE GetA() const { return BYTE(Argb >> AlphaShift); }
    BYTE GetAlpha() const { return GetA(); }
    BYTE GetR() const { return BYTE(Argb >> RedShift); }
    BYTE GetRed() const { return GetR(); }
    BYTE GetG() const { return BYTE(Argb >> GreenShift); }
    BYTE GetGreen() const { return GetG(); }
    BYTE GetB() const { return BYTE(Argb >> BlueShift); }
    BYTE GetBlue() const { return GetB(); }
    ARGB GetValue() const { return Argb; }
    void SetValue(ARGB argb) { Argb = argb; }
    /// Opaque, from a COLORREF's red, green and blue.
    void SetFromCOLORREF(COLORREF rgb) { Argb = MakeARGB(255, GetRValue(rgb), GetGValue(rgb), GetBValue(rgb)); }
    COLORREF ToCOLORREF() const { return RGB(GetR(), GetG(), GetB()); }

    static ARGB MakeARGB(BYTE a, BYTE r, BYTE g, BYTE b)
    {
        return (ARGB(a) << AlphaShift) | (ARGB(r) << RedShift) | (ARGB(g) << GreenShift) | (ARGB(b) << BlueShift);
    }

    static constexpr int AlphaShift = 24;
    static constexpr int RedShift = 16;
    static constexpr int GreenShift = 8;
    static constexpr int BlueShift = 0;

protected:
    ARGB Argb;
};

/// What fills: only solid colours exist here.
class Brush {
public:
    virtual ~Brush() = default;
    Status GetLastStatus() const { return Ok; }

protected:
    explicit Brush(const Color& color) : m_color(color) {}
    Color m_color;

    friend class Graphics;
};

class SolidBrush : public Brush {
public:
    explicit SolidBrush(const Color& color) : Brush(color) {}
    Status GetColor(Color* color) const;
    Status SetColor(const Color& color);
};

/// A solid pen with flat caps and mitred joins. A width below one pixel draws one pixel wide.
class Pen {
public:
    explicit Pen(const Color& color, REAL width = 1.0f) : m_color(color), m_width(width) {}
    Status GetColor(Color* color) const;
    Status SetColor(const Color& color);
    REAL GetWidth() const { return m_width; }
    Status SetWidth(REAL width);
    Status GetLastStatus() const { return Ok; }

private:
    Color m_color;
    REAL m_width;

    friend class Graphics;
};

/// Figures of lines and elliptical arcs. Each added piece continues the open figure, joined to its
/// last point by a straight line; CloseFigure closes it and the next piece starts a new one.
class GraphicsPath {
public:
    explicit GraphicsPath(FillMode fillMode = FillModeAlternate) : m_fill_mode(fillMode) {}

    Status AddLine(REAL x1, REAL y1, REAL x2, REAL y2);
    Status AddLine(INT x1, INT y1, INT x2, INT y2);
    Status AddLine(const PointF& pt1, const PointF& pt2);
    Status AddLine(const Point& pt1, const Point& pt2);
    /// The arc of the ellipse inscribed in the box, from startAngle sweeping sweepAngle degrees,
    /// clockwise for positive sweeps; angles are measured from the x axis towards y. A box without
    /// width or height gives InvalidParameter.
    Status AddArc(REAL x, REAL y, REAL width, REAL height, REAL startAngle, REAL sweepAngle);
    Status AddArc(INT x, INT y, INT width, INT height, REAL startAngle, REAL sweepAngle);
    Status AddArc(const RectF& rect, REAL startAngle, REAL sweepAngle);
    Status AddArc(const Rect& rect, REAL startAngle, REAL sweepAngle);
    /// Ends the open figure without closing it.
    Status StartFigure();
    /// Closes the open figure back to its first point.
    Status CloseFigure();
    Status CloseAllFigures();
    FillMode GetFillMode() const { return m_fill_mode; }
    Status SetFillMode(FillMode fillmode);
    Status Reset();
    Status GetLastStatus() const { return m_last_status; }

    /// One piece of a figure, as the drawing code replays it: a line from `from` to `to`, or an
    /// arc of the ellipse in `box`.
    struct Piece {
        bool arc = false;
        PointF from;
        PointF to;
        RectF box;
        REAL start = 0;
        REAL sweep = 0;
    };
    struct Figure {
        std::vector<Piece> pieces;
        bool closed = false;
    };
    const std::vector<Figure>& figures() const { return m_figures; }

private:
    Status add(const Piece& piece);
    Status fail(Status status);

    std::vector<Figure> m_figures;
    bool m_figure_open = false;
    FillMode m_fill_mode;
    Status m_last_status = Ok;
};

/// Draws on a DC's surface. The DC must outlive the object; a DC that is gone makes every call
/// fail with InvalidParameter.
class Graphics {
public:
    explicit Graphics(HDC hdc);
    static Graphics* FromHDC(HDC hdc) { return new Graphics(hdc); }
    Graphics(const Graphics&) = delete;
    Graphics& operator=(const Graphics&) = delete;

    /// AntiAlias, AntiAlias8x8 and HighQuality smooth edges; the other modes draw aliased.
    Status SetSmoothingMode(SmoothingMode smoothingMode);
    SmoothingMode GetSmoothingMode() const { return m_smoothing; }

    Status DrawLine(const Pen* pen, REAL x1, REAL y1, REAL x2, REAL y2);
    Status DrawLine(const Pen* pen, INT x1, INT y1, INT x2, INT y2);
    Status DrawLine(const Pen* pen, const PointF& pt1, const PointF& pt2);
    Status DrawLine(const Pen* pen, const Point& pt1, const Point& pt2);
    Status FillEllipse(const Brush* brush, REAL x, REAL y, REAL width, REAL height);
    Status FillEllipse(const Brush* brush, INT x, INT y, INT width, INT height);
    Status FillEllipse(const Brush* brush, const RectF& rect);
    Status FillEllipse(const Brush* brush, const Rect& rect);
    Status FillPath(const Brush* brush, const GraphicsPath* path);
    Status DrawPath(const Pen* pen, const GraphicsPath* path);

    /// The status of the last failing call, which reading resets to Ok.
    Status GetLastStatus();

private:
    Status fail(Status status);

    HDC m_hdc;
    SmoothingMode m_smoothing = SmoothingModeNone;
    Status m_last_status = Ok;
};

} // namespace Gdiplus
