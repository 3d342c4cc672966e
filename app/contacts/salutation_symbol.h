#pragma once

// The picture of a contact's salutation in the program's icon strips: a man, a woman, a family,
// and a company for everyone the salutation does not name alone.

/// The icon-strip cell of a salutation code: man 0, woman and young woman 1, family 7, every
/// other code (company, couple, a damaged value) 6.
int GetSalutationSymbol(int nAnrede);
