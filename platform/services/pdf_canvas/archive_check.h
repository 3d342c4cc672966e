#pragma once

// Whether a PDF file may become part of an archival (PDF/A) file: it must be readable without a
// password prompt, unencrypted, free of JavaScript, and draw only with embedded fonts.

#include <string>

namespace pdf_canvas {

enum class ArchiveFitness { Fit, Unreadable, Encrypted, JavaScript, FontNotEmbedded };

ArchiveFitness archive_fitness(const std::string& path);

/// A sentence naming the fault, for error messages.
const char* archive_fitness_text(ArchiveFitness fitness);

} // namespace pdf_canvas
