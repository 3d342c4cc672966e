#pragma once

// The framework's own command images: its frame, print page and preview commands, stored by the
// application base at start-up. The default images belong to the classic look; a colour scheme
// takes pictures of the built-in icon strip for most of them instead.

/// Stores the default images of the framework's commands.
void StoreDefaultCommandImages();
/// Gives the framework's commands their colour-scheme images; commands whose picture is the same
/// in every look keep theirs.
void StoreSchemeCommandImages();
/// TRUE while the print command still has its default image, so that nothing has replaced the
/// framework's defaults since they were stored.
bool HasDefaultPrintImage();
