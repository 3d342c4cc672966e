#pragma once

#include <memory>
#include <vector>

#include "platform/mfc/mfc.h"

/// The framework's owning vector of class objects (JSON children, tables, drop-down entries).
/// At() of an index outside it gives the spare default element: one object per vector, made on
/// the first bad index, returned for every later one and never reset, so callers only read it.
/// Allocator gives the memory of the slots.
template <class T, class Allocator = std::allocator<std::unique_ptr<T>>>
class ClassVector : public std::vector<std::unique_ptr<T>, Allocator> {
public:
    ClassVector() = default;
    ClassVector(const ClassVector&) = delete;
    ClassVector& operator=(const ClassVector&) = delete;
    virtual ~ClassVector() = default;

    /// The element a bad index stands for. Most vectors never meet a bad index, so it is made
    /// only then; std::bad_alloc when memory runs out.
    virtual T& Spare()
    {
        if (!m_pSpare)
            m_pSpare = std::make_unique<T>();
        return *m_pSpare;
    }

    /// Element nIndex, or the spare element for a negative index or one not below the size.
    T* At(int nIndex)
    {
        if (nIndex < 0 || static_cast<size_t>(nIndex) >= this->size())
            return &Spare();
        return (*this)[static_cast<size_t>(nIndex)].get();
    }

private:
    std::unique_ptr<T> m_pSpare;
};
