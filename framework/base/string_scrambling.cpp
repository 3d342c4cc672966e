#include "framework/base/string_scrambling.h"

#include <algorithm>
#include <array>
#include <cstdlib>
#include <mutex>
#include <random>
#include <string>

namespace {

// Chosen once and never changed: texts scrambled by one build are read only by a build with the
// same alphabet.
constexpr char kAlphabet[] = "q2o378b5r9awye1tvdijxcg0zl6knhmfs4pu";
constexpr int kAlphabetSize = 36;
static_assert(sizeof kAlphabet == kAlphabetSize + 1);

constexpr char kHexDigits[] = "0123456789abcdef";

// The position of each character in the alphabet, -1 for characters outside it.
constexpr std::array<int, 256> kAlphabetIndex = [] {
    std::array<int, 256> index{};
    index.fill(-1);
    for (int i = 0; i < kAlphabetSize; ++i)
        index[static_cast<unsigned char>(kAlphabet[i])] = i;
    return index;
}();

// Every alphabet character must occur once, or two digits would read back alike.
constexpr bool AlphabetIsPermutation()
{
    int nFound = 0;
    for (char c = '0'; c <= '9'; ++c)
        nFound += kAlphabetIndex[static_cast<unsigned char>(c)] >= 0;
    for (char c = 'a'; c <= 'z'; ++c)
        nFound += kAlphabetIndex[static_cast<unsigned char>(c)] >= 0;
    return nFound == kAlphabetSize;
}
static_assert(AlphabetIsPermutation());

int NextShift(int nShift, unsigned char byte)
{
    if (nShift < 6)
        return nShift + 1;
    const bool bSlows = byte == 'A' || byte == 'E' || byte == 'a' || byte == 'e';
    return bSlows ? nShift - 1 : nShift + 1;
}

// The C run-time generator is not used: the record id generator seeds it, and it is not
// thread-safe.
int RandomStartShift()
{
    static std::mutex mutex;
    static std::mt19937 generator{std::random_device{}()};
    std::lock_guard<std::mutex> lock(mutex);
    return std::uniform_int_distribution<int>(0, 48)(generator);
}

int HexDigitValue(char c)
{
    return c <= '9' ? c - '0' : c - 'a' + 10;
}

// The alphabet position of `c` moved back by its position in the text, or -1 outside the
// alphabet.
int UnshiftedValue(char c, size_t nPos)
{
    const int nIndex = kAlphabetIndex[static_cast<unsigned char>(c)];
    if (nIndex < 0)
        return -1;
    return (nIndex - int(nPos % kAlphabetSize) + kAlphabetSize) % kAlphabetSize;
}

// The byte that value `h` stands for under shift `s`: h - s taken modulo 255.
unsigned char ByteFromValue(long h, int s)
{
    long value = h - s;
    if (value < 0)
        value = 254 - (static_cast<long>(s) - h - 1) % 255;
    return static_cast<unsigned char>(value);
}

} // namespace

CString ScrambleString(const CString& text, int nStartShift)
{
    int nShift = nStartShift >= 1 && nStartShift <= 99 ? nStartShift : RandomStartShift();
    CString strStart;
    strStart.Format("%02d", nShift);
    std::string digits(static_cast<const char*>(strStart));
    const int nLength = text.GetLength();
    for (int i = 0; i < nLength; ++i) {
        const auto byte = static_cast<unsigned char>(text[i]);
        int v = nShift + byte;
        if (v >= 256)
            v = (v - 256) % 255 + 1;
        digits += kHexDigits[v >> 4];
        digits += kHexDigits[v & 15];
        nShift = NextShift(nShift, byte);
    }
    std::string scrambled(digits.size(), '\0');
    for (size_t i = 0; i < digits.size(); ++i)
        scrambled[i] = kAlphabet[(HexDigitValue(digits[i]) + i) % kAlphabetSize];
    return CString(scrambled.data(), int(scrambled.size()));
}

CString UnscrambleString(const CString& strScrambled)
{
    std::string digits(static_cast<const char*>(strScrambled), size_t(strScrambled.GetLength()));
    for (size_t i = 0; i < digits.size(); ++i) {
        const int d = UnshiftedValue(digits[i], i);
        if (d >= 0 && d < 16)
            digits[i] = kHexDigits[d];
    }
    if (digits.size() % 2 != 0)
        digits += '0';

    std::string plain;
    int nShift = atoi(CString(digits.data(), int(std::min<size_t>(digits.size(), 2))));
    for (size_t i = 2; i + 1 < digits.size(); i += 2) {
        const char pair[3] = {digits[i], digits[i + 1], '\0'};
        const unsigned char byte = ByteFromValue(std::strtol(pair, nullptr, 16), nShift);
        plain += static_cast<char>(byte);
        nShift = NextShift(nShift, byte);
    }
    return CString(plain.data(), int(plain.size()));
}

void UnscrambleStringTo(const CString& strScrambled, CString& strOut)
{
    const size_t nLength = size_t(strScrambled.GetLength());
    auto value = [&](size_t i) {
        if (i >= nLength)
            return 0; // the missing last digit of an odd length
        return std::max(UnshiftedValue(strScrambled[int(i)], i), 0);
    };
    std::string plain;
    int nShift = 10 * value(0) + value(1);
    for (size_t i = 2; i < nLength; i += 2) {
        const unsigned char byte = ByteFromValue(16L * value(i) + value(i + 1), nShift);
        if (byte == 0)
            break;
        plain += static_cast<char>(byte);
        nShift = NextShift(nShift, byte);
    }
    strOut = CString(plain.data(), int(plain.size()));
}
