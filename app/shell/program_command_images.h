#pragma once

// The program's command images: which picture of the built-in icon strip menus, bars and image
// buttons show for each of its commands.

/// Removes the images of the commands that show none in this program, then stores the program's
/// images over the framework's defaults.
void StoreProgramCommandImages();
