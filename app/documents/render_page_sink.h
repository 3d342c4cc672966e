#pragma once

#include "platform/mfc/mfc.h"

/// Where a scaled rendering draws each page when every page needs a surface of its own (a PDF
/// canvas per page). The first page's DC is the one the rendering was given.
class CRenderPageSink {
public:
    /// The DC for drawing page nPage (from 0); null stops the rendering, which then returns 0.
    virtual CDC* BeginPage(int nPage) = 0;
    /// The page is drawn; FALSE stops the rendering, which then returns 0.
    virtual BOOL EndPage(int nPage) = 0;

protected:
    ~CRenderPageSink() = default;
};
