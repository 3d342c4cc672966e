#include "platform/services/pdf_canvas/archive_check.h"

#include <qpdf/QPDF.hh>

namespace pdf_canvas {
namespace {

bool is_name(QPDFObjectHandle object, const char* name)
{
    return object.isName() && object.getName() == name;
}

// A font program is embedded when the font's descriptor holds one; a composite font is judged by
// its descendant, which is a font object of its own, and a Type 3 font draws with content streams.
bool font_lacks_program(QPDFObjectHandle font)
{
    QPDFObjectHandle subtype = font.getKey("/Subtype");
    if (is_name(subtype, "/Type0") || is_name(subtype, "/Type3"))
        return false;
    QPDFObjectHandle descriptor = font.getKey("/FontDescriptor");
    if (!descriptor.isDictionary())
        return true;
    return !descriptor.getKey("/FontFile").isStream() && !descriptor.getKey("/FontFile2").isStream()
        && !descriptor.getKey("/FontFile3").isStream();
}

// Walks the direct objects inside one object; indirect ones are visited on their own.
ArchiveFitness direct_fitness(QPDFObjectHandle object, int depth)
{
    // Direct nesting this deep is no file a program of ours imports sensibly.
    constexpr int kMaxDepth = 64;
    if (depth > kMaxDepth)
        return ArchiveFitness::Unreadable;
    if (object.isStream())
        object = object.getDict();
    if (object.isArray()) {
        for (QPDFObjectHandle item : object.getArrayAsVector()) {
            if (item.isIndirect())
                continue;
            const ArchiveFitness fitness = direct_fitness(item, depth + 1);
            if (fitness != ArchiveFitness::Fit)
                return fitness;
        }
        return ArchiveFitness::Fit;
    }
    if (!object.isDictionary())
        return ArchiveFitness::Fit;
    if (object.hasKey("/JS") || is_name(object.getKey("/S"), "/JavaScript") || object.hasKey("/JavaScript"))
        return ArchiveFitness::JavaScript;
    if (is_name(object.getKey("/Type"), "/Font") && font_lacks_program(object))
        return ArchiveFitness::FontNotEmbedded;
    for (const std::string& key : object.getKeys()) {
        QPDFObjectHandle value = object.getKey(key);
        if (value.isIndirect())
            continue;
        const ArchiveFitness fitness = direct_fitness(value, depth + 1);
        if (fitness != ArchiveFitness::Fit)
            return fitness;
    }
    return ArchiveFitness::Fit;
}

} // namespace

ArchiveFitness archive_fitness(const std::string& path)
{
    try {
        QPDF file;
        file.setSuppressWarnings(true);
        file.processFile(path.c_str());
        if (file.isEncrypted())
            return ArchiveFitness::Encrypted;
        ArchiveFitness fitness = direct_fitness(file.getTrailer(), 0);
        for (QPDFObjectHandle object : file.getAllObjects()) {
            if (fitness != ArchiveFitness::Fit)
                break;
            fitness = direct_fitness(object, 0);
        }
        return fitness;
    } catch (const std::exception&) {
        return ArchiveFitness::Unreadable;
    }
}

const char* archive_fitness_text(ArchiveFitness fitness)
{
    switch (fitness) {
    case ArchiveFitness::Fit:
        return "The file can be archived.";
    case ArchiveFitness::Unreadable:
        return "The file is not a readable PDF file.";
    case ArchiveFitness::Encrypted:
        return "The file is encrypted.";
    case ArchiveFitness::JavaScript:
        return "The file contains JavaScript.";
    case ArchiveFitness::FontNotEmbedded:
        return "The file uses a font that is not embedded.";
    }
    return "";
}

} // namespace pdf_canvas
