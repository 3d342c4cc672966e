// Started twice at once by the body-name tests, in the base folder given: reserves the body file
// name of the title the given number of times and prints each name on a line of its own.

#include <cstdio>
#include <cstdlib>
#include <filesystem>

#include "app/documents/reserve_body_file_name.h"

int main(int argc, char** argv)
{
    if (argc < 4)
        return 2;
    std::filesystem::current_path(argv[1]);
    const int nCount = int(std::strtol(argv[3], nullptr, 10));
    for (int i = 0; i < nCount; ++i) {
        CString strName;
        if (!ReserveBodyFileName(argv[2], strName))
            return 1;
        std::printf("%s\n", strName.GetString());
    }
    return 0;
}
