#pragma once

#include <memory>
#include <vector>

#include "platform/mfc/mfc.h"

/// The framework's owning vector of class objects (JSON children, tables, drop-down entries).
/// At() of an index outside it gives the spare default element: one object per vector, returned
/// for every bad index and never reset, so callers only read it.
template <class T>
class ClassVector : public std::vector<std::unique_ptr<T>> {
public:
    ClassVector() = default;
    ClassVector(const ClassVector&) = delete;
    ClassVector& operator=(const ClassVector&) = delete;
    virtual ~ClassVector() = default;

    /// The element a bad index stands for.
    virtual T& Spare() { return m_Spare; }

    /// Element nIndex, or the spare element for a negative index or one not below the size.
    T* At(int nIndex)
    {
        if (nIndex < 0 || static_cast<size_t>(nIndex) >= this->size())
            return &Spare();
        return (*this)[static_cast<size_t>(nIndex)].get();
    }

private:
    T m_Spare{};
};
