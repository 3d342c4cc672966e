// Converts an RTF file into a PDF on the page the file asks for, as a program of its own: the long
// document's benchmark starts it as it starts LibreOffice, so that the two compare process against
// process, loading and ending included.
//
//     scrivlo_rtf_to_pdf <file.rtf> <file.pdf>
//
// Ends with 0 when the PDF is written, 1 when the RTF cannot be read or the PDF not written,
// 2 when the arguments are not two paths.
#include <fstream>
#include <iostream>
#include <sstream>

#include "bench/platform/win32/richedit/long_document_pdf.h"
#include "platform/win32/richedit/rtf_reader.h"

int main(int argc, char** argv)
{
    using namespace bench::long_document;
    if (argc != 3) {
        std::cerr << "usage: scrivlo_rtf_to_pdf <file.rtf> <file.pdf>\n";
        return 2;
    }
    std::ifstream file(argv[1], std::ios::binary);
    std::ostringstream bytes;
    if (!(bytes << file.rdbuf())) {
        std::cerr << "scrivlo_rtf_to_pdf: cannot read " << argv[1] << '\n';
        return 1;
    }
    RichTextDocument document;
    document.replace_all(platform::richedit::read_rtf(bytes.str(), {}));
    const PageSetup setup = richedit_test::page_setup_of(bytes.str());
    PdfSink sink(setup, argv[2]);
    PageFormatter formatter;
    cut_pages(document, setup, formatter, sink.hdc(), &sink);
    if (!sink.finish()) {
        std::cerr << "scrivlo_rtf_to_pdf: cannot write " << argv[2] << '\n';
        return 1;
    }
    return 0;
}
