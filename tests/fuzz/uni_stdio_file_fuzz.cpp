// Text files in any encoding, or none: every byte-order mark, UTF-8 and UTF-16 sequence, cut or
// malformed, must decode to lines without their line feed, each read consuming input, in text
// and in binary mode.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "framework/base/uni_stdio_file.h"
#include "tests/fuzz/fuzz_folder.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string path = fuzz_support::write_input("text.txt", data, size);
    for (UINT type : {UINT(CFile::typeText), UINT(CFile::typeBinary)}) {
        CUniStdioFile file;
        if (!file.Open(path.c_str(), CFile::modeRead | CFile::shareDenyNone | type))
            std::abort();
        CString line;
        // Every line but the last ends in a line feed of at least one byte.
        std::size_t lines = 0;
        while (file.ReadString(line)) {
            if (line.Find('\n') >= 0 || ++lines > size)
                std::abort();
        }
        if (!line.IsEmpty())
            std::abort();
        file.Close();
    }
    return 0;
}
