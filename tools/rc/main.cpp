// The resource compiler: scrivlo_rc [-I dir]... --module name [--program] -o out.cpp
// [--depfile out.d] script.rc
//
// Reads a UTF-8 resource script and writes the C++ tables of one resource module. Any error stops
// it with "file:line: error: ..." and no output, so that the build fails.

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <string>
#include <vector>

#include "tools/rc/compiler.h"
#include "tools/rc/output.h"
#include "tools/rc/source.h"

namespace {

int usage()
{
    std::cerr << "usage: scrivlo_rc [-I dir]... --module name [--program] -o out.cpp [--depfile out.d] script.rc\n";
    return 2;
}

bool write_file(const std::string& path, const std::string& text)
{
    // Written beside the target and renamed, so that a failed run never leaves half a table.
    const std::string temporary = path + ".tmp";
    {
        std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
        if (!(out << text) || !out.flush())
            return false;
    }
    std::error_code error;
    std::filesystem::rename(temporary, path, error);
    return !error;
}

} // namespace

int main(int argc, char** argv)
{
    std::vector<std::string> include_dirs;
    std::string module_name;
    std::string output;
    std::string depfile_path;
    std::string script;
    rc::ModuleKind kind = rc::ModuleKind::Library;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        const bool has_value = i + 1 < argc;
        if (arg == "-I" && has_value)
            include_dirs.emplace_back(argv[++i]);
        else if (arg == "--module" && has_value)
            module_name = argv[++i];
        else if (arg == "-o" && has_value)
            output = argv[++i];
        else if (arg == "--depfile" && has_value)
            depfile_path = argv[++i];
        else if (arg == "--program")
            kind = rc::ModuleKind::Program;
        else if (!arg.starts_with("-") && script.empty())
            script = arg;
        else
            return usage();
    }
    if (module_name.empty() || output.empty() || script.empty())
        return usage();
    for (char c : module_name) {
        if (c == '"' || c == '\\' || static_cast<unsigned char>(c) < 0x20)
            return usage();
    }

    try {
        rc::Source source(include_dirs);
        source.load(script);
        const std::vector<rc::Resource> resources = rc::compile(source);
        if (!write_file(output, rc::cpp_source(resources, module_name, kind))) {
            std::cerr << "scrivlo_rc: cannot write " << output << "\n";
            return 1;
        }
        if (!depfile_path.empty() && !write_file(depfile_path, rc::depfile(output, source.files()))) {
            std::cerr << "scrivlo_rc: cannot write " << depfile_path << "\n";
            return 1;
        }
    } catch (const rc::CompileError& error) {
        std::cerr << error.what() << "\n";
        return 1;
    }
    return 0;
}
