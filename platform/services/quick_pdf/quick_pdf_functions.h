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

// Writing: documents of pages drawn on a canvas or with the drawing calls below, streamed into the
// document as they are added.

/// A new selected document holding one empty page; its id.
int DPLNewDocument(int instance);
/// A DC over a canvas of w x h units (HORZRES w, VERTRES h, 254 per inch), replacing a canvas
/// that was not used; null without the bridge.
void* DPLGetCanvasDC(int instance, int width, int height);
/// The canvas becomes the next page of the selected document at 72 / scale points per unit.
int DPLNewPageFromCanvasDC(int instance, double scale, int options);
/// The canvas becomes the one page of a new selected document.
int DPLLoadFromCanvasDC(int instance, double scale, int options);
/// "A4" or "A4 Landscape" for the page being drawn while nothing is on it, a kept empty last page
/// and the pages after; 0 for any other name.
int DPLSetPageSize(int instance, const char16_t* name);
/// The same for any size in points.
int DPLSetPageDimensions(int instance, double width, double height);
/// Accepted: units are points and the origin is the page's bottom-left corner, the only values the
/// program uses. Pictures are written as they are or lossless, so the JPEG quality changes nothing.
int DPLSetMeasurementUnits(int instance, int units);
int DPLSetOrigin(int instance, int origin);
int DPLSetJPEGQuality(int instance, int quality);
int DPLDeletePages(int instance, int first, int count);
/// A top-level item (parent 0) to a page, `position` points from its bottom; an item to a page
/// that does not exist keeps its title and goes nowhere. Its id.
int DPLNewOutline(int instance, int parent, const char16_t* title, int page, double position);
/// Writes the selected written document; the target is replaced only by a complete file.
int DPLSaveToFile(int instance, const char16_t* path);

// Drawing on the selected written document's page being drawn: the one DPLNewPage started, or the
// empty page a new document starts with. Positions are points from the page's bottom-left corner;
// a box is its left and upper edge, width and height. Each answers 0 when there is no such page.

/// Starts the next page in the size of the last; the new page count.
int DPLNewPage(int instance);
/// Red, green and blue from 0 to 1.
int DPLSetLineColor(int instance, double red, double green, double blue);
int DPLSetFillColor(int instance, double red, double green, double blue);
int DPLSetTextColor(int instance, double red, double green, double blue);
int DPLSetLineWidth(int instance, double width);
/// Dashes `on` points long with gaps `off` points long; 0 for either draws solid lines.
int DPLSetLineDash(int instance, double on, double off);
/// 0 butt, 1 round caps.
int DPLSetLineCap(int instance, int cap);
int DPLDrawLine(int instance, double start_x, double start_y, double end_x, double end_y);
/// `options` 0 outline (line colour and width), 1 filled (fill colour), 2 both.
int DPLDrawBox(int instance, double left, double top, double width, double height, int options);
int DPLDrawRoundedBox(int instance, double left, double top, double width, double height, double radius, int options);

/// Standard fonts 0/1 (mono), 4/5 (sans) and 8/9 (serif), the odd ones bold; the font's id.
int DPLAddStandardFont(int instance, int standard_font);
/// A face by name, " [Bold]" at its end (any letter case) asking for the bold variant; the glyphs
/// used are always embedded. The font's id.
int DPLAddTrueTypeFont(int instance, const char16_t* name, int embed);
int DPLSelectFont(int instance, int font);
/// Accepted: fonts are always compressed.
int DPLCompressFonts(int instance, int compress);
int DPLSetTextSize(int instance, double size);
int DPLSetTextUnderline(int instance, int underline);
/// The width of a line of text in the selected font and size, in points.
double DPLGetTextWidth(int instance, const char16_t* text);
/// One line of text whose baseline starts at `x`, `y`.
int DPLDrawText(int instance, double x, double y, const char16_t* text);

/// A picture file for the selected written document; JPEG files are embedded as they are, and a
/// file is embedded once however often it is added or drawn. Its id, 0 when the file is not a
/// regular picture file within the limits of the drawing layer. The new image is selected.
int DPLAddImageFromFile(int instance, const char16_t* path, int options);
int DPLSelectImage(int instance, int image);
int DPLDrawImage(int instance, double left, double top, double width, double height);

int DPLAddLinkToWeb(int instance, double left, double top, double width, double height, const char16_t* link,
                    int options);
/// A link to `page` of the saved document, `position` points from its bottom; left out of the file
/// when that page is not there.
int DPLAddLinkToPage(int instance, double left, double top, double width, double height, int page, double position,
                     int options);
/// Appends the pages of a document loaded from a file to the selected written document.
int DPLMergeDocument(int instance, int document);
/// A QR code of error correction level M, `size` points square; the options are accepted.
int DPLDrawQRCode(int instance, double left, double top, double size, const char16_t* text, int encode_options,
                  int draw_options);

} // extern "C"
