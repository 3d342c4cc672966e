// The e-invoice library through its C interface, as the framework's writer calls it: a document of
// drawn and imported pages with an invoice XML attached, judged by tools we did not write. They
// prove the file's structure and its claims; no PDF/A or invoice validator is packaged, so they do
// not prove conformance.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdio>
#include <map>
#include <string>
#include <vector>

#include "platform/services/dyna_pdf/dyna_pdf_functions.h"
#include "tests/support/oracle.h"
#include "tests/support/run_tool.h"
#include "tests/support/strings.h"
#include "tests/support/temp_dir.h"

namespace dyna_pdf_invoice_test {

using ::testing::HasSubstr;
using test_support::run_tool;
using test_support::TempDir;
using test_support::ToolResult;

// Guideline IDs written into the invoice XML. The plain EN 16931 ID and the XRechnung ID lead to
// different expected conformance levels in the XMP checks.
constexpr const char* kEn16931 = "urn:cen.eu:en16931:2017";
constexpr const char* kXRechnung = "urn:cen.eu:en16931:2017#compliant#urn:xeinkauf.de:kosit:xrechnung_3.0";

/// A small CII invoice naming `guideline`, with `prolog` between the XML declaration and the root.
std::string cii_invoice(const std::string& guideline, const std::string& prolog = {})
{
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n" + prolog
        + "<rsm:CrossIndustryInvoice xmlns:rsm=\"urn:un:unece:uncefact:data:standard:CrossIndustryInvoice:100\"\n"
          "  xmlns:ram=\"urn:un:unece:uncefact:data:standard:ReusableAggregateBusinessInformationEntity:100\"\n"
          "  xmlns:udt=\"urn:un:unece:uncefact:data:standard:UnqualifiedDataType:100\">\n"
          " <rsm:ExchangedDocumentContext>\n"
          "  <ram:GuidelineSpecifiedDocumentContextParameter><ram:ID>"
        + guideline
        + "</ram:ID></ram:GuidelineSpecifiedDocumentContextParameter>\n"
          " </rsm:ExchangedDocumentContext>\n"
          " <rsm:ExchangedDocument>\n"
          "  <ram:ID>RE-2026-0042</ram:ID>\n"
          "  <ram:TypeCode>380</ram:TypeCode>\n"
          "  <ram:IssueDateTime><udt:DateTimeString format=\"102\">20261216</udt:DateTimeString></ram:IssueDateTime>\n"
          " </rsm:ExchangedDocument>\n"
          "</rsm:CrossIndustryInvoice>\n";
}

/// A small UBL invoice naming `customization`; the library knows UBL's namespaces by their schema
/// part.
std::string ubl_invoice(const std::string& customization)
{
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
           "<ubl:Invoice xmlns:ubl=\"urn:oasis:names:tc:ubl:schema:xsd:Invoice-2\"\n"
           "  xmlns:cbc=\"urn:oasis:names:tc:ubl:schema:xsd:CommonBasicComponents-2\">\n"
           " <cbc:CustomizationID>"
        + customization
        + "</cbc:CustomizationID>\n"
          " <cbc:ID>RE-2026-0043</cbc:ID>\n"
          " <cbc:IssueDate>2026-12-16</cbc:IssueDate>\n"
          "</ubl:Invoice>\n";
}

// Ties an attachment's file name to the constants the library is given. write_invoice passes
// file_name to pdfAttachFileExA, version to pdfSetPDFVersion and conformance_type to
// pdfCheckConformance.
struct Profile {
    const char* file_name;
    int32_t version;
    int32_t conformance_type;
};

// ZUGFeRD and Factur-X share the Factur-X conformance type and differ in version and file name;
// XRechnung has its own version and its own conformance type.
constexpr Profile kZugferd { "zugferd-invoice.xml", kDynaPdfVersionZugferd, kDynaPdfConformanceFacturX };
constexpr Profile kFacturX { "factur-x.xml", kDynaPdfVersionFacturX, kDynaPdfConformanceFacturX };
constexpr Profile kXRechnungProfile { "xrechnung.xml", kDynaPdfVersionXRechnung, kDynaPdfConformanceXRechnung };

// Puts the separator only between lines, so a single line gets none and no lines give an empty
// string.
std::string joined(const std::vector<std::string>& lines, const char* separator)
{
    std::string text;
    for (const std::string& line : lines)
        text += (text.empty() ? "" : separator) + line;
    return text;
}

// Given to the library as the error callback's data. answer is what collect_error returns for
// every error, and the handler test shows that this value decides whether the document is aborted.
struct Errors {
    std::vector<std::string> messages;
    int32_t answer = 0;
};

// Fits the library's error callback: it records each message and returns the preset answer,
// ignoring both integer arguments.
int32_t collect_error(const void* data, int32_t, const char* message, int32_t)
{
    // The library passes back the pointer given to pdfSetOnErrorProc as const, but it points to
    // the caller's mutable Errors.
    auto* errors = static_cast<Errors*>(const_cast<void*>(data));
    errors->messages.push_back(message);
    return errors->answer;
}

/// The files every document draws or imports, made by outside tools.
class Inputs {
public:
    Inputs()
    {
        // A 40 × 30 opaque JPEG and a 30 × 30 PNG with half alpha, so the written file must hold a
        // JPEG image and a soft mask.
        const ToolResult jpeg = run_tool({ "convert", "-size", "40x30", "xc:rgb(200,40,10)", jpeg_path() });
        EXPECT_EQ(jpeg.exit_status, 0) << jpeg.err;
        const ToolResult png = run_tool({ "convert", "-size", "30x30", "xc:rgba(10,160,40,0.5)", png_path() });
        EXPECT_EQ(png.exit_status, 0) << png.err;
        // The helper gets the folder's path; import_path later looks up, in that same folder, the
        // PDFs that the tests import by name.
        test_support::oracle_output("make_imports.py", { m_dir.path() });
    }
    std::string jpeg_path() const { return m_dir.file("picture.jpg"); }
    std::string png_path() const { return m_dir.file("picture.png"); }
    std::string import_path(const std::string& name) const { return m_dir.file(name + ".pdf"); }
    const TempDir& dir() const { return m_dir; }

private:
    TempDir m_dir;
};

// The defaults give a well-formed Factur-X invoice, the plain page import and the sRGB profile;
// each failure row changes one field.
struct InvoiceSetup {
    Profile profile = kFacturX;
    std::string xml = cii_invoice(kEn16931);
    std::string import = "page";
    std::string icc = "sRGB.icc";
};

// closed holds pdfCloseFile's result. bytes stays empty when the library returns no buffer.
struct Outcome {
    bool closed = false;
    std::string bytes;
    Errors errors;
};

/// Draws two pages, imports a third and attaches the invoice, in the order the framework's writer
/// calls the library.
Outcome write_invoice(const Inputs& inputs, const InvoiceSetup& setup)
{
    Outcome outcome;
    DynaPdf* pdf = pdfNewPDF();
    pdfSetOnErrorProc(pdf, &outcome.errors, &collect_error);
    // No file name is passed, and the result is fetched afterwards with pdfGetBuffer.
    EXPECT_NE(pdfCreateNewPDFA(pdf, nullptr), 0);

    pdfAppend(pdf);
    pdfSetFillColor(pdf, 0);
    pdfSetFontA(pdf, "Arial", kDynaPdfFontRegular, 12, 1, kDynaPdfCodepage1252);
    pdfWriteTextA(pdf, 72, 770, "Rechnung Stra\xDF" "e");
    // A link as wide as the text just written, pointing to page 2; the checker reports it as 1->2.
    pdfPageLink(pdf, 72, 766, pdfGetTextWidthA(pdf, "Rechnung Stra\xDF" "e"), 14, 2);
    // Both faces get codepage 1252, yet the text checks expect Greek from this face and Cyrillic
    // from the next, so the face name decides the script.
    pdfSetFontA(pdf, "Arial greek", kDynaPdfFontBold, 12, 1, kDynaPdfCodepage1252);
    pdfWriteTextA(pdf, 72, 750, "\xC1\xEB\xF6\xE1");
    pdfSetFontA(pdf, "Times New Roman cyr", kDynaPdfFontItalic, 12, 1, kDynaPdfCodepage1252);
    pdfWriteTextA(pdf, 72, 730, "\xCF\xF0\xE8\xE2\xE5\xF2");
    pdfSetStrokeColor(pdf, 0xFF0000);
    pdfSetLineWidth(pdf, 2);
    pdfSetLineCapStyle(pdf, kDynaPdfRoundCap);
    const float dash[] = { 5, 5 };
    // Dashes of 5 on and 5 off. The call with no array after the line turns dashing off before the
    // images and the rectangle.
    pdfSetLineDashPattern2(pdf, dash, 2, 0);
    pdfMoveTo(pdf, 72, 700);
    pdfLineTo(pdf, 520, 700);
    pdfStrokePath(pdf);
    pdfSetLineDashPattern2(pdf, nullptr, 0, 0);
    pdfInsertImageExA(pdf, 72, 560, 120, 90, inputs.jpeg_path().c_str(), 1);
    pdfInsertImageExA(pdf, 250, 560, 0, 90, inputs.png_path().c_str(), 1);
    pdfSetFillColor(pdf, 0xEEEEEE);
    // Light grey fill, with the red 2-point stroke still set from the line.
    pdfRoundRect(pdf, 72, 500, 200, 30, 6, kDynaPdfFillStroke);
    pdfEndPage(pdf);

    pdfAppend(pdf);
    pdfSetFillColor(pdf, 0);
    pdfSetFontA(pdf, "Courier New", kDynaPdfFontRegular, 10, 1, kDynaPdfCodepage1252);
    pdfWriteTextA(pdf, 72, 770, "Seite 2");
    pdfWriteTextA(pdf, 72, 750, "Summe 12,50 \x80");
    pdfEndPage(pdf);

    pdfAppend(pdf);
    // When opening fails, the third page stays blank. The encrypted, JavaScript and
    // unembedded-font rows expect their reason among the collected messages.
    if (pdfOpenImportFileA(pdf, inputs.import_path(setup.import).c_str(), kDynaPdfOpenPassword, "") >= 0) {
        pdfImportPDFFile(pdf, 3, 1, 1);
        pdfCloseImportFile(pdf);
    }
    pdfEndPage(pdf);
    // The outline entry points at page 1, which the checker reports as Rechnung->1.
    pdfAddBookmarkA(pdf, "Rechnung", -1, 1, 0);

    // A negative index means the attachment failed, so it is neither associated nor used to set
    // the version.
    const int32_t attachment = pdfAttachFileExA(pdf, setup.xml.data(), uint32_t(setup.xml.size()),
                                                setup.profile.file_name, "", 1);
    if (attachment >= 0) {
        // Links the attachment to the catalog as an alternative, which the checks see as
        // /AFRelationship /Alternative on the Filespec.
        pdfAssociateEmbFile(pdf, kDynaPdfAfDestCatalog, -1, kDynaPdfAfAlternative, uint32_t(attachment));
        pdfSetPDFVersion(pdf, setup.profile.version);
    }
    // An output intent is added only when the conformance check asks for an RGB one. The
    // missing-ICC row relies on this step reading the profile.
    if (pdfCheckConformance(pdf, setup.profile.conformance_type, 0, nullptr, nullptr, nullptr) == kDynaPdfNeedsRgbIntent)
        pdfAddOutputIntentA(pdf, setup.icc.c_str());
    // A faulty invoice or import shows here: the failure rows expect 0 and no buffer afterwards.
    outcome.closed = pdfCloseFile(pdf) != 0;
    uint32_t size = 0;
    const unsigned char* buffer = pdfGetBuffer(pdf, &size);
    // The bytes are copied into the outcome before pdfFreePDF, so nothing read later depends on
    // the library's buffer.
    if (buffer)
        outcome.bytes.assign(reinterpret_cast<const char*>(buffer), size);
    pdfFreePDF(pdf);
    return outcome;
}

// Finds a file next to the test program. readlink adds no terminator, so only length bytes are
// used. If readlink fails, length is -1, the path is empty, rfind gives npos, npos + 1 wraps to 0,
// and the bare name is returned.
std::string program_folder_file(const std::string& name)
{
    char path[4096] = {};
    const ssize_t length = readlink("/proc/self/exe", path, sizeof path - 1);
    const std::string program(path, length > 0 ? std::size_t(length) : 0);
    return program.substr(0, program.rfind('/') + 1) + name;
}

// Parses the checker's key=value lines into a map. A later duplicate key overwrites an earlier
// one. A line without '=' becomes both key and value, because npos + 1 wraps to 0.
std::map<std::string, std::string> facts_of(const std::string& pdf_path)
{
    std::map<std::string, std::string> facts;
    for (const std::string& line :
         test_support::oracle_lines("check_invoice.py", { pdf_path, program_folder_file("sRGB.icc") })) {
        const std::size_t equals = line.find('=');
        facts[line.substr(0, equals)] = line.substr(equals + 1);
    }
    return facts;
}

struct InvoiceRow {
    const char* name;
    Profile profile;
    std::string xml;
    const char* level;
    const char* namespace_uri;
};

// Writes one invoice per profile and XML syntax, then inspects each file with qpdf, the poppler
// tools, xmllint and the Python checker.
TEST(DynaPdfInvoice, EachProfileWritesAnArchivalInvoiceFile)
{
    const Inputs inputs;
    const InvoiceRow rows[] = {
        { "ZUGFeRD, CII", kZugferd, cii_invoice(kEn16931), "EN 16931",
          "urn:zugferd:pdfa:CrossIndustryDocument:invoice:2p0#" },
        { "Factur-X, CII", kFacturX, cii_invoice(kEn16931), "EN 16931",
          "urn:factur-x:pdfa:CrossIndustryDocument:invoice:1p0#" },
        { "XRechnung, CII", kXRechnungProfile, cii_invoice(kXRechnung), "XRECHNUNG",
          "urn:factur-x:pdfa:CrossIndustryDocument:invoice:1p0#" },
        { "XRechnung, UBL", kXRechnungProfile, ubl_invoice(kXRechnung), "XRECHNUNG",
          "urn:factur-x:pdfa:CrossIndustryDocument:invoice:1p0#" },
    };
    for (const InvoiceRow& row : rows) {
        SCOPED_TRACE(row.name);
        InvoiceSetup setup;
        setup.profile = row.profile;
        setup.xml = row.xml;
        const Outcome outcome = write_invoice(inputs, setup);
        ASSERT_TRUE(outcome.closed) << joined(outcome.errors.messages, "\n");
        EXPECT_TRUE(outcome.errors.messages.empty()) << joined(outcome.errors.messages, "\n");
        // The file is named after the profile's attachment name, so each row keeps its own file in
        // the folder.
        const std::string path = inputs.dir().write(std::string(row.profile.file_name) + ".pdf", outcome.bytes);

        const ToolResult check = run_tool({ "qpdf", "--check", path });
        EXPECT_EQ(check.exit_status, 0) << check.out << check.err;
        EXPECT_EQ(test_support::pdf_info(path, "PDF version"), "1.7");
        EXPECT_EQ(test_support::pdf_info(path, "Pages"), "3");

        // Every font row of pdffonts (after its two header lines) says "yes" under "emb".
        const std::vector<std::string> fonts = test_support::split_lines(run_tool({ "pdffonts", path }).out);
        ASSERT_GT(fonts.size(), 2U);
        // pdffonts puts sub, uni and the object ID after emb; the pattern requires yes under emb
        // and leaves sub and uni free.
        for (std::size_t i = 2; i < fonts.size(); ++i)
            EXPECT_THAT(fonts[i], ::testing::ContainsRegex(" yes +(yes|no) +(yes|no) +[0-9]+ +[0-9]+$")) << fonts[i];

        EXPECT_EQ(run_tool({ "pdfdetach", "-list", path }).out,
                  std::string("1 embedded files\n1: ") + row.profile.file_name + "\n");
        const std::string saved = inputs.dir().file("saved.xml");
        EXPECT_EQ(run_tool({ "pdfdetach", "-save", "1", "-o", saved, path }).exit_status, 0);
        // setup.xml was set from row.xml, so the attachment pdfdetach saved must match it byte for
        // byte.
        EXPECT_EQ(test_support::read_file(saved), setup.xml);

        const std::string text = run_tool({ "pdftotext", "-layout", path, "-" }).out;
        EXPECT_THAT(text, HasSubstr("Rechnung Straße"));
        EXPECT_THAT(text, HasSubstr("Αλφα")) << "the greek face decodes Windows-1253";
        EXPECT_THAT(text, HasSubstr("Привет")) << "the cyr face decodes Windows-1251";
        EXPECT_THAT(text, HasSubstr("Seite 2"));
        EXPECT_THAT(text, HasSubstr("Summe 12,50 €")) << "byte 0x80 of Windows-1252";

        const std::string images = run_tool({ "pdfimages", "-list", path }).out;
        EXPECT_THAT(images, ::testing::ContainsRegex("jpeg")) << images;
        // The PNG's half alpha must arrive as a soft mask rather than be flattened.
        EXPECT_THAT(images, ::testing::ContainsRegex("smask")) << "the PNG keeps its transparency\n" << images;

        const ToolResult meta = run_tool({ "pdfinfo", "-meta", path });
        ASSERT_EQ(meta.exit_status, 0);
        // The XMP packet printed by pdfinfo -meta goes to xmllint, which only checks that it is
        // well-formed XML.
        const ToolResult lint = run_tool({ "xmllint", "--noout", "-" }, meta.out);
        EXPECT_EQ(lint.exit_status, 0) << lint.err;

        std::map<std::string, std::string> facts = facts_of(path);
        // The creation date is not fixed, so it is read back once and the other date fields must
        // equal it.
        const std::string created = facts["info/CreationDate"];
        const std::map<std::string, std::string> expected {
            { "trailer_id", "True" },
            { "encrypted", "False" },
            { "javascript", "False" },
            { "embedded_names", row.profile.file_name },
            { "af_is_the_filespec", "True" },
            { "filespec/Type", "/Filespec" },
            { "filespec/F", row.profile.file_name },
            { "filespec/UF", row.profile.file_name },
            { "filespec/Desc", "" },
            { "filespec/AFRelationship", "/Alternative" },
            { "ef_same_for_uf", "True" },
            { "ef/Subtype", "/text/xml" }, // qpdf's JSON decodes the name /text#2Fxml
            { "ef/Params", "/ModDate,/Size" },
            { "ef/Params/Size", std::to_string(setup.xml.size()) },
            { "metadata/Subtype", "/XML" },
            { "metadata_filtered", "False" },
            { "intents", "1" },
            { "intent/S", "/GTS_PDFA1" },
            { "profile_equals_icc", "True" },
            { "annotation_flags", "4" },
            { "page_links", "1->2" },
            { "outline", "Rechnung->1" },
            { "info/Producer", facts["xmp/Producer"] },
            { "info/CreationDate", created },
            { "info/ModDate", created },
            { "xmp/part", "3" },
            { "xmp/conformance", "B" },
            { "xmp/CreateDate", created },
            { "xmp/ModifyDate", created },
            { "xmp/Producer", facts["info/Producer"] },
            { "xmp/schema_namespace", row.namespace_uri },
            { "xmp/DocumentType", "INVOICE" },
            { "xmp/DocumentFileName", row.profile.file_name },
            { "xmp/Version", "1.0" },
            { "xmp/ConformanceLevel", row.level },
            { "xmp/described_properties", "ConformanceLevel,DocumentFileName,DocumentType,Version" },
            { "pikepdf/pdfa_status", "3B" },
            { "exiftool/Part", "3" },
            { "exiftool/Conformance", "B" },
            { "exiftool/DocumentFileName", row.profile.file_name },
            { "exiftool/ConformanceLevel", row.level },
        };
        // operator[] gives an empty string for a key the checker did not print. A missing fact
        // therefore fails unless empty is expected, as it is for filespec/Desc. The Producer pair
        // is compared in both directions, and the non-empty check after the loop rules out both
        // being empty.
        for (const auto& [key, value] : expected)
            EXPECT_EQ(facts[key], value) << key;
        EXPECT_FALSE(facts["info/Producer"].empty());
        // exiftool writes dates with colons: a CreationDate beginning YYYY-MM-DD must give an
        // exiftool CreateDate beginning YYYY:MM:DD.
        EXPECT_EQ(facts["exiftool/CreateDate"].substr(0, 10), created.substr(0, 4) + ":" + created.substr(5, 2) + ":"
                                                                   + created.substr(8, 2));
    }
}

struct FailureRow {
    const char* name;
    InvoiceSetup setup;
    const char* message;
};

// Each row spoils one input and expects the close to fail, no bytes and an error text that names
// the cause.
TEST(DynaPdfInvoice, AFaultyInvoiceImportOrProfileWritesNothing)
{
    const Inputs inputs;
    const std::string secret = "secret-7f3a9c-must-stay-home";
    const std::string secret_path = inputs.dir().write("secret.txt", secret);
    // An external entity pointing at the file just written. The last check in the loop requires
    // that the file's text never shows up in the error messages.
    const std::string entity_prolog = "<!DOCTYPE rsm:CrossIndustryInvoice [ <!ENTITY leak SYSTEM \"file://" + secret_path + "\"> ]>\n";
    std::vector<FailureRow> rows;
    rows.push_back({ "malformed XML", InvoiceSetup {}, "not well-formed" });
    // Truncated to 200 characters, which cuts the document off before its closing tags.
    rows.back().setup.xml = cii_invoice(kEn16931).substr(0, 200);
    rows.push_back({ "unknown guideline", InvoiceSetup {}, "unknown guideline" });
    rows.back().setup.xml = cii_invoice("urn:example:invoice:unknown");
    rows.push_back({ "external entity", InvoiceSetup {}, "document type" });
    rows.back().setup.xml = cii_invoice("&leak;", entity_prolog);
    rows.push_back({ "encrypted import", InvoiceSetup {}, "encrypted" });
    rows.back().setup.import = "encrypted";
    rows.push_back({ "import with JavaScript", InvoiceSetup {}, "JavaScript" });
    rows.back().setup.import = "javascript";
    rows.push_back({ "import without embedded fonts", InvoiceSetup {}, "not embedded" });
    rows.back().setup.import = "unembedded_font";
    rows.push_back({ "missing sRGB.icc", InvoiceSetup {}, "ICC profile cannot be read" });
    // A path in a folder that does not exist, so the profile cannot be read.
    rows.back().setup.icc = inputs.dir().file("missing/sRGB.icc");
    for (const FailureRow& row : rows) {
        SCOPED_TRACE(row.name);
        const Outcome outcome = write_invoice(inputs, row.setup);
        EXPECT_FALSE(outcome.closed);
        EXPECT_TRUE(outcome.bytes.empty());
        const std::string errors = joined(outcome.errors.messages, "\n");
        EXPECT_THAT(errors, HasSubstr(row.message));
        EXPECT_THAT(errors, ::testing::Not(HasSubstr(secret)));
    }
}

// Makes one invalid call under each handler answer: with 0 the document stays open and is written,
// with 1 it is closed and no buffer is left.
TEST(DynaPdfInvoice, TheErrorHandlersAnswerDecidesWhetherTheDocumentSurvives)
{
    for (const int32_t answer : { 0, 1 }) {
        SCOPED_TRACE(answer);
        Errors errors;
        errors.answer = answer;
        DynaPdf* pdf = pdfNewPDF();
        pdfSetOnErrorProc(pdf, &errors, &collect_error);
        pdfCreateNewPDFA(pdf, nullptr);
        pdfAppend(pdf);
        // 9 is not a line cap style the library knows, so the call returns a negative value and
        // reports exactly one message.
        EXPECT_LT(pdfSetLineCapStyle(pdf, 9), 0);
        ASSERT_EQ(errors.messages.size(), 1U);
        EXPECT_EQ(errors.messages[0], "pdfSetLineCapStyle: Unknown line cap style.");
        EXPECT_EQ(pdfHaveOpenDoc(pdf), answer == 0 ? 1 : 0);
        // A plain document without an invoice is written as it was drawn; an aborted one is gone.
        EXPECT_EQ(pdfCloseFile(pdf), answer == 0 ? 1 : 0);
        uint32_t size = 0;
        const unsigned char* buffer = pdfGetBuffer(pdf, &size);
        EXPECT_EQ(buffer != nullptr, answer == 0);
        // The surviving document holds only the one page that was appended, and it must pass
        // qpdf's structure check.
        if (buffer) {
            const TempDir dir;
            const std::string path = dir.write("plain.pdf", std::string(reinterpret_cast<const char*>(buffer), size));
            EXPECT_EQ(run_tool({ "qpdf", "--check", path }).exit_status, 0);
            EXPECT_EQ(test_support::pdf_info(path, "Pages"), "1");
        }
        pdfFreePDF(pdf);
    }
}

} // namespace dyna_pdf_invoice_test

#if defined(__has_feature)
#if __has_feature(address_sanitizer)
// Clang reports AddressSanitizer through __has_feature and GCC through __SANITIZE_ADDRESS__;
// either one enables the suppression list below.
#define SCRIVLO_ADDRESS_SANITIZER 1
#endif
#endif
#if defined(__SANITIZE_ADDRESS__) || defined(SCRIVLO_ADDRESS_SANITIZER)
// Fontconfig keeps pattern data behind offsets instead of pointers (so that its caches can be
// mapped from disk); the leak checker cannot follow them and reports the patterns Pango holds
// for the library's texts. The layer's font engine says the same for the program.
extern "C" const char* __lsan_default_suppressions()
{
    // LeakSanitizer reads this list at startup. A leak: rule drops any report whose stack passes
    // through the named library.
    return "leak:libfontconfig.so\n";
}
#endif
