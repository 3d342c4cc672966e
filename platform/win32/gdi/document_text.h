#pragma once

// What the rich-text layout needs of the drawing layer: the layer's fonts for laying out
// documents device-independently, and a DC's logical coordinate space to draw pages into.
// Internal to the platform layer.

#include <memory>
#include <mutex>

#include "platform/win32/gdi/font.h"
#include "platform/win32/gdi/gdi_types.h"

// After the layer's headers: GLib defines TRUE and FALSE as macros when they are not defined yet.
#include <pango/pangocairo.h>

namespace platform::gdi {

class DeviceContext;

/// Holds the text engine's lock. Pango objects made from `document_context()` are made, used and
/// released only while a lock is held; it may be taken again on the same thread.
class TextEngineLock {
public:
    TextEngineLock();
    TextEngineLock(const TextEngineLock&) = delete;
    TextEngineLock& operator=(const TextEngineLock&) = delete;

private:
    std::unique_lock<std::recursive_mutex> m_lock;
};

/// The one context documents are laid out in: the layer's font map and configuration, unhinted
/// metrics and unrounded glyph positions, so that line breaks depend on text, formats and width
/// only. Use under a TextEngineLock.
PangoContext* document_context();

/// A description of a face as GDI resolves it (an unknown face falls back by pitch and family),
/// with an absolute size in Pango units. The caller frees it. Use under a TextEngineLock.
PangoFontDescription* new_document_font(const LOGFONTA& log, double size);

/// The attributes GDI text is shaped with (no kerning, no ligatures), so that documents measure
/// like the rest of the program's text. The caller unrefs the attribute.
PangoAttribute* new_document_font_features();

/// A DC's drawing surface in its logical coordinates: the DC's mapping mode, window and viewport
/// applied and its clip region set. Drawing stays within the scope's lifetime.
class LogicalCanvas {
public:
    explicit LogicalCanvas(HDC hdc);
    ~LogicalCanvas();
    LogicalCanvas(const LogicalCanvas&) = delete;
    LogicalCanvas& operator=(const LogicalCanvas&) = delete;

    /// Null when the handle is not a DC or nothing of it is drawable.
    cairo_t* get() const { return m_cr; }

private:
    std::shared_ptr<DeviceContext> m_dc;
    cairo_t* m_cr = nullptr;
};

} // namespace platform::gdi
