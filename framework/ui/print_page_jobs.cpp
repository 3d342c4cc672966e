/*
 * Gives out the process's single PrintPageJobs, a function-local static built on first call, and
 * resets its fields.
 */
#include "framework/ui/print_page_jobs.h"

void PrintPageJobs::Reset()
{
    m_Portrait.Clear();
    m_Landscape.Clear();
    m_bLandscape = FALSE;
    m_bZoom = FALSE;
    m_bPrintAtOnce = FALSE;
    m_strFileName.Empty();
    m_strMailTo.Empty();
    m_strMailSubject.Empty();
}

PrintPageJobs& GetPrintPageJobs()
{
    static PrintPageJobs jobs;
    return jobs;
}
