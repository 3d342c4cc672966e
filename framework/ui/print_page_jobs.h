#pragma once

// What the framework's print page shows and how: a program fills the jobs and the texts, then
// shows the page. The values live for the whole process, so the page keeps its orientation and
// zoom from one showing to the next.

#include "framework/base/page_document.h"
#include "platform/mfc/mfc.h"

class PrintPageJobs {
public:
    PrintPageJobs() = default;
    PrintPageJobs(const PrintPageJobs&) = delete;
    PrintPageJobs& operator=(const PrintPageJobs&) = delete;

    /// Back to the start: both jobs cleared, portrait, not zoomed, no print at once, no texts.
    void Reset();
    /// The job of the current orientation.
    CPageDocument& Shown() { return m_bLandscape ? m_Landscape : m_Portrait; }

    CPageDocument m_Portrait;
    CPageDocument m_Landscape;
    BOOL m_bLandscape = FALSE;
    /// The portrait pane shows the page at its full width.
    BOOL m_bZoom = FALSE;
    /// The page prints as soon as it opens, then clears the flag.
    BOOL m_bPrintAtOnce = FALSE;
    /// The PDF's name; empty gives a default name.
    CString m_strFileName;
    /// The mail of the PDF: its recipient (may be empty) and subject (empty: the file name).
    CString m_strMailTo;
    CString m_strMailSubject;
};

/// The process's one set of print jobs.
PrintPageJobs& GetPrintPageJobs();
