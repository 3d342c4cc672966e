#pragma once

// The last pass over a written document that becomes an electronic invoice: the file turns into
// a PDF/A-3b file of version 1.7 carrying the invoice XML as its associated file, with an XMP
// packet that names the invoice profile, an sRGB output intent, printable annotations and an
// Info dictionary the packet repeats.

#include <ctime>
#include <string>

namespace pdf_canvas {

enum class InvoiceProfile { Zugferd, FacturX, XRechnung };

/// The name the profile's standard gives the embedded XML.
const char* invoice_file_name(InvoiceProfile profile);

struct EInvoice {
    InvoiceProfile profile = InvoiceProfile::FacturX;
    std::string xml;               ///< the invoice's bytes, embedded as they are
    std::string conformance_level; ///< "EN 16931", "XRECHNUNG", ...
    std::string relationship;      ///< the /AFRelationship name without its slash
    std::string description;       ///< the embedded file's /Desc
};

/// Rewrites `pdf` as the invoice file, dated `now`; false when libqpdf cannot read or write it.
/// `icc_profile` is an RGB profile's bytes.
bool write_e_invoice(const std::string& pdf, const EInvoice& invoice, const std::string& icc_profile, std::time_t now,
                     std::string& result);

} // namespace pdf_canvas
