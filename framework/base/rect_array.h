#pragma once

#include "platform/mfc/mfc.h"

/// Frees every non-null element of a pointer array as plain memory from malloc (no destructor
/// runs) and empties the array.
void DeletePtrArrayItems(CPtrArray& array);

/// An owning list of rectangles (hit areas, regions), each a heap copy from malloc.
class CRectArray : public CPtrArray {
public:
    CRectArray() = default;
    CRectArray(const CRectArray&) = delete;
    CRectArray& operator=(const CRectArray&) = delete;
    ~CRectArray() override;

    /// Appends a copy of the rectangle; returns its index, -1 when memory runs out.
    int Add(const RECT& rect);
    /// Appends copies of all of the other array's rectangles in order.
    void Append(const CRectArray& other);
    /// Frees every rectangle and empties the array.
    void RemoveAll();

    /// Rectangle nIndex, or an empty rectangle for an index outside the array.
    const RECT& GetRect(INT_PTR nIndex) const;
    /// Index of the first rectangle that contains the point, -1 if none.
    int HitTest(POINT pt) const;

    // Copying pointers from another array would free them twice.
    void Copy(const CPtrArray&) = delete;
    INT_PTR Append(const CPtrArray&) = delete;

private:
    RECT m_rcEmpty{};
};
