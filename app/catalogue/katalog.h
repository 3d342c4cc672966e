#pragma once

// The catalogue's rubrics in "katalog.txt" of the data folder. Without a file the catalogue holds
// the two rubrics every user starts with: private documents and business.

#include "app/catalogue/gruppen.h"
#include "platform/mfc/mfc.h"

class CKatalog : public CGruppen {
public:
    /// Empties every slot, then gives slot 0 "Private Dokumente" (symbol 6) and slot 1
    /// "Geschäftlich" (symbol 2), in the UI language.
    void Reset() override;
};

/// The one catalogue, built on first use with the file "katalog.txt" and its two default rubrics
/// (not loaded yet); destroyed at program exit.
CKatalog* GetKatalog();
