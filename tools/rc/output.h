#pragma once

// Writes compiled resources as a C++ source that registers one module with the layer, and the
// depfile that makes the build rerun the compiler when the script or a header changes.

#include <string>
#include <vector>

#include "tools/rc/compiler.h"

namespace rc {

enum class ModuleKind { Program, Library };

std::string cpp_source(const std::vector<Resource>& resources, const std::string& module_name, ModuleKind kind);
std::string depfile(const std::string& output, const std::vector<std::string>& inputs);

} // namespace rc
