#pragma once

// Reads the guideline an invoice XML names: CII's GuidelineSpecifiedDocumentContextParameter/ID or
// UBL's CustomizationID, and the ConformanceLevel the invoice's XMP block states for it.

#include <string>

namespace dyna_pdf {

/// False, with the reason in `error`, for XML that is not well-formed, that declares a document
/// type (and so could pull in entities), or whose guideline the table does not know. The parser
/// reaches no network and loads and expands no entities.
bool invoice_conformance_level(const std::string& xml, std::string& level, std::string& error);

} // namespace dyna_pdf
