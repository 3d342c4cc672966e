#pragma once

// The editor's font-size box: items are point sizes as text, item data the size in points.

#include <array>

#include "platform/mfc/mfc.h"

/// The sizes offered for a scalable face, in this order.
inline constexpr std::array<int, 16> StandardFontSizes { 8, 9, 10, 11, 12, 14, 16, 18, 20, 22, 24, 26, 28, 36, 48, 72 };

/// A combo box of point sizes in ascending order.
class CFontSizeBox : public CComboBox {
public:
    CFontSizeBox() = default;

    /// Empties the box and lists StandardFontSizes.
    void FillStandardSizes();
    /// Adds twips / 20 points unless the box holds that size, before the first larger size.
    void AddSize(int nTwips);
    /// Selects the item whose text is the size; with no such item nothing is selected, so the
    /// box never shows a size the text does not have.
    void SelectSize(long nPoints);
    /// The selected size in points, -1 when nothing is selected.
    int GetSelectedSize() const;
};
