#pragma once

#include <functional>

#include <gtest/gtest.h>

#include "platform/mfc/mfc.h"

namespace framework_test {

/// Whether the operation raised the framework's invalid-argument error; the exception is freed.
inline bool ThrowsInvalidArg(const std::function<void()>& operation)
{
    try {
        operation();
    } catch (CInvalidArgException* pError) {
        pError->Delete();
        return true;
    }
    return false;
}

} // namespace framework_test
