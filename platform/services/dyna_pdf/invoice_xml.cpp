/*
 * Reads an invoice XML and answers the conformance level that the guideline it names stands for,
 * which pdfAttachFileExA stores with the attachment. libxml2 parses the bytes from memory with
 * network access off, and a document that declares any document type is refused. The root must be
 * a CII CrossIndustryInvoice or a UBL Invoice or CreditNote; helpers then walk direct children by
 * namespace and local name to the guideline element, matching UBL namespaces by their schema
 * ending. The element's text is trimmed and must equal one of a fixed list of identifiers exactly,
 * or the error names it.
 */
#include "platform/services/dyna_pdf/invoice_xml.h"

#include <climits>
#include <cstring>
#include <memory>
#include <string>

#include <libxml/parser.h>
#include <libxml/tree.h>

namespace dyna_pdf {
namespace {

// CII elements are matched against these namespaces exactly.
constexpr const char* kCiiNamespace = "urn:un:unece:uncefact:data:standard:CrossIndustryInvoice:100";
constexpr const char* kCiiRamNamespace =
    "urn:un:unece:uncefact:data:standard:ReusableAggregateBusinessInformationEntity:100";
// UBL's namespaces are OASIS names of one fixed root; the schema part at their end tells them apart.
constexpr const char* kUblInvoiceSchema = ":ubl:schema:xsd:Invoice-2";
constexpr const char* kUblCreditNoteSchema = ":ubl:schema:xsd:CreditNote-2";
constexpr const char* kUblBasicSchema = ":ubl:schema:xsd:CommonBasicComponents-2";
// A UBL namespace must start with this and end with the schema part.
constexpr const char* kOasisNamePrefix = "urn:oasis:names:";

// The guidelines an invoice may name, and the level its XMP block states for each.
struct Guideline {
    const char* id;
    const char* level;
};

// Matching is exact and order does not matter; several identifiers share a level, as all five
// XRechnung identifiers give "XRECHNUNG".
constexpr Guideline kGuidelines[] = {
    { "urn:factur-x.eu:1p0:minimum", "MINIMUM" },
    { "urn:factur-x.eu:1p0:basicwl", "BASIC WL" },
    { "urn:cen.eu:en16931:2017#compliant#urn:factur-x.eu:1p0:basic", "BASIC" },
    { "urn:cen.eu:en16931:2017", "EN 16931" },
    { "urn:cen.eu:en16931:2017#conformant#urn:factur-x.eu:1p0:extended", "EXTENDED" },
    { "urn:zugferd.de:2p0:minimum", "MINIMUM" },
    { "urn:zugferd.de:2p0:basicwl", "BASIC WL" },
    { "urn:cen.eu:en16931:2017#compliant#urn:zugferd.de:2p0:basic", "BASIC" },
    { "urn:cen.eu:en16931:2017#conformant#urn:zugferd.de:2p0:extended", "EXTENDED" },
    { "urn:cen.eu:en16931:2017#compliant#urn:xoev-de:kosit:standard:xrechnung_2.0", "XRECHNUNG" },
    { "urn:cen.eu:en16931:2017#compliant#urn:xoev-de:kosit:standard:xrechnung_2.1", "XRECHNUNG" },
    { "urn:cen.eu:en16931:2017#compliant#urn:xoev-de:kosit:standard:xrechnung_2.2", "XRECHNUNG" },
    { "urn:cen.eu:en16931:2017#compliant#urn:xoev-de:kosit:standard:xrechnung_2.3", "XRECHNUNG" },
    { "urn:cen.eu:en16931:2017#compliant#urn:xeinkauf.de:kosit:xrechnung_3.0", "XRECHNUNG" },
};

// Deleters for unique_ptr so the parsed tree and the text are freed on every return.
struct DocumentFree {
    void operator()(xmlDoc* document) const { xmlFreeDoc(document); }
};
struct XmlFree {
    void operator()(xmlChar* text) const { xmlFree(text); }
};

bool is_element(const xmlNode* node, const char* namespace_uri, const char* local_name)
{
    // Compares the namespace and the local name, so any prefix the XML uses matches.
    return node && node->type == XML_ELEMENT_NODE && node->ns && node->ns->href
        && std::strcmp(reinterpret_cast<const char*>(node->ns->href), namespace_uri) == 0
        && std::strcmp(reinterpret_cast<const char*>(node->name), local_name) == 0;
}

const xmlNode* child(const xmlNode* parent, const char* namespace_uri, const char* local_name)
{
    // Only direct children are searched, and the first match wins; a null parent gives null.
    for (const xmlNode* node = parent ? parent->children : nullptr; node; node = node->next) {
        if (is_element(node, namespace_uri, local_name))
            return node;
    }
    return nullptr;
}

/// An element of the UBL schema whose namespace ends in `schema`.
bool is_ubl_element(const xmlNode* node, const char* schema, const char* local_name)
{
    if (!node || node->type != XML_ELEMENT_NODE || !node->ns || !node->ns->href)
        return false;
    const std::string uri = reinterpret_cast<const char*>(node->ns->href);
    const std::size_t schema_length = std::strlen(schema);
    // The length test keeps something before the schema ending.
    return uri.starts_with(kOasisNamePrefix) && uri.size() > schema_length
        && uri.compare(uri.size() - schema_length, schema_length, schema) == 0
        && std::strcmp(reinterpret_cast<const char*>(node->name), local_name) == 0;
}

const xmlNode* ubl_child(const xmlNode* parent, const char* schema, const char* local_name)
{
    for (const xmlNode* node = parent ? parent->children : nullptr; node; node = node->next) {
        if (is_ubl_element(node, schema, local_name))
            return node;
    }
    return nullptr;
}

const xmlNode* guideline_element(const xmlNode* root)
{
    if (is_element(root, kCiiNamespace, "CrossIndustryInvoice")) {
        const xmlNode* context = child(root, kCiiNamespace, "ExchangedDocumentContext");
        // child answers null for a null parent, so a missing context or parameter falls through to
        // null with no separate checks.
        return child(child(context, kCiiRamNamespace, "GuidelineSpecifiedDocumentContextParameter"), kCiiRamNamespace, "ID");
    }
    if (is_ubl_element(root, kUblInvoiceSchema, "Invoice") || is_ubl_element(root, kUblCreditNoteSchema, "CreditNote"))
        return ubl_child(root, kUblBasicSchema, "CustomizationID");
    return nullptr;
}

std::string trimmed(const std::string& text)
{
    const char* blanks = " \t\r\n";
    const std::size_t first = text.find_first_not_of(blanks);
    if (first == std::string::npos)
        return {};
    // Example: "  urn:x \n" gives "urn:x"; text of blanks only gives an empty string.
    return text.substr(first, text.find_last_not_of(blanks) - first + 1);
}

} // namespace

bool invoice_conformance_level(const std::string& xml, std::string& level, std::string& error)
{
    // Without XML_PARSE_NOENT and XML_PARSE_DTDLOAD no entity is loaded or substituted.
    const int options = XML_PARSE_NONET | XML_PARSE_NOERROR | XML_PARSE_NOWARNING;
    // xmlReadMemory takes its size as an int, so larger inputs are refused first.
    if (xml.size() > std::size_t(INT_MAX)) {
        error = "The invoice XML is too large.";
        return false;
    }
    std::unique_ptr<xmlDoc, DocumentFree> document(
        xmlReadMemory(xml.data(), int(xml.size()), "invoice.xml", nullptr, options));
    if (!document) {
        error = "The invoice XML is not well-formed.";
        return false;
    }
    // Even an internal subset alone is refused.
    if (document->intSubset || document->extSubset) {
        error = "The invoice XML declares a document type.";
        return false;
    }
    const xmlNode* element = guideline_element(xmlDocGetRootElement(document.get()));
    if (!element) {
        error = "The invoice XML names no guideline.";
        return false;
    }
    // The content joins the text of every descendant; a null result is treated as empty text.
    std::unique_ptr<xmlChar, XmlFree> content(xmlNodeGetContent(element));
    const std::string id = trimmed(content ? reinterpret_cast<const char*>(content.get()) : "");
    for (const Guideline& guideline : kGuidelines) {
        if (id == guideline.id) {
            level = guideline.level;
            return true;
        }
    }
    // The error quotes the trimmed identifier so the caller sees which guideline was not known.
    error = "The invoice XML names the unknown guideline \"" + id + "\".";
    return false;
}

} // namespace dyna_pdf
