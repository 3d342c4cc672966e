// Started by the e-invoice tests as a copy in a folder of its own, with an invoice XML and a target
// PDF path as arguments: it saves a one-page letter carrying the invoice and prints 1 when the save
// succeeded, 0 when it failed. What lies beside the copy (the library, the colour profile) decides.

#include <cstdio>

#include "framework/base/dyna_pdf_api.h"
#include "framework/base/page_document.h"

int main(int argc, char** argv)
{
    if (argc < 3)
        return 2;
    CPageDocument doc;
    doc.AddText("Rechnung", RECT{200, 200, 1900, 400}, DT_LEFT, 12, FALSE, 0, 0);
    doc.m_strInvoiceFile = argv[1];
    std::printf("%d\n", doc.SaveAsPdf(FALSE, argv[2], FALSE, 0) ? 1 : 0);
    DynaPdfApi::Release();
    return 0;
}
