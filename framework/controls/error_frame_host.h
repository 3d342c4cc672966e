#pragma once

// What a control asks its parent to learn whether its entry is in error. Controls cannot include
// the dialog headers, so the dialog base answers through this interface; a control finds it with
// dynamic_cast on its parent's object.

#include "platform/mfc/mfc.h"

class IErrorFrameHost {
public:
    /// The id of the control whose entry is in error; 0 for none.
    virtual UINT GetErrorCtrlId() const = 0;

protected:
    IErrorFrameHost() = default;
    IErrorFrameHost(const IErrorFrameHost&) = default;
    IErrorFrameHost& operator=(const IErrorFrameHost&) = default;
    ~IErrorFrameHost() = default;
};
