#pragma once

// The calling interface of libquickpdf.so, included by the library and by the program that loads
// it. Plain C types only: texts are UTF-16, a device context is the layer's HDC passed as void*.
// The library links none of the layer; it draws into the layer's DCs and makes DCs over its own
// surfaces through the DeviceContextBridge that the layer's loader hands to it.

#include <cstdint>

typedef struct _cairo cairo_t;

extern "C" {

/// The bridge's layout; a module refuses a bridge of another version.
inline constexpr int kDeviceContextBridgeVersion = 1;

struct DeviceContextBridge {
    int version;
    /// A DC over a Cairo context whose user space is the page's units: `width` x `height` units
    /// reported as HORZRES/VERTRES at `dpi` per inch, not printing. Null on failure.
    void* (*create_dc)(cairo_t* cr, int width, int height, int dpi);
    void (*delete_dc)(void* dc);
    /// Runs `draw` on the DC's context in device pixels, with the DC's origin and clip applied,
    /// inside its draw bracket; `printing` tells a printer DC. 0 for a handle that is not a DC.
    int (*paint)(void* dc, void (*draw)(cairo_t* cr, int printing, void* data), void* data);
};

/// What a module exports to receive the bridge when it is loaded.
typedef void (*AttachDeviceContextsFunction)(const DeviceContextBridge* bridge);

// Every function takes the instance id from DPLCreateLibrary first. Documents and pages count
// from 1; sizes are points; a text result stays valid until the next call that returns a text.

int DPLCreateLibrary();
int DPLReleaseLibrary(int instance);

/// Loads a PDF file and selects it: non-zero on success; 0 for a missing file, a file that is not
/// a PDF file, or one that needs a password.
int DPLLoadFromFile(int instance, const char16_t* path, const char16_t* password);
int DPLSelectedDocument(int instance);
int DPLSelectDocument(int instance, int document);
int DPLRemoveDocument(int instance, int document);

int DPLPageCount(int instance);
int DPLSelectPage(int instance, int page);
int DPLSelectedPage(int instance);
/// The selected page as displayed, its rotation applied.
double DPLPageWidth(int instance);
double DPLPageHeight(int instance);
/// Draws a page of the selected document at the DC's device origin at dpi / 72 device pixels per
/// point, clipped like any drawing on that DC: 1 when drawn.
int DPLRenderPageToDC(int instance, double dpi, int page, void* dc);

/// The outline flattened depth-first in document order; items are numbered from 1.
int DPLOutlineCount(int instance);
int DPLGetOutlineID(int instance, int index);
const char16_t* DPLOutlineTitle(int instance, int item);
int DPLStringResultLength(int instance);
/// The page an item goes to, from 1; 0 when it goes to no page.
int DPLGetOutlinePage(int instance, int item);

/// A second table of open files for page access by handle.
int DPLDAOpenFile(int instance, const char16_t* path, const char16_t* password);
int DPLDACloseFile(int instance, int handle);
int DPLDAGetPageCount(int instance, int handle);
/// The reference of a page, 0 outside the file.
int DPLDAFindPage(int instance, int handle, int page);
double DPLDAGetPageWidth(int instance, int handle, int page_reference);
double DPLDAGetPageHeight(int instance, int handle, int page_reference);
int DPLDARenderPageToDC(int instance, int handle, int page_reference, double dpi, void* dc);

// Writing: documents of A4 pages drawn on a canvas, streamed into the document as they are added.

/// A new selected document holding one empty page; its id.
int DPLNewDocument(int instance);
/// A DC over a canvas of w x h units (HORZRES w, VERTRES h, 254 per inch), replacing a canvas
/// that was not used; null without the bridge.
void* DPLGetCanvasDC(int instance, int width, int height);
/// The canvas becomes the next page of the selected document at 72 / scale points per unit.
int DPLNewPageFromCanvasDC(int instance, double scale, int options);
/// The canvas becomes the one page of a new selected document.
int DPLLoadFromCanvasDC(int instance, double scale, int options);
/// Accepted: pages are A4, and the other values are the only ones the program uses. Pictures are
/// written lossless, so the JPEG quality changes nothing.
int DPLSetPageSize(int instance, const char16_t* name);
int DPLSetMeasurementUnits(int instance, int units);
int DPLSetOrigin(int instance, int origin);
int DPLSetJPEGQuality(int instance, int quality);
int DPLDeletePages(int instance, int first, int count);
/// A top-level item (parent 0) to a page, `position` points from its bottom; an item to a page
/// that does not exist keeps its title and goes nowhere. Its id.
int DPLNewOutline(int instance, int parent, const char16_t* title, int page, double position);
/// Writes the selected written document; the target is replaced only by a complete file.
int DPLSaveToFile(int instance, const char16_t* path);

} // extern "C"
