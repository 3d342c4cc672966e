// Reads UTF-8 JSON documents from standard input, one a line, and prints each as the program
// writes it (ParseUtf8, then ToJsonUtf8), or the line "PARSE FAILED".

#include <iostream>
#include <string>

#include "framework/base/x_json_value.h"

int main()
{
    std::string line;
    while (std::getline(std::cin, line)) {
        XJsonValue value;
        if (value.ParseUtf8(line.c_str()))
            std::cout << value.ToJsonUtf8().GetString() << '\n';
        else
            std::cout << "PARSE FAILED\n";
    }
    std::cout.flush();
    return std::cout.good() ? 0 : 1;
}
