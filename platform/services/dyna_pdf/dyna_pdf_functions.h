#pragma once

// The calling interface of libdynapdf.so, the e-invoice PDF library, included by the library and by
// the program that loads it by name. Plain C types only: an instance is opaque; texts of the
// A-functions are 8-bit texts in the code page of the active font (file names and the other texts
// in Windows-1252). Positions and sizes are points with the origin at the page's bottom-left
// corner, y growing upwards; pages are 595 x 842 points unless pdfSetPageWidth and
// pdfSetPageHeight say otherwise. Colours are 0x00BBGGRR, as the layer's
// COLORREF. Functions answer a negative value (or 0 for yes/no answers) on failure and report the
// reason to the error handler first.

#include <cstdint>

extern "C" {

/// One document being written; made by pdfNewPDF, ended by pdfFreePDF.
typedef struct DynaPdf DynaPdf;

/// Receives every error and warning: `data` as installed, the library's code (negative), its
/// message, and the kind (1 error, 2 warning). A non-zero answer aborts the document: every later
/// call fails until pdfCreateNewPDFA starts a new one.
typedef int32_t (*DynaPdfErrorProc)(const void* data, int32_t code, const char* message, int32_t type);

inline constexpr int32_t kDynaPdfErrorKindError = 1;
inline constexpr int32_t kDynaPdfErrorKindWarning = 2;

/// The largest page side of pdfSetPageWidth and pdfSetPageHeight: a PDF page may not be larger.
inline constexpr double kDynaPdfMaxPageSize = 14400;

/// Line caps of pdfSetLineCapStyle.
inline constexpr int32_t kDynaPdfButtCap = 0;
inline constexpr int32_t kDynaPdfRoundCap = 1;
inline constexpr int32_t kDynaPdfSquareCap = 2;

/// Fill modes of pdfRectangle and pdfRoundRect: fill colour, stroke colour and line width, or both.
inline constexpr int32_t kDynaPdfFill = 0;
inline constexpr int32_t kDynaPdfStroke = 1;
inline constexpr int32_t kDynaPdfFillStroke = 2;

/// Font styles of pdfSetFontA, combined with |.
inline constexpr int32_t kDynaPdfFontRegular = 0;
inline constexpr int32_t kDynaPdfFontItalic = 0x1;
inline constexpr int32_t kDynaPdfFontBold = 0x2;
inline constexpr int32_t kDynaPdfFontUnderlined = 0x4;
inline constexpr int32_t kDynaPdfFontStrikeOut = 0x8;

/// Code pages of pdfSetFontA's texts. A face ending in " greek", " tur", " cyr", " baltic" or
/// " ce" takes 1253, 1254, 1251, 1257 or 1250 from its name whatever is passed here.
inline constexpr int32_t kDynaPdfCodepage1250 = 0;
inline constexpr int32_t kDynaPdfCodepage1251 = 1;
inline constexpr int32_t kDynaPdfCodepage1252 = 2;
inline constexpr int32_t kDynaPdfCodepage1253 = 3;
inline constexpr int32_t kDynaPdfCodepage1254 = 4;
inline constexpr int32_t kDynaPdfCodepage1257 = 7;

/// Password kinds of pdfOpenImportFileA.
inline constexpr int32_t kDynaPdfOpenPassword = 0;
inline constexpr int32_t kDynaPdfOwnerPassword = 1;

/// pdfAssociateEmbFile: the document catalog as the destination (its handle -1), and the
/// relationship the invoice XML has to the pages: they show it.
inline constexpr int32_t kDynaPdfAfDestCatalog = 1;
inline constexpr int32_t kDynaPdfAfDestPage = 2;
inline constexpr int32_t kDynaPdfAfSource = 1;
inline constexpr int32_t kDynaPdfAfData = 2;
inline constexpr int32_t kDynaPdfAfAlternative = 4;

/// pdfSetPDFVersion: PDF/A-3b with the invoice profile's XMP block.
inline constexpr int32_t kDynaPdfVersionZugferd = 0x100000;
inline constexpr int32_t kDynaPdfVersionFacturX = 0x400000;
inline constexpr int32_t kDynaPdfVersionXRechnung = 0x2000000;

/// pdfCheckConformance: the standard checked against, and its answers (other values refuse).
inline constexpr int32_t kDynaPdfConformancePdfA3b = 3;
inline constexpr int32_t kDynaPdfConformanceFacturX = 13;
inline constexpr int32_t kDynaPdfConformanceXRechnung = 17;
inline constexpr int32_t kDynaPdfNeedsRgbIntent = 1;
inline constexpr int32_t kDynaPdfNeedsCmykIntent = 2;
inline constexpr int32_t kDynaPdfNeedsGrayIntent = 3;

/// Cell alignment of pdfInsertBarcode.
inline constexpr int32_t kDynaPdfAlignLeft = 0;
inline constexpr int32_t kDynaPdfAlignTop = 1;
inline constexpr int32_t kDynaPdfAlignRight = 2;
inline constexpr int32_t kDynaPdfAlignBottom = 3;
inline constexpr int32_t kDynaPdfAlignCenter = 4;

/// Barcode type of DynaPdfBarcode: QR code, the only one the program draws.
inline constexpr int32_t kDynaPdfBarcodeQr = 58;

/// A barcode's description, filled with defaults by pdfInitBarcode2 and then by the caller.
struct DynaPdfBarcodeRect {
    float left;
    float bottom;
    float right;
    float top;
};

struct DynaPdfBarcode {
    uint32_t struct_size;      ///< sizeof(DynaPdfBarcode); another size is refused
    int32_t barcode_type;      ///< kDynaPdfBarcodeQr
    uint32_t bg_color;         ///< 0xFFFFFFFF: transparent (default)
    uint32_t border_width;     ///< quiet zone in modules, default 0
    const char* data;          ///< required; bytes as they are encoded
    int32_t data_type;         ///< 0: plain bytes
    float dot_size;            ///< unused by QR codes
    int32_t eci;               ///< unused by QR codes
    uint32_t fg_color;         ///< default 0 (black)
    float font_size_factor;    ///< unused by QR codes
    int32_t option1;           ///< QR error correction 1 (L) to 4 (H); -1 default (M)
    int32_t option2;           ///< QR version 1..40; 0 the smallest that fits
    int32_t option3;           ///< unused by QR codes
    uint32_t options;          ///< unused by QR codes
    int32_t orientation;       ///< 0 only
    const char* primary;       ///< unused by QR codes
    float scale;               ///< unused: QR codes are drawn as vectors
    int32_t show_text;         ///< unused by QR codes
    uint32_t space_width;      ///< unused by QR codes
    uint32_t symbol_height;    ///< unused by QR codes
    float text_offset_y;       ///< unused by QR codes
    DynaPdfBarcodeRect outer_border; ///< unused by QR codes
};

// Instance and document.

/// A new instance without a document; null when out of memory.
DynaPdf* pdfNewPDF(void);
/// Installs the error handler and its data (null uninstalls); 0 on success.
int32_t pdfSetOnErrorProc(DynaPdf* pdf, const void* data, DynaPdfErrorProc proc);
/// Frees the instance, its document and its buffer.
void pdfFreePDF(DynaPdf* pdf);
/// Starts a new document, dropping any earlier one; null `out_pdf` writes it to memory (the only
/// target supported). Non-zero on success.
int32_t pdfCreateNewPDFA(DynaPdf* pdf, const char* out_pdf);
/// The width of the pages appended from now on, more than 0 and at most kDynaPdfMaxPageSize
/// points; the open page keeps its size. A new document starts at 595. 1 on success.
int32_t pdfSetPageWidth(DynaPdf* pdf, double value);
/// The same for the height; a new document starts at 842.
int32_t pdfSetPageHeight(DynaPdf* pdf, double value);
/// Appends a new page of the size set last and opens it for drawing; 1 on success.
int32_t pdfAppend(DynaPdf* pdf);
/// Closes the open page; 1 on success.
int32_t pdfEndPage(DynaPdf* pdf);
/// Whether a document is open (non-zero) or not (0).
int32_t pdfHaveOpenDoc(DynaPdf* pdf);
/// Finishes the open document into the memory buffer; non-zero on success.
int32_t pdfCloseFile(DynaPdf* pdf);
/// The finished document's bytes and their count, valid until the instance is freed or a new
/// document starts; null before pdfCloseFile succeeded.
unsigned char* pdfGetBuffer(DynaPdf* pdf, uint32_t* buf_size);
/// Pages of the document being written.
int32_t pdfGetPageCount(DynaPdf* pdf);

// Paths and shapes on the open page.

int32_t pdfMoveTo(DynaPdf* pdf, double pos_x, double pos_y);
int32_t pdfLineTo(DynaPdf* pdf, double pos_x, double pos_y);
/// Strokes the path built by pdfMoveTo and pdfLineTo in the stroke colour, width, cap and dash.
int32_t pdfStrokePath(DynaPdf* pdf);
int32_t pdfSetLineWidth(DynaPdf* pdf, double value);
/// kDynaPdfButtCap, kDynaPdfRoundCap or kDynaPdfSquareCap.
int32_t pdfSetLineCapStyle(DynaPdf* pdf, int32_t style);
/// Dash lengths in points, alternately on and off; no values (or null) draws solid lines.
int32_t pdfSetLineDashPattern2(DynaPdf* pdf, const float* dash, uint32_t num_values, float phase);
int32_t pdfSetStrokeColor(DynaPdf* pdf, uint32_t color);
/// Also the colour of texts.
int32_t pdfSetFillColor(DynaPdf* pdf, uint32_t color);
/// A rectangle from its bottom-left corner, drawn with a fill mode.
int32_t pdfRectangle(DynaPdf* pdf, double pos_x, double pos_y, double width, double height, int32_t fill_mode);
/// The same with corners rounded by `radius`.
int32_t pdfRoundRect(DynaPdf* pdf, double pos_x, double pos_y, double width, double height, double radius, int32_t fill_mode);

// Texts.

/// Selects a face (optionally with a script suffix), style and size; the glyphs used are
/// embedded (`embed` is accepted and ignored). The font's handle.
int32_t pdfSetFontA(DynaPdf* pdf, const char* name, int32_t style, double size, int32_t embed, int32_t codepage);
/// The width of one line of text in the active font and size.
double pdfGetTextWidthA(DynaPdf* pdf, const char* text);
/// One line of text in the fill colour, its baseline starting at `pos_x`, `pos_y`.
int32_t pdfWriteTextA(DynaPdf* pdf, double pos_x, double pos_y, const char* text);

// Links, pictures, barcodes, imported pages and bookmarks.

/// A link over a rectangle (bottom-left corner) to a page of this document, from 1; its handle.
int32_t pdfPageLink(DynaPdf* pdf, double pos_x, double pos_y, double width, double height, uint32_t dest_page);
/// A link over a rectangle to a web address; its handle.
int32_t pdfWebLinkA(DynaPdf* pdf, double pos_x, double pos_y, double width, double height, const char* url);
/// Draws a JPEG or PNG file into a rectangle from (`pos_x`, `pos_y`), its bottom-left corner; a
/// size of 0 keeps the picture's aspect to the other, both 0 its own size at 72 dpi. `index` is
/// the picture within the file, 1 for both formats. The image's handle.
int32_t pdfInsertImageExA(DynaPdf* pdf, double pos_x, double pos_y, double scale_width, double scale_height, const char* file, uint32_t index);
/// Fills a barcode description with its defaults for the struct's size; 0 on success.
int32_t pdfInitBarcode2(DynaPdfBarcode* barcode);
/// Draws a barcode into a rectangle (bottom-left corner), aligned inside it; 0 on success.
int32_t pdfInsertBarcode(DynaPdf* pdf, double pos_x, double pos_y, double width, double height, int32_t h_align, int32_t v_align, DynaPdfBarcode* barcode);
/// Opens a PDF file for import (no password); an encrypted file is refused. Its handle (0 or
/// more).
int32_t pdfOpenImportFileA(DynaPdf* pdf, const char* file_name, int32_t pwd_type, const char* password);
/// Imports every page of the open import file at its own size (both scales 1) as pages from
/// `dest_page` on: the open page's number (it is ended and replaced) or the page after the last.
/// The number of pages imported.
int32_t pdfImportPDFFile(DynaPdf* pdf, uint32_t dest_page, double scale_x, double scale_y);
/// Closes the import file; 1 on success.
int32_t pdfCloseImportFile(DynaPdf* pdf);
/// A top-level (parent -1) or child bookmark to a page, open or closed; its handle.
int32_t pdfAddBookmarkA(DynaPdf* pdf, const char* title, int32_t parent, uint32_t dest_page, int32_t open);

// E-invoice.

/// Embeds a file's bytes under `file_name` with a description (may be empty); its handle. An
/// invoice XML ("zugferd-invoice.xml", "factur-x.xml", "xrechnung.xml") must be well-formed and
/// name a known guideline, or the attachment fails and so does pdfCloseFile. The XML is embedded
/// as it is, whatever `compress` says.
int32_t pdfAttachFileExA(DynaPdf* pdf, const void* buffer, uint32_t buf_size, const char* file_name, const char* description, int32_t compress);
/// Associates an attachment with the catalog (dest_object kDynaPdfAfDestCatalog, dest_handle -1)
/// under a relationship; 1 on success.
int32_t pdfAssociateEmbFile(DynaPdf* pdf, int32_t dest_object, int32_t dest_handle, int32_t relationship, uint32_t handle);
/// One of the kDynaPdfVersion flags: the file becomes PDF/A-3b, version 1.7, with that invoice
/// profile; 0 on success.
int32_t pdfSetPDFVersion(DynaPdf* pdf, int32_t version);
/// Checks the document against a standard (`options`, `user_data` and both callbacks must be 0):
/// kDynaPdfNeedsRgbIntent for our pages; negative when an imported file is encrypted, carries
/// JavaScript or lacks embedded fonts.
int32_t pdfCheckConformance(DynaPdf* pdf, int32_t type, uint32_t options, const void* user_data, void* on_font_not_found, void* on_replace_icc_profile);
/// Adds an output intent from an ICC profile file ("sRGB.icc"); its handle.
int32_t pdfAddOutputIntentA(DynaPdf* pdf, const char* icc_file);

} // extern "C"
