/*
 * Rewrites a finished PDF, held in memory, with qpdf into an archival PDF/A-3B file that carries
 * the invoice XML as an embedded, associated file. kProfiles supplies, per profile, the embedded
 * file's name and the namespace of the XMP invoice block, through schema_of. dates_of turns one
 * time value into both date forms, so the Info dictionary, the embedded file's parameters and the
 * XMP packet all state the same instant. Any qpdf exception makes write_e_invoice return false,
 * and result is assigned only after the writer has finished.
 */
#include "platform/services/pdf_canvas/e_invoice.h"

#include <ctime>

#include <qpdf/QPDF.hh>
#include <qpdf/QPDFPageDocumentHelper.hh>
#include <qpdf/QPDFWriter.hh>

namespace pdf_canvas {
namespace {

// What each profile's standard puts into the XMP packet: the namespace of its invoice block, the
// prefix, the version of that block and the schema's title in the extension-schema description.
struct ProfileSchema {
    InvoiceProfile profile;
    // The name the XML is embedded under; the XMP DocumentFileName and the name-tree key repeat
    // it.
    const char* file_name;
    const char* namespace_uri;
    const char* prefix;
    const char* version;
    const char* schema;
};

// XRechnung shares the Factur-X namespace, prefix and schema title and differs only in the
// embedded file's name.
constexpr ProfileSchema kProfiles[] = {
    { InvoiceProfile::Zugferd, "zugferd-invoice.xml", "urn:zugferd:pdfa:CrossIndustryDocument:invoice:2p0#", "zf", "1.0",
      "ZUGFeRD PDFA Extension Schema" },
    { InvoiceProfile::FacturX, "factur-x.xml", "urn:factur-x:pdfa:CrossIndustryDocument:invoice:1p0#", "fx", "1.0",
      "Factur-X PDFA Extension Schema" },
    { InvoiceProfile::XRechnung, "xrechnung.xml", "urn:factur-x:pdfa:CrossIndustryDocument:invoice:1p0#", "fx", "1.0",
      "Factur-X PDFA Extension Schema" },
};

// Searches the table in order; a profile missing from it falls back to the first entry (Zugferd),
// so callers always get a schema.
const ProfileSchema& schema_of(InvoiceProfile profile)
{
    for (const ProfileSchema& schema : kProfiles) {
        if (schema.profile == profile)
            return schema;
    }
    return kProfiles[0];
}

// The four properties of the invoice block, described as PDF/A extension schemas require.
struct InvoiceProperty {
    const char* name;
    const char* description;
};

// One pdfaProperty entry each in the extension schema, in this order; each is declared as external
// Text.
constexpr InvoiceProperty kInvoiceProperties[] = {
    { "DocumentFileName", "The name of the embedded XML invoice file" },
    { "DocumentType", "INVOICE" },
    { "Version", "The version of the invoice data standard" },
    { "ConformanceLevel", "The conformance level of the invoice data" },
};

// Written both into the Info dictionary and into the XMP pdf:Producer, so the two agree.
constexpr const char* kProducer = "scrivlo e-invoice writer";

// Escapes the four characters that matter in element text; apostrophes pass unchanged, and the
// result goes only into element content.
std::string xml_escaped(const std::string& text)
{
    std::string escaped;
    for (const char c : text) {
        switch (c) {
        case '&': escaped += "&amp;"; break;
        case '<': escaped += "&lt;"; break;
        case '>': escaped += "&gt;"; break;
        case '"': escaped += "&quot;"; break;
        default: escaped += c;
        }
    }
    return escaped;
}

struct Dates {
    std::string pdf; ///< D:YYYYMMDDHHmmSS+00'00'
    std::string xmp; ///< YYYY-MM-DDTHH:mm:SS+00:00
};

// Always UTC, which is why both offsets are fixed at zero; for example, now = 0 gives
// "D:19700101000000+00'00'" (23 characters) and "1970-01-01T00:00:00+00:00" (25), both within the
// 32-byte buffers.
Dates dates_of(std::time_t now)
{
    std::tm utc {};
    gmtime_r(&now, &utc);
    char pdf[32];
    char xmp[32];
    // strftime, as the fields of a struct tm are not bounded for the compiler's format checks.
    std::strftime(pdf, sizeof pdf, "D:%Y%m%d%H%M%S+00'00'", &utc);
    std::strftime(xmp, sizeof xmp, "%Y-%m-%dT%H:%M:%S+00:00", &utc);
    return { pdf, xmp };
}

// Of all the packet's values, only the conformance level comes from the caller and is escaped; the
// rest are constants from the tables or the dates.
std::string xmp_packet(const EInvoice& invoice, const Dates& dates)
{
    const ProfileSchema& schema = schema_of(invoice.profile);
    const std::string prefix = schema.prefix;
    std::string properties;
    for (const InvoiceProperty& property : kInvoiceProperties) {
        properties += "      <rdf:li rdf:parseType=\"Resource\">\n"
                      "       <pdfaProperty:name>" + std::string(property.name) + "</pdfaProperty:name>\n"
                      "       <pdfaProperty:valueType>Text</pdfaProperty:valueType>\n"
                      "       <pdfaProperty:category>external</pdfaProperty:category>\n"
                      "       <pdfaProperty:description>" + property.description + "</pdfaProperty:description>\n"
                      "      </rdf:li>\n";
    }
    // Declares PDF/A-3 part and conformance B, puts each namespace in its own Description, and
    // ends with the extension schema that defines the invoice block's prefix, namespace and four
    // properties.
    return "<?xpacket begin=\"\xEF\xBB\xBF\" id=\"W5M0MpCehiHzreSzNTczkc9d\"?>\n"
           "<x:xmpmeta xmlns:x=\"adobe:ns:meta/\">\n"
           " <rdf:RDF xmlns:rdf=\"http://www.w3.org/1999/02/22-rdf-syntax-ns#\">\n"
           "  <rdf:Description rdf:about=\"\" xmlns:pdfaid=\"http://www.aiim.org/pdfa/ns/id/\">\n"
           "   <pdfaid:part>3</pdfaid:part>\n"
           "   <pdfaid:conformance>B</pdfaid:conformance>\n"
           "  </rdf:Description>\n"
           "  <rdf:Description rdf:about=\"\" xmlns:xmp=\"http://ns.adobe.com/xap/1.0/\">\n"
           "   <xmp:CreateDate>" + dates.xmp + "</xmp:CreateDate>\n"
           "   <xmp:ModifyDate>" + dates.xmp + "</xmp:ModifyDate>\n"
           "   <xmp:MetadataDate>" + dates.xmp + "</xmp:MetadataDate>\n"
           "  </rdf:Description>\n"
           "  <rdf:Description rdf:about=\"\" xmlns:pdf=\"http://ns.adobe.com/pdf/1.3/\">\n"
           "   <pdf:Producer>" + xml_escaped(kProducer) + "</pdf:Producer>\n"
           "  </rdf:Description>\n"
           "  <rdf:Description rdf:about=\"\" xmlns:" + prefix + "=\"" + schema.namespace_uri + "\">\n"
           "   <" + prefix + ":DocumentType>INVOICE</" + prefix + ":DocumentType>\n"
           "   <" + prefix + ":DocumentFileName>" + schema.file_name + "</" + prefix + ":DocumentFileName>\n"
           "   <" + prefix + ":Version>" + schema.version + "</" + prefix + ":Version>\n"
           "   <" + prefix + ":ConformanceLevel>" + xml_escaped(invoice.conformance_level) + "</" + prefix + ":ConformanceLevel>\n"
           "  </rdf:Description>\n"
           "  <rdf:Description rdf:about=\"\" xmlns:pdfaExtension=\"http://www.aiim.org/pdfa/ns/extension/\"\n"
           "    xmlns:pdfaSchema=\"http://www.aiim.org/pdfa/ns/schema#\" xmlns:pdfaProperty=\"http://www.aiim.org/pdfa/ns/property#\">\n"
           "   <pdfaExtension:schemas>\n"
           "    <rdf:Bag>\n"
           "     <rdf:li rdf:parseType=\"Resource\">\n"
           "      <pdfaSchema:schema>" + schema.schema + "</pdfaSchema:schema>\n"
           "      <pdfaSchema:namespaceURI>" + schema.namespace_uri + "</pdfaSchema:namespaceURI>\n"
           "      <pdfaSchema:prefix>" + prefix + "</pdfaSchema:prefix>\n"
           "      <pdfaSchema:property>\n"
           "       <rdf:Seq>\n" + properties +
           "       </rdf:Seq>\n"
           "      </pdfaSchema:property>\n"
           "     </rdf:li>\n"
           "    </rdf:Bag>\n"
           "   </pdfaExtension:schemas>\n"
           "  </rdf:Description>\n"
           " </rdf:RDF>\n"
           "</x:xmpmeta>\n"
           "<?xpacket end=\"w\"?>";
}

// Adds the leading slash, so name("text/xml") yields the name /text/xml.
QPDFObjectHandle name(const std::string& text)
{
    return QPDFObjectHandle::newName("/" + text);
}

} // namespace

const char* invoice_file_name(InvoiceProfile profile)
{
    return schema_of(profile).file_name;
}

// The pdf argument holds the input file's bytes and icc_profile holds raw ICC bytes; now fixes
// every date written into the file.
bool write_e_invoice(const std::string& pdf, const EInvoice& invoice, const std::string& icc_profile, std::time_t now,
                     std::string& result)
{
    try {
        QPDF file;
        file.setSuppressWarnings(true);
        file.processMemoryFile("written", pdf.data(), pdf.size());
        const Dates dates = dates_of(now);
        QPDFObjectHandle root = file.getRoot();

        // A fresh Info dictionary replaces any earlier one, so entries such as a title in the
        // input are dropped.
        QPDFObjectHandle info = file.makeIndirectObject(QPDFObjectHandle::newDictionary());
        info.replaceKey("/Producer", QPDFObjectHandle::newString(kProducer));
        info.replaceKey("/CreationDate", QPDFObjectHandle::newString(dates.pdf));
        info.replaceKey("/ModDate", QPDFObjectHandle::newString(dates.pdf));
        file.getTrailer().replaceKey("/Info", info);

        const std::string file_name = invoice_file_name(invoice.profile);
        // The XML goes in as given; /Size records its byte count and /ModDate repeats the PDF
        // date.
        QPDFObjectHandle embedded = QPDFObjectHandle::newStream(&file, invoice.xml);
        QPDFObjectHandle params = QPDFObjectHandle::newDictionary();
        params.replaceKey("/Size", QPDFObjectHandle::newInteger(static_cast<long long>(invoice.xml.size())));
        params.replaceKey("/ModDate", QPDFObjectHandle::newString(dates.pdf));
        embedded.getDict().replaceKey("/Type", name("EmbeddedFile"));
        embedded.getDict().replaceKey("/Subtype", name("text/xml"));
        embedded.getDict().replaceKey("/Params", params);

        // /F and /UF both point at the same stream object.
        QPDFObjectHandle streams = QPDFObjectHandle::newDictionary();
        streams.replaceKey("/F", embedded);
        streams.replaceKey("/UF", embedded);
        QPDFObjectHandle filespec = file.makeIndirectObject(QPDFObjectHandle::newDictionary());
        filespec.replaceKey("/Type", name("Filespec"));
        filespec.replaceKey("/F", QPDFObjectHandle::newString(file_name));
        filespec.replaceKey("/UF", QPDFObjectHandle::newUnicodeString(file_name));
        filespec.replaceKey("/Desc", QPDFObjectHandle::newUnicodeString(invoice.description));
        // The relationship text becomes a name as given, with the slash added by name().
        filespec.replaceKey("/AFRelationship", name(invoice.relationship));
        filespec.replaceKey("/EF", streams);

        // An existing /Names dictionary is kept, but its /EmbeddedFiles is replaced by a
        // single-leaf tree holding only the invoice, and /AF below likewise lists only this file
        // spec.
        QPDFObjectHandle names = root.getKey("/Names");
        if (!names.isDictionary()) {
            names = QPDFObjectHandle::newDictionary();
            root.replaceKey("/Names", names);
        }
        QPDFObjectHandle files = QPDFObjectHandle::newArray();
        files.appendItem(QPDFObjectHandle::newString(file_name));
        files.appendItem(filespec);
        QPDFObjectHandle tree = QPDFObjectHandle::newDictionary();
        tree.replaceKey("/Names", files);
        names.replaceKey("/EmbeddedFiles", tree);
        QPDFObjectHandle associated = QPDFObjectHandle::newArray();
        associated.appendItem(filespec);
        root.replaceKey("/AF", associated);

        // Replaces any metadata stream of the input with the packet built above.
        QPDFObjectHandle metadata = QPDFObjectHandle::newStream(&file, xmp_packet(invoice, dates));
        metadata.getDict().replaceKey("/Type", name("Metadata"));
        metadata.getDict().replaceKey("/Subtype", name("XML"));
        root.replaceKey("/Metadata", metadata);

        // /N 3 declares a three-component profile, matching the sRGB output condition named in the
        // intent.
        QPDFObjectHandle profile = QPDFObjectHandle::newStream(&file, icc_profile);
        profile.getDict().replaceKey("/N", QPDFObjectHandle::newInteger(3));
        QPDFObjectHandle intent = QPDFObjectHandle::newDictionary();
        intent.replaceKey("/Type", name("OutputIntent"));
        intent.replaceKey("/S", name("GTS_PDFA1"));
        intent.replaceKey("/OutputConditionIdentifier", QPDFObjectHandle::newString("sRGB IEC61966-2.1"));
        intent.replaceKey("/Info", QPDFObjectHandle::newString("sRGB IEC61966-2.1"));
        intent.replaceKey("/DestOutputProfile", profile);
        QPDFObjectHandle intents = QPDFObjectHandle::newArray();
        intents.appendItem(intent);
        root.replaceKey("/OutputIntents", intents);

        // Archival files may only hold annotations that print.
        constexpr int kPrintFlag = 4;
        // Every dictionary annotation on every page gets flags of exactly 4: the print bit is set
        // and all other flags are cleared.
        for (QPDFPageObjectHelper& page : QPDFPageDocumentHelper(file).getAllPages()) {
            QPDFObjectHandle annotations = page.getObjectHandle().getKey("/Annots");
            if (!annotations.isArray())
                continue;
            for (QPDFObjectHandle annotation : annotations.getArrayAsVector()) {
                if (annotation.isDictionary())
                    annotation.replaceKey("/F", QPDFObjectHandle::newInteger(kPrintFlag));
            }
        }

        QPDFWriter writer(file);
        writer.setOutputMemory();
        // Streams stay as they are: the page contents compressed as written, the packet readable
        // as the standard asks, the invoice and the profile byte for byte.
        writer.setDecodeLevel(qpdf_dl_none);
        // Together with the decode level, this leaves every stream as stored; only objects and the
        // file structure are written anew.
        writer.setCompressStreams(false);
        // Writes version 1.7 into the output whatever version the input had.
        writer.forcePDFVersion("1.7");
        writer.write();
        auto buffer = writer.getBufferSharedPointer();
        // Copies the writer's buffer out; the caller's string is touched only here.
        result.assign(reinterpret_cast<const char*>(buffer->getBuffer()), buffer->getSize());
        return true;
    } catch (const std::exception&) {
        // Covers an unreadable input as well as failures while writing; result keeps whatever it
        // held before.
        return false;
    }
}

} // namespace pdf_canvas
