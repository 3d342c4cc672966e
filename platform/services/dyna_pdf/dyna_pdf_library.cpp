// The exported functions over one document per instance. A document is drawn page by page onto
// pdf_canvas's written document in memory; pdfCloseFile finishes it and, for an e-invoice, runs
// pdf_canvas's invoice pass over the bytes. Every failure goes to the error handler, whose
// non-zero answer drops the document.

#include <algorithm>
#include <climits>
#include <cstring>
#include <ctime>
#include <fstream>
#include <iterator>
#include <memory>
#include <optional>
#include <string>
#include <unistd.h>
#include <vector>

#include <cairo.h>

#include "platform/services/dyna_pdf/ansi_text.h"
#include "platform/services/dyna_pdf/dyna_pdf_functions.h"
#include "platform/services/dyna_pdf/invoice_xml.h"
#include "platform/services/pdf_canvas/archive_check.h"
#include "platform/services/pdf_canvas/e_invoice.h"
#include "platform/services/pdf_canvas/page_drawing.h"
#include "platform/services/pdf_canvas/qr_code.h"
#include "platform/services/pdf_canvas/text.h"
#include "platform/services/pdf_canvas/written_document.h"

using dyna_pdf::Codepage;
using pdf_canvas::InvoiceProfile;

namespace {

/// The size of a new document's pages: A4 upright.
constexpr double kDefaultPageWidth = 595;
constexpr double kDefaultPageHeight = 842;
// The code handed to the error handler and the answer of most failing calls; pdfCreateNewPDFA and
// pdfCloseFile answer 0 on failure instead.
constexpr int32_t kFailed = -1;

// The one invoice XML an instance holds from pdfAttachFileExA until pdfCloseFile, which copies
// every field except file_name into the EInvoice it writes.
struct Attachment {
    std::string bytes;
    std::string file_name;
    std::string description;
    // Filled from the XML's guideline by invoice_conformance_level before the attachment is kept,
    // so it is never empty in a stored attachment.
    std::string conformance_level;
    std::string relationship; ///< empty until associated with the catalog
};

} // namespace

// State behind one handle from pdfNewPDF. The error handler and its data outlive documents; every
// other member belongs to the current document and is cleared by reset_document, both on
// pdfCreateNewPDFA and when the handler asks to abort.
struct DynaPdf {
    DynaPdfErrorProc error_proc = nullptr;
    const void* error_data = nullptr;

    // Null before pdfCreateNewPDFA and after an abort; document_open also needs closed to be
    // false.
    std::unique_ptr<pdf_canvas::WrittenDocument> document;
    double page_width = kDefaultPageWidth; ///< of the pages appended next
    double page_height = kDefaultPageHeight;
    // True from pdfAppend until pdfEndPage. When imported pages replace the open page, this stays
    // true while page_imported turns true, so drawing calls refuse and pdfAppend accepts a new
    // page without pdfEndPage.
    bool page_open = false;
    bool page_imported = false; ///< the open page gave way to imported pages

    pdf_canvas::LineStyle line;
    // Kept as given; pdfStrokePath uses every length, while boxes use only the first two.
    std::vector<float> dash;
    int32_t cap = kDynaPdfButtCap;
    pdf_canvas::Color fill;
    pdf_canvas::Font font;
    // The code page of texts given to the text calls, set by pdfSetFontA; file names, titles and
    // descriptions are always read as Cp1252.
    Codepage codepage = Codepage::Cp1252;
    // pdfGetTextWidthA and pdfWriteTextA refuse until pdfSetFontA succeeds once.
    bool font_set = false;

    // Non-empty from pdfOpenImportFileA until pdfCloseImportFile; pdfImportPDFFile needs it.
    std::string import_path;
    // Holds the fitness of the latest file opened for import that was not Fit, even one refused as
    // unreadable or encrypted, and is cleared only by reset_document; while set,
    // pdfCheckConformance and an e-invoice close fail.
    std::optional<pdf_canvas::ArchiveFitness> unfit_import;
    // Handed out as bookmark handles: the first bookmark gets 0.
    int32_t bookmarks = 0;

    std::optional<Attachment> attachment;
    bool invoice_refused = false; ///< an invoice XML failed to attach
    // Set by pdfSetPDFVersion; when present, pdfCloseFile runs the e-invoice checks and the
    // invoice pass.
    std::optional<InvoiceProfile> profile;
    // The ICC profile's bytes; empty means no output intent yet.
    std::string icc_profile;

    // The finished bytes; pdfGetBuffer returns a pointer into this string.
    std::string buffer;
    // Set only by a successful pdfCloseFile; from then on document_open is false, so only
    // pdfGetBuffer still succeeds.
    bool closed = false;

    // Returns every per-document member to a new instance's value while keeping error_proc and
    // error_data.
    void reset_document()
    {
        document.reset();
        page_width = kDefaultPageWidth;
        page_height = kDefaultPageHeight;
        page_open = page_imported = false;
        line = {};
        dash.clear();
        cap = kDynaPdfButtCap;
        fill = {};
        font = {};
        codepage = Codepage::Cp1252;
        font_set = false;
        import_path.clear();
        unfit_import.reset();
        bookmarks = 0;
        attachment.reset();
        invoice_refused = false;
        profile.reset();
        icc_profile.clear();
        buffer.clear();
        closed = false;
    }
};

namespace {

/// Reports a failure of `function` and answers kFailed; a handler that answers non-zero aborts the
/// document.
int32_t fail(DynaPdf* pdf, const char* function, const std::string& reason)
{
    // Without an instance or a handler the failure is silent and only the answer shows it.
    if (pdf && pdf->error_proc) {
        const std::string message = std::string(function) + ": " + reason;
        // After this reset document_open is false, so every later call fails until
        // pdfCreateNewPDFA starts a new document.
        if (pdf->error_proc(pdf->error_data, kFailed, message.c_str(), kDynaPdfErrorKindError) != 0)
            pdf->reset_document();
    }
    return kFailed;
}

bool document_open(const DynaPdf* pdf)
{
    return pdf && pdf->document && !pdf->closed;
}

/// The open page's context; null (reported) without one.
cairo_t* open_page(DynaPdf* pdf, const char* function, double& height)
{
    // An open page that imported pages replaced has no context to draw on, so it counts as no
    // page.
    if (!document_open(pdf) || !pdf->page_open || pdf->page_imported) {
        fail(pdf, function, "No page is open.");
        return nullptr;
    }
    // Callers get the page height back to flip y: the exported calls measure y upward from the
    // bottom edge, so y 100 on an 842-point page becomes 742 in the context.
    cairo_t* cr = pdf->document->drawing_page(height);
    if (!cr)
        fail(pdf, function, "No page is open.");
    return cr;
}

pdf_canvas::Color color_of(uint32_t color)
{
    constexpr double kFull = 255.0;
    // The low byte is red, the next green, the third blue, each scaled to 0..1; the top byte is
    // ignored. Example: 0x0000FF gives red 1, 0xFF0000 gives blue 1.
    return { double(color & 0xFF) / kFull, double((color >> 8) & 0xFF) / kFull, double((color >> 16) & 0xFF) / kFull };
}

std::string ansi(const char* text)
{
    return text ? std::string(text) : std::string();
}

// Texts drawn or measured are converted by the code page the last pdfSetFontA chose.
std::string utf8(const DynaPdf* pdf, const char* text)
{
    return dyna_pdf::to_utf8(ansi(text), pdf->codepage);
}

/// File names and other texts that are not in a font's code page.
std::string utf8_1252(const char* text)
{
    return dyna_pdf::to_utf8(ansi(text), Codepage::Cp1252);
}

// Faces that may carry a script suffix selecting their code page.
constexpr const char* kScriptFaces[] = { "Courier New ", "Arial ", "Times New Roman " };

struct ScriptSuffix {
    const char* suffix;
    Codepage codepage;
};

// Tried in order; the first suffix the face ends with wins.
constexpr ScriptSuffix kScriptSuffixes[] = {
    { " greek", Codepage::Cp1253 }, { " tur", Codepage::Cp1254 },   { " cyr", Codepage::Cp1251 },
    { " baltic", Codepage::Cp1257 }, { " ce", Codepage::Cp1250 },
};

// Any code page outside these six answers nullopt, which pdfSetFontA refuses.
std::optional<Codepage> codepage_argument(int32_t codepage)
{
    switch (codepage) {
    case kDynaPdfCodepage1250: return Codepage::Cp1250;
    case kDynaPdfCodepage1251: return Codepage::Cp1251;
    case kDynaPdfCodepage1252: return Codepage::Cp1252;
    case kDynaPdfCodepage1253: return Codepage::Cp1253;
    case kDynaPdfCodepage1254: return Codepage::Cp1254;
    case kDynaPdfCodepage1257: return Codepage::Cp1257;
    default: return std::nullopt;
    }
}

/// Strips a script suffix from a face that may carry one, taking its code page.
void split_script(std::string& face, Codepage& codepage)
{
    // The prefixes end in a space, so a bare "Arial" is never scripted; only a base face followed
    // by more text is.
    const bool scripted = std::any_of(std::begin(kScriptFaces), std::end(kScriptFaces),
                                      [&](const char* prefix) { return face.rfind(prefix, 0) == 0; });
    if (!scripted)
        return;
    for (const ScriptSuffix& script : kScriptSuffixes) {
        const std::size_t length = std::strlen(script.suffix);
        // The size test keeps something before the suffix. Example: "Arial cyr" becomes "Arial"
        // with Cp1251; "Arial Black" matches no suffix and keeps the caller's code page.
        if (face.size() > length && face.compare(face.size() - length, length, script.suffix) == 0) {
            face.erase(face.size() - length);
            codepage = script.codepage;
            return;
        }
    }
}

/// The folder of the running program, where a relative profile name is looked up.
std::string program_folder_file(const std::string& name)
{
    // An absolute name is used unchanged.
    if (!name.empty() && name.front() == '/')
        return name;
    std::string path(PATH_MAX, '\0');
    // readlink writes no terminating zero, so the answer's length trims the string next; on
    // failure the name stays relative to the working directory.
    const ssize_t length = ::readlink("/proc/self/exe", path.data(), path.size());
    if (length <= 0)
        return name;
    path.resize(std::size_t(length));
    // Keeps everything up to the last slash. Example: /opt/app/bin/prog with "rgb.icc" gives
    // /opt/app/bin/rgb.icc.
    return path.substr(0, path.rfind('/') + 1) + name;
}

bool read_file(const std::string& path, std::string& bytes)
{
    std::ifstream stream(path, std::ios::binary);
    if (!stream)
        return false;
    bytes.assign(std::istreambuf_iterator<char>(stream), std::istreambuf_iterator<char>());
    // Reading to the end sets eof and fail, which are expected; only bad marks a read error.
    return !stream.bad();
}

/// An ICC profile of RGB data: its header's signature and data colour space.
bool rgb_icc_profile(const std::string& bytes)
{
    constexpr std::size_t kHeaderSize = 128;
    constexpr std::size_t kColourSpaceAt = 16;
    constexpr std::size_t kSignatureAt = 36;
    // The ICC header is 128 bytes long, with the data colour space at byte 16 and the "acsp"
    // signature at byte 36; a file shorter than the header is refused before either compare.
    return bytes.size() >= kHeaderSize && bytes.compare(kSignatureAt, 4, "acsp") == 0
        && bytes.compare(kColourSpaceAt, 4, "RGB ") == 0;
}

struct ProfileFlag {
    int32_t version;
    InvoiceProfile profile;
};

// Serves pdfSetPDFVersion, which maps a version to its profile, and invoice_name, which accepts
// the file names of all these profiles.
constexpr ProfileFlag kProfileFlags[] = {
    { kDynaPdfVersionZugferd, InvoiceProfile::Zugferd },
    { kDynaPdfVersionFacturX, InvoiceProfile::FacturX },
    { kDynaPdfVersionXRechnung, InvoiceProfile::XRechnung },
};

struct Relationship {
    int32_t value;
    const char* name;
};

// The values between the named ones keep the order of the relationships in the PDF standard.
constexpr int32_t kAfUnspecified = 0;
// With kAfUnspecified this gives the two relationships that have no named library constant.
constexpr int32_t kAfSupplement = 3;

// pdfAssociateEmbFile accepts only these values, and the name stored here is written into the
// invoice.
constexpr Relationship kRelationships[] = {
    { kAfUnspecified, "Unspecified" }, { kDynaPdfAfSource, "Source" },         { kDynaPdfAfData, "Data" },
    { kAfSupplement, "Supplement" },   { kDynaPdfAfAlternative, "Alternative" },
};

// Accepts a name any profile expects, not only the one pdfSetPDFVersion chooses later;
// pdfCloseFile checks that the two agree.
bool invoice_name(const std::string& name)
{
    for (const ProfileFlag& flag : kProfileFlags) {
        if (name == pdf_canvas::invoice_file_name(flag.profile))
            return true;
    }
    return false;
}

/// A line style with the instance's dash pattern reduced to one dash and gap.
pdf_canvas::LineStyle box_line(const DynaPdf* pdf)
{
    pdf_canvas::LineStyle line = pdf->line;
    // Example: dashes {3} give dash 3 and gap 3; {4, 2, 1} give dash 4 and gap 2, and the 1 is
    // dropped.
    if (!pdf->dash.empty()) {
        line.dash = pdf->dash[0];
        line.gap = pdf->dash.size() > 1 ? pdf->dash[1] : pdf->dash[0];
    }
    // A square cap is drawn as a butt cap on boxes.
    line.round_caps = pdf->cap == kDynaPdfRoundCap;
    return line;
}

std::optional<pdf_canvas::BoxPaint> box_paint(int32_t fill_mode)
{
    switch (fill_mode) {
    case kDynaPdfFill: return pdf_canvas::BoxPaint::Fill;
    case kDynaPdfStroke: return pdf_canvas::BoxPaint::Outline;
    case kDynaPdfFillStroke: return pdf_canvas::BoxPaint::FillAndOutline;
    default: return std::nullopt;
    }
}

// Shared by pdfRectangle and pdfRoundRect; the fill mode is checked first, so an unknown mode is
// reported even without an open page.
int32_t box(DynaPdf* pdf, const char* function, double x, double y, double width, double height, double radius,
            int32_t fill_mode)
{
    const std::optional<pdf_canvas::BoxPaint> paint = box_paint(fill_mode);
    if (!paint)
        return fail(pdf, function, "Unknown fill mode.");
    double page_height = 0;
    cairo_t* cr = open_page(pdf, function, page_height);
    if (!cr)
        return kFailed;
    // A negative side is turned around its far edge. Example: x 100 with width -40 becomes x 60
    // with width 40.
    if (width < 0) {
        x += width;
        width = -width;
    }
    if (height < 0) {
        y += height;
        height = -height;
    }
    // Passes the box's upper edge in bottom-up coordinates: y 100 with height 50 gives 150.
    pdf_canvas::draw_box(cr, page_height, x, y + height, width, height, radius, *paint, box_line(pdf), pdf->fill);
    return 0;
}

} // namespace

extern "C" {

DynaPdf* pdfNewPDF(void)
{
    // Answers null when memory runs out; every other function takes a null handle as a failure.
    return new (std::nothrow) DynaPdf();
}

int32_t pdfSetOnErrorProc(DynaPdf* pdf, const void* data, DynaPdfErrorProc proc)
{
    if (!pdf)
        return kFailed;
    // A null handler is allowed; failures then show only in the answers.
    pdf->error_data = data;
    pdf->error_proc = proc;
    return 0;
}

void pdfFreePDF(DynaPdf* pdf)
{
    // Frees the document and the finished bytes, so a pointer from pdfGetBuffer is invalid
    // afterwards.
    delete pdf;
}

int32_t pdfCreateNewPDFA(DynaPdf* pdf, const char* out_pdf)
{
    if (!pdf)
        return 0;
    // Resetting before the check drops an earlier document even when this call then fails.
    pdf->reset_document();
    if (out_pdf && *out_pdf) {
        fail(pdf, "pdfCreateNewPDFA", "Only documents in memory are supported; pass no file name.");
        return 0;
    }
    pdf->document = std::make_unique<pdf_canvas::WrittenDocument>(false);
    return 1;
}

namespace {

/// Checks and sets one side of the pages appended next.
int32_t set_page_side(DynaPdf* pdf, const char* function, double value, double DynaPdf::*side)
{
    if (!document_open(pdf))
        return fail(pdf, function, "No document is open.");
    // Written as a negation so that NaN is refused too.
    if (!(value > 0 && value <= kDynaPdfMaxPageSize))
        return fail(pdf, function, "A page side must be more than 0 and at most 14400 points.");
    // Affects only the pages appended after this call; the member pointer chooses the side.
    pdf->*side = value;
    return 1;
}

} // namespace

int32_t pdfSetPageWidth(DynaPdf* pdf, double value)
{
    return set_page_side(pdf, "pdfSetPageWidth", value, &DynaPdf::page_width);
}

int32_t pdfSetPageHeight(DynaPdf* pdf, double value)
{
    return set_page_side(pdf, "pdfSetPageHeight", value, &DynaPdf::page_height);
}

int32_t pdfAppend(DynaPdf* pdf)
{
    if (!document_open(pdf))
        return fail(pdf, "pdfAppend", "No document is open.");
    // An open page that imports replaced counts as ended.
    if (pdf->page_open && !pdf->page_imported)
        return fail(pdf, "pdfAppend", "The open page must be ended first.");
    if (!pdf->document->new_page(pdf->page_width, pdf->page_height))
        return fail(pdf, "pdfAppend", "The page cannot be added.");
    pdf->page_open = true;
    pdf->page_imported = false;
    return 1;
}

int32_t pdfEndPage(DynaPdf* pdf)
{
    if (!document_open(pdf) || !pdf->page_open)
        return fail(pdf, "pdfEndPage", "No page is open.");
    pdf->page_open = pdf->page_imported = false;
    return 1;
}

int32_t pdfHaveOpenDoc(DynaPdf* pdf)
{
    return document_open(pdf) ? 1 : 0;
}

int32_t pdfGetPageCount(DynaPdf* pdf)
{
    if (!document_open(pdf))
        return fail(pdf, "pdfGetPageCount", "No document is open.");
    return pdf->document->page_count();
}

int32_t pdfMoveTo(DynaPdf* pdf, double pos_x, double pos_y)
{
    double page_height = 0;
    cairo_t* cr = open_page(pdf, "pdfMoveTo", page_height);
    if (!cr)
        return kFailed;
    // Moving needs no other state; pen settings are applied only when pdfStrokePath runs.
    cairo_move_to(cr, pos_x, page_height - pos_y);
    return 1;
}

int32_t pdfLineTo(DynaPdf* pdf, double pos_x, double pos_y)
{
    double page_height = 0;
    cairo_t* cr = open_page(pdf, "pdfLineTo", page_height);
    if (!cr)
        return kFailed;
    // Without this check cairo_line_to would start a new point rather than draw, so the call is
    // refused instead.
    if (!cairo_has_current_point(cr))
        return fail(pdf, "pdfLineTo", "The path has no start point.");
    cairo_line_to(cr, pos_x, page_height - pos_y);
    return 1;
}

int32_t pdfStrokePath(DynaPdf* pdf)
{
    double page_height = 0;
    cairo_t* cr = open_page(pdf, "pdfStrokePath", page_height);
    if (!cr)
        return kFailed;
    // Width, cap, dash and colour are applied at stroke time, so setter calls made while the path
    // is being built still count.
    cairo_set_line_width(cr, pdf->line.width);
    cairo_set_line_cap(cr, pdf->cap == kDynaPdfRoundCap    ? CAIRO_LINE_CAP_ROUND
                               : pdf->cap == kDynaPdfSquareCap ? CAIRO_LINE_CAP_SQUARE
                                                               : CAIRO_LINE_CAP_BUTT);
    // cairo takes dash lengths as doubles; an empty pattern gives a solid line.
    const std::vector<double> dashes(pdf->dash.begin(), pdf->dash.end());
    cairo_set_dash(cr, dashes.data(), int(dashes.size()), 0);
    cairo_set_source_rgb(cr, pdf->line.color.red, pdf->line.color.green, pdf->line.color.blue);
    cairo_stroke(cr);
    // Clears the dash so later drawing on the same context, such as boxes and text, is not dashed.
    cairo_set_dash(cr, nullptr, 0, 0);
    return 1;
}

int32_t pdfSetLineWidth(DynaPdf* pdf, double value)
{
    if (!document_open(pdf))
        return fail(pdf, "pdfSetLineWidth", "No document is open.");
    if (value < 0)
        return fail(pdf, "pdfSetLineWidth", "The line width is negative.");
    pdf->line.width = value;
    return 1;
}

int32_t pdfSetLineCapStyle(DynaPdf* pdf, int32_t style)
{
    if (!document_open(pdf))
        return fail(pdf, "pdfSetLineCapStyle", "No document is open.");
    if (style != kDynaPdfButtCap && style != kDynaPdfRoundCap && style != kDynaPdfSquareCap)
        return fail(pdf, "pdfSetLineCapStyle", "Unknown line cap style.");
    pdf->cap = style;
    return 1;
}

int32_t pdfSetLineDashPattern2(DynaPdf* pdf, const float* dash, uint32_t num_values, float phase)
{
    if (!document_open(pdf))
        return fail(pdf, "pdfSetLineDashPattern2", "No document is open.");
    if (phase != 0)
        return fail(pdf, "pdfSetLineDashPattern2", "Only dash patterns without a phase are supported.");
    // A null pointer gives an empty pattern, that is, solid lines, whatever the count.
    std::vector<float> values(dash, dash ? dash + num_values : dash);
    // On a zero or negative length the stored pattern stays as it was.
    if (std::any_of(values.begin(), values.end(), [](float value) { return value <= 0; }))
        return fail(pdf, "pdfSetLineDashPattern2", "Dash lengths must be positive.");
    pdf->dash = std::move(values);
    return 1;
}

int32_t pdfSetStrokeColor(DynaPdf* pdf, uint32_t color)
{
    if (!document_open(pdf))
        return fail(pdf, "pdfSetStrokeColor", "No document is open.");
    pdf->line.color = color_of(color);
    return 1;
}

int32_t pdfSetFillColor(DynaPdf* pdf, uint32_t color)
{
    if (!document_open(pdf))
        return fail(pdf, "pdfSetFillColor", "No document is open.");
    pdf->fill = color_of(color);
    return 1;
}

int32_t pdfRectangle(DynaPdf* pdf, double pos_x, double pos_y, double width, double height, int32_t fill_mode)
{
    // box answers 0 on success; the exported call answers 1.
    return box(pdf, "pdfRectangle", pos_x, pos_y, width, height, 0, fill_mode) < 0 ? kFailed : 1;
}

int32_t pdfRoundRect(DynaPdf* pdf, double pos_x, double pos_y, double width, double height, double radius,
                     int32_t fill_mode)
{
    if (radius < 0)
        return fail(pdf, "pdfRoundRect", "The radius is negative.");
    return box(pdf, "pdfRoundRect", pos_x, pos_y, width, height, radius, fill_mode) < 0 ? kFailed : 1;
}

// The fourth argument is ignored; success answers 0, unlike the other setters.
int32_t pdfSetFontA(DynaPdf* pdf, const char* name, int32_t style, double size, int32_t, int32_t codepage)
{
    if (!document_open(pdf))
        return fail(pdf, "pdfSetFontA", "No document is open.");
    std::optional<Codepage> chosen = codepage_argument(codepage);
    if (!chosen)
        return fail(pdf, "pdfSetFontA", "Unsupported code page.");
    if (!name || !*name || size <= 0)
        return fail(pdf, "pdfSetFontA", "A font needs a name and a positive size.");
    std::string face = name;
    // A script suffix overrides the code page argument: "Arial cyr" with 1252 draws in Cp1251.
    split_script(face, *chosen);
    pdf->font.face = utf8_1252(face.c_str());
    pdf->font.size = size;
    pdf->font.bold = (style & kDynaPdfFontBold) != 0;
    pdf->font.italic = (style & kDynaPdfFontItalic) != 0;
    pdf->font.underline = (style & kDynaPdfFontUnderlined) != 0;
    pdf->codepage = *chosen;
    pdf->font_set = true;
    return 0;
}

double pdfGetTextWidthA(DynaPdf* pdf, const char* text)
{
    // The failure code -1 comes back as -1.0.
    if (!document_open(pdf) || !pdf->font_set)
        return fail(pdf, "pdfGetTextWidthA", "No font is set.");
    return pdf_canvas::text_width(pdf->font, utf8(pdf, text));
}

int32_t pdfWriteTextA(DynaPdf* pdf, double pos_x, double pos_y, const char* text)
{
    // Only the font is checked here; without a document or page, open_page reports the failure.
    if (document_open(pdf) && !pdf->font_set)
        return fail(pdf, "pdfWriteTextA", "No font is set.");
    double page_height = 0;
    cairo_t* cr = open_page(pdf, "pdfWriteTextA", page_height);
    if (!cr)
        return kFailed;
    pdf_canvas::draw_text(cr, page_height, pos_x, pos_y, pdf->font, pdf->fill, utf8(pdf, text));
    return 1;
}

int32_t pdfPageLink(DynaPdf* pdf, double pos_x, double pos_y, double width, double height, uint32_t dest_page)
{
    double page_height = 0;
    if (!open_page(pdf, "pdfPageLink", page_height))
        return kFailed;
    if (dest_page < 1)
        return fail(pdf, "pdfPageLink", "Pages count from 1.");
    // Links and bookmarks open their page at its top, taking it to be of the size set last: the
    // program sets one size per document.
    if (!pdf->document->add_page_link(pos_x, pos_y + height, width, height, int(dest_page), pdf->page_height))
        return fail(pdf, "pdfPageLink", "The link cannot be added.");
    return 0;
}

int32_t pdfWebLinkA(DynaPdf* pdf, double pos_x, double pos_y, double width, double height, const char* url)
{
    double page_height = 0;
    if (!open_page(pdf, "pdfWebLinkA", page_height))
        return kFailed;
    if (!pdf->document->add_web_link(pos_x, pos_y + height, width, height, ansi(url)))
        return fail(pdf, "pdfWebLinkA", "A web link needs an address.");
    return 0;
}

int32_t pdfInsertImageExA(DynaPdf* pdf, double pos_x, double pos_y, double scale_width, double scale_height,
                          const char* file, uint32_t index)
{
    if (!document_open(pdf))
        return fail(pdf, "pdfInsertImageExA", "No document is open.");
    if (index != 1)
        return fail(pdf, "pdfInsertImageExA", "Only the first picture of a file can be drawn.");
    const int id = pdf->document->add_image(utf8_1252(file));
    cairo_surface_t* image = pdf->document->image(id);
    if (!image)
        return fail(pdf, "pdfInsertImageExA", "The picture file cannot be read: " + utf8_1252(file));
    const double pixels_wide = cairo_image_surface_get_width(image);
    const double pixels_high = cairo_image_surface_get_height(image);
    // Both sides at most 0 take the picture's pixel size as points; one side at most 0 keeps the
    // aspect ratio. Example: a 200 by 100 picture with width 50 gets height 25.
    if (scale_width <= 0 && scale_height <= 0) {
        scale_width = pixels_wide;
        scale_height = pixels_high;
    } else if (scale_width <= 0) {
        scale_width = scale_height * pixels_wide / pixels_high;
    } else if (scale_height <= 0) {
        scale_height = scale_width * pixels_high / pixels_wide;
    }
    double page_height = 0;
    cairo_t* cr = open_page(pdf, "pdfInsertImageExA", page_height);
    if (!cr)
        return kFailed;
    // The image is placed by its upper edge, pos_y + scale_height.
    if (!pdf_canvas::draw_image(cr, page_height, image, pos_x, pos_y + scale_height, scale_width, scale_height))
        return fail(pdf, "pdfInsertImageExA", "The picture has no area.");
    // The answer is the document's image id.
    return id;
}

int32_t pdfInitBarcode2(DynaPdfBarcode* barcode)
{
    // The caller must set struct_size to this library's struct size before the call; any other
    // value is refused and the struct is left untouched.
    if (!barcode || barcode->struct_size != sizeof(DynaPdfBarcode))
        return kFailed;
    *barcode = DynaPdfBarcode {};
    barcode->struct_size = sizeof(DynaPdfBarcode);
    barcode->barcode_type = kDynaPdfBarcodeQr;
    barcode->bg_color = 0xFFFFFFFF;
    barcode->option1 = -1;
    barcode->scale = 1;
    barcode->show_text = 1;
    return 0;
}

int32_t pdfInsertBarcode(DynaPdf* pdf, double pos_x, double pos_y, double width, double height, int32_t h_align,
                         int32_t v_align, DynaPdfBarcode* barcode)
{
    // Checked before the page so that an unsupported code is reported even without an open page.
    if (!barcode || barcode->struct_size != sizeof(DynaPdfBarcode) || barcode->barcode_type != kDynaPdfBarcodeQr
        || !barcode->data)
        return fail(pdf, "pdfInsertBarcode", "Only QR codes with data are supported.");
    double page_height = 0;
    cairo_t* cr = open_page(pdf, "pdfInsertBarcode", page_height);
    if (!cr)
        return kFailed;
    // The code is a square of the smaller side, aligned inside the box. Example: width 100, height
    // 60, centred gives size 60 and moves left by 20.
    const double size = std::min(width, height);
    double left = pos_x;
    if (h_align == kDynaPdfAlignCenter)
        left += (width - size) / 2;
    else if (h_align == kDynaPdfAlignRight)
        left += width - size;
    // The top starts at the box's upper edge; bottom alignment lowers it by the whole slack,
    // centring by half.
    double top = pos_y + height;
    if (v_align == kDynaPdfAlignCenter)
        top -= (height - size) / 2;
    else if (v_align == kDynaPdfAlignBottom)
        top -= height - size;
    // A box with no area is refused before drawing is tried.
    if (size <= 0 || !pdf_canvas::draw_qr_code(cr, page_height, left, top, size, barcode->data))
        return fail(pdf, "pdfInsertBarcode", "The data does not fit a QR code of that size.");
    return 0;
}

int32_t pdfOpenImportFileA(DynaPdf* pdf, const char* file_name, int32_t pwd_type, const char* password)
{
    if (!document_open(pdf))
        return fail(pdf, "pdfOpenImportFileA", "No document is open.");
    if (pwd_type != kDynaPdfOpenPassword && pwd_type != kDynaPdfOwnerPassword)
        return fail(pdf, "pdfOpenImportFileA", "Unknown password kind.");
    if (password && *password)
        return fail(pdf, "pdfOpenImportFileA", "Encrypted files are not imported.");
    const std::string path = utf8_1252(file_name);
    const pdf_canvas::ArchiveFitness fitness = pdf_canvas::archive_fitness(path);
    // Recorded before the refusals below, so even a file that cannot be opened blocks archiving
    // later.
    if (fitness != pdf_canvas::ArchiveFitness::Fit)
        pdf->unfit_import = fitness;
    if (fitness == pdf_canvas::ArchiveFitness::Unreadable || fitness == pdf_canvas::ArchiveFitness::Encrypted)
        return fail(pdf, "pdfOpenImportFileA", std::string(pdf_canvas::archive_fitness_text(fitness)) + " " + path);
    // Replaces any earlier import file without needing pdfCloseImportFile first.
    pdf->import_path = path;
    return 0;
}

int32_t pdfImportPDFFile(DynaPdf* pdf, uint32_t dest_page, double scale_x, double scale_y)
{
    if (!document_open(pdf) || pdf->import_path.empty())
        return fail(pdf, "pdfImportPDFFile", "No import file is open.");
    if (scale_x != 1 || scale_y != 1)
        return fail(pdf, "pdfImportPDFFile", "Pages are imported at their own size only (scale 1).");
    const int pages_before = pdf->document->page_count();
    // The open drawn page is the last page, so dest_page equal to the page count means import into
    // it. Example: 3 pages with page 3 open and dest_page 3 replaces page 3; dest_page 4 appends.
    const bool replaces_open_page = pdf->page_open && !pdf->page_imported && int(dest_page) == pages_before;
    if (!replaces_open_page && int(dest_page) != pages_before + 1)
        return fail(pdf, "pdfImportPDFFile", "Pages are imported into the open page or after the last page.");
    if (!pdf->document->merge_file(pdf->import_path))
        return fail(pdf, "pdfImportPDFFile", "The file cannot be imported: " + pdf->import_path);
    if (replaces_open_page) {
        // Deleting only after a successful merge keeps the open page when the merge fails; the
        // imported pages then take its place.
        pdf->document->delete_pages(int(dest_page), 1);
        pdf->page_imported = true;
    }
    // The number of pages imported. Example: 3 pages, a 2-page file replacing page 3: 5 after the
    // merge, 4 after the delete, and 4 - 3 + 1 = 2.
    return pdf->document->page_count() - pages_before + (replaces_open_page ? 1 : 0);
}

int32_t pdfCloseImportFile(DynaPdf* pdf)
{
    if (!document_open(pdf) || pdf->import_path.empty())
        return fail(pdf, "pdfCloseImportFile", "No import file is open.");
    pdf->import_path.clear();
    return 1;
}

int32_t pdfAddBookmarkA(DynaPdf* pdf, const char* title, int32_t parent, uint32_t dest_page, int32_t)
{
    if (!document_open(pdf))
        return fail(pdf, "pdfAddBookmarkA", "No document is open.");
    if (parent != -1)
        return fail(pdf, "pdfAddBookmarkA", "Only top-level bookmarks are supported.");
    // The destination's top is taken from the page height set last, as for page links.
    pdf->document->add_outline(utf8_1252(title), int(dest_page), pdf->page_height);
    // Answers the count before incrementing, so handles run 0, 1, 2 in order of adding.
    return pdf->bookmarks++;
}

int32_t pdfAttachFileExA(DynaPdf* pdf, const void* buffer, uint32_t buf_size, const char* file_name,
                         const char* description, int32_t)
{
    if (!document_open(pdf))
        return fail(pdf, "pdfAttachFileExA", "No document is open.");
    // A refused attach stores no attachment, so another attempt is accepted, but invoice_refused
    // stays set and pdfCloseFile still fails.
    if (pdf->attachment)
        return fail(pdf, "pdfAttachFileExA", "A document carries one invoice only.");
    const std::string name = ansi(file_name);
    if (!invoice_name(name))
        return fail(pdf, "pdfAttachFileExA", "Only an invoice XML can be attached: " + utf8_1252(file_name));
    if (!buffer && buf_size > 0)
        return fail(pdf, "pdfAttachFileExA", "The attachment has no bytes.");
    Attachment attachment;
    attachment.bytes.assign(static_cast<const char*>(buffer), buf_size);
    attachment.file_name = name;
    attachment.description = utf8_1252(description);
    std::string error;
    // The level comes from the guideline named inside the XML, not from the file name.
    if (!dyna_pdf::invoice_conformance_level(attachment.bytes, attachment.conformance_level, error)) {
        // A caller that ignores this answer still gets no invoice file without its invoice.
        pdf->invoice_refused = true;
        return fail(pdf, "pdfAttachFileExA", error);
    }
    pdf->attachment = std::move(attachment);
    return 0;
}

int32_t pdfAssociateEmbFile(DynaPdf* pdf, int32_t dest_object, int32_t dest_handle, int32_t relationship,
                            uint32_t handle)
{
    // Handle 0 is the only attachment an instance can hold.
    if (!document_open(pdf) || !pdf->attachment || handle != 0)
        return fail(pdf, "pdfAssociateEmbFile", "No such attachment.");
    if (dest_object != kDynaPdfAfDestCatalog || dest_handle != -1)
        return fail(pdf, "pdfAssociateEmbFile", "Attachments are associated with the document only.");
    for (const Relationship& known : kRelationships) {
        if (known.value == relationship) {
            // A later association overwrites the relationship stored earlier.
            pdf->attachment->relationship = known.name;
            return 1;
        }
    }
    return fail(pdf, "pdfAssociateEmbFile", "Unknown relationship.");
}

int32_t pdfSetPDFVersion(DynaPdf* pdf, int32_t version)
{
    if (!document_open(pdf))
        return fail(pdf, "pdfSetPDFVersion", "No document is open.");
    for (const ProfileFlag& flag : kProfileFlags) {
        if (flag.version == version) {
            // A later call overwrites the profile; success answers 0.
            pdf->profile = flag.profile;
            return 0;
        }
    }
    return fail(pdf, "pdfSetPDFVersion", "Only the e-invoice versions are supported.");
}

int32_t pdfCheckConformance(DynaPdf* pdf, int32_t type, uint32_t options, const void* user_data, void* on_font_not_found,
                            void* on_replace_icc_profile)
{
    if (!document_open(pdf))
        return fail(pdf, "pdfCheckConformance", "No document is open.");
    // The type is only checked; it does not change the answer.
    if (type != kDynaPdfConformancePdfA3b && type != kDynaPdfConformanceFacturX && type != kDynaPdfConformanceXRechnung)
        return fail(pdf, "pdfCheckConformance", "Unknown conformance type.");
    if (options != 0 || user_data || on_font_not_found || on_replace_icc_profile)
        return fail(pdf, "pdfCheckConformance", "Options and callbacks are not supported.");
    if (pdf->unfit_import)
        return fail(pdf, "pdfCheckConformance",
                    std::string("An imported file cannot be archived. ") + pdf_canvas::archive_fitness_text(*pdf->unfit_import));
    // Every page this library draws is in RGB.
    return kDynaPdfNeedsRgbIntent;
}

int32_t pdfAddOutputIntentA(DynaPdf* pdf, const char* icc_file)
{
    if (!document_open(pdf))
        return fail(pdf, "pdfAddOutputIntentA", "No document is open.");
    // A document takes one output intent; a second call fails and keeps the first profile.
    if (!pdf->icc_profile.empty())
        return fail(pdf, "pdfAddOutputIntentA", "The document has an output intent.");
    // A relative name is looked up in the running program's folder.
    const std::string path = program_folder_file(utf8_1252(icc_file));
    std::string bytes;
    if (!read_file(path, bytes))
        return fail(pdf, "pdfAddOutputIntentA", "The ICC profile cannot be read: " + path);
    if (!rgb_icc_profile(bytes))
        return fail(pdf, "pdfAddOutputIntentA", "The file is no RGB ICC profile: " + path);
    pdf->icc_profile = std::move(bytes);
    return 0;
}

int32_t pdfCloseFile(DynaPdf* pdf)
{
    if (!document_open(pdf)) {
        fail(pdf, "pdfCloseFile", "No document is open.");
        return 0;
    }
    // The checks run in this order and the first failure ends the call with 0; the document stays
    // open so the caller may correct it and close again, unless the handler aborted it.
    if (pdf->invoice_refused) {
        fail(pdf, "pdfCloseFile", "The invoice XML could not be attached.");
        return 0;
    }
    if (pdf->attachment && !pdf->profile) {
        fail(pdf, "pdfCloseFile", "An attached invoice needs an e-invoice version.");
        return 0;
    }
    if (pdf->profile) {
        // The attached name must be the chosen profile's; a name for another profile passes
        // pdfAttachFileExA but fails here.
        if (!pdf->attachment || pdf->attachment->file_name != pdf_canvas::invoice_file_name(*pdf->profile)) {
            fail(pdf, "pdfCloseFile", std::string("The e-invoice needs its XML attached as ")
                                           + pdf_canvas::invoice_file_name(*pdf->profile) + ".");
            return 0;
        }
        if (pdf->attachment->relationship.empty()) {
            fail(pdf, "pdfCloseFile", "The invoice is not associated with the document.");
            return 0;
        }
        if (pdf->icc_profile.empty()) {
            fail(pdf, "pdfCloseFile", "The e-invoice needs an output intent.");
            return 0;
        }
        if (pdf->unfit_import) {
            fail(pdf, "pdfCloseFile", pdf_canvas::archive_fitness_text(*pdf->unfit_import));
            return 0;
        }
    }
    // Ends any open page before the document is finished.
    pdf->page_open = false;
    const std::string* bytes = pdf->document->finished_bytes();
    if (!bytes) {
        fail(pdf, "pdfCloseFile", "The document cannot be written.");
        return 0;
    }
    if (pdf->profile) {
        pdf_canvas::EInvoice invoice;
        invoice.profile = *pdf->profile;
        invoice.xml = pdf->attachment->bytes;
        invoice.conformance_level = pdf->attachment->conformance_level;
        invoice.relationship = pdf->attachment->relationship;
        invoice.description = pdf->attachment->description;
        // The e-invoice pass gets the finished bytes, the attachment, the ICC profile and the
        // current time, and writes its result straight into buffer.
        if (!pdf_canvas::write_e_invoice(*bytes, invoice, pdf->icc_profile, std::time(nullptr), pdf->buffer)) {
            fail(pdf, "pdfCloseFile", "The e-invoice cannot be written.");
            return 0;
        }
    } else {
        pdf->buffer = *bytes;
    }
    // Set only here, so pdfGetBuffer fails until a close succeeds.
    pdf->closed = true;
    return 1;
}

unsigned char* pdfGetBuffer(DynaPdf* pdf, uint32_t* buf_size)
{
    // Zeroed first, so every failure leaves a size of 0.
    if (buf_size)
        *buf_size = 0;
    // The size goes out as 32 bits, so a larger result counts as unfinished.
    if (!pdf || !pdf->closed || pdf->buffer.size() > UINT32_MAX) {
        fail(pdf, "pdfGetBuffer", "No document has been finished.");
        return nullptr;
    }
    if (buf_size)
        *buf_size = uint32_t(pdf->buffer.size());
    // The bytes stay owned by the instance, valid until the next pdfCreateNewPDFA, an abort, or
    // pdfFreePDF.
    return reinterpret_cast<unsigned char*>(pdf->buffer.data());
}

} // extern "C"
