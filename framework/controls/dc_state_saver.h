#pragma once

#include "platform/mfc/mfc.h"

/// Saves a DC's state (selected objects, colours, modes, clipping) and restores it when the scope
/// ends, so a drawing routine leaves the DC as it found it on every path.
class CDCStateSaver {
public:
    explicit CDCStateSaver(CDC* pDC) : m_pDC(pDC), m_nSaved(pDC->SaveDC()) {}
    ~CDCStateSaver() { m_pDC->RestoreDC(m_nSaved); }
    CDCStateSaver(const CDCStateSaver&) = delete;
    CDCStateSaver& operator=(const CDCStateSaver&) = delete;

private:
    CDC* m_pDC;
    int m_nSaved;
};
