#pragma once

#include <algorithm>
#include <string_view>

#include "framework/base/var_blob.h"

/// A blob holding exactly the given bytes.
inline CVarBlob Blob(std::string_view bytes)
{
    CVarBlob blob;
    blob.SetSize(int(bytes.size()));
    std::copy(bytes.begin(), bytes.end(), blob.m_pData);
    blob.m_nUsed = int(bytes.size());
    return blob;
}
