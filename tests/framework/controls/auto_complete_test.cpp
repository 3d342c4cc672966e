/*
 * Tests AutoComplete, an IEnumString over cp1252 strings, through its COM methods. Next hands out
 * strings from m_nPosition and moves it on. Skip moves the position and wraps it, Clone makes an
 * enumerator with a position of its own, and QueryInterface, AddRef and Release keep the reference
 * count. Strings come back as UTF-16 in task memory, which Collect copies and frees. One case
 * checks the conversion against a Python oracle run through run_python.
 */
#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <string>
#include <vector>

#include "framework/controls/auto_complete.h"
#include "tests/support/run_tool.h"

namespace {
namespace auto_complete_test {
namespace {

AutoComplete* MakeSource(std::initializer_list<const char*> strings)
{
    // The caller deletes the result: as a later test shows, Release reaching zero does not free
    // this kind of instance.
    auto* pSource = new AutoComplete;
    for (const char* psz : strings)
        pSource->AddString(psz);
    return pSource;
}

/// Takes the strings out of task memory.
std::vector<std::u16string> Collect(std::array<LPOLESTR, 4>& out, ULONG nFetched)
{
    // Each string is copied and then freed with CoTaskMemFree, so no task memory outlives the
    // test.
    std::vector<std::u16string> strings;
    for (ULONG i = 0; i < nFetched; ++i) {
        strings.emplace_back(out[i]);
        CoTaskMemFree(out[i]);
    }
    return strings;
}

} // namespace

TEST(AutoCompleteTest, NextHandsOutWhatIsLeftAndSaysWhenItRanShort)
{
    struct Case {
        int nStart;
        ULONG celt;
        HRESULT hrExpected;
        std::vector<std::u16string> expected;
        int nPositionAfter;
    };
    // Starting at 1 and asking for 4 gives the two strings left and S_FALSE. At position 3, the
    // end, nothing is fetched and the position stays.
    const Case cases[] = {
        {0, 0, S_OK, {}, 0},
        {0, 2, S_OK, {u"Anna", u"Bert"}, 2},
        {1, 4, S_FALSE, {u"Bert", u"Carl"}, 3},
        {3, 1, S_FALSE, {}, 3},
    };
    for (const Case& test : cases) {
        // The trace label is start*10+count, so starting at 1 and asking for 4 shows as 14.
        SCOPED_TRACE(test.nStart * 10 + static_cast<int>(test.celt));
        AutoComplete* pSource = MakeSource({"Anna", "Bert", "Carl"});
        pSource->m_nPosition = test.nStart;
        std::array<LPOLESTR, 4> out {};
        // nFetched starts at 99, so a Next that leaves it unset shows up in Collect.
        ULONG nFetched = 99;
        EXPECT_EQ(pSource->Next(test.celt, out.data(), &nFetched), test.hrExpected);
        EXPECT_EQ(Collect(out, nFetched), test.expected);
        // The slot after the last string fetched stays null, so Next writes no more than it
        // reports.
        EXPECT_EQ(out[test.expected.size()], nullptr);
        EXPECT_EQ(pSource->m_nPosition, test.nPositionAfter);
        delete pSource;
    }
}

TEST(AutoCompleteTest, SkipPastTheEndWrapsToTheStart)
{
    AutoComplete* pSource = MakeSource({"a", "b"});
    EXPECT_EQ(pSource->Skip(2), S_OK);
    EXPECT_EQ(pSource->m_nPosition, 2);
    // From position 2, the end of two strings, Skip(1) wraps to 0 instead of failing.
    EXPECT_EQ(pSource->Skip(1), S_OK);
    EXPECT_EQ(pSource->m_nPosition, 0);
    delete pSource;
}

TEST(AutoCompleteTest, CloneKeepsItsOwnPositionAndFreesItselfAtItsLastRelease)
{
    AutoComplete* pSource = MakeSource({"eins", "zwei", "drei"});
    pSource->Skip(1);
    IEnumString* pClone = nullptr;
    ASSERT_EQ(pSource->Clone(&pClone), S_OK);
    ASSERT_NE(pClone, nullptr);

    std::array<LPOLESTR, 4> out {};
    ULONG nFetched = 0;
    pClone->Next(1, out.data(), &nFetched);
    EXPECT_EQ(Collect(out, nFetched), std::vector<std::u16string>{u"zwei"});
    // Reading from the clone moved only the clone's position. The source stays at 1.
    EXPECT_EQ(pSource->m_nPosition, 1);
    // Resetting the source does not move the clone, which goes on to drei.
    pSource->Reset();
    pClone->Next(1, out.data(), &nFetched);
    EXPECT_EQ(Collect(out, nFetched), std::vector<std::u16string>{u"drei"});

    // The second reference comes from QueryInterface; the sanitizers catch a leak or a double free.
    void* pSame = nullptr;
    ASSERT_EQ(pClone->QueryInterface(IID_IUnknown, &pSame), S_OK);
    EXPECT_EQ(pSame, static_cast<void*>(pClone));
    EXPECT_EQ(pClone->Release(), 1u);
    EXPECT_EQ(pClone->Release(), 0u);

    // The owned instance survives its last Release: its edit deletes it.
    pSource->AddRef();
    EXPECT_EQ(pSource->Release(), 0u);
    // The strings are still there, so the final Release did not delete the object.
    EXPECT_EQ(pSource->m_Strings.size(), 3u);
    delete pSource;
}

TEST(AutoCompleteTest, QueryInterfaceAnswersOnlyItsTwoInterfaces)
{
    AutoComplete source;
    void* pResult = &source;
    EXPECT_EQ(source.QueryInterface(IID_IEnumString, &pResult), S_OK);
    EXPECT_EQ(pResult, static_cast<void*>(static_cast<IEnumString*>(&source)));
    constexpr IID iidOther = {0x00000102, 0x0000, 0x0000, {0xC0, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x46}};
    // Any interface other than IEnumString and IUnknown is refused, and the out pointer is set to
    // null.
    EXPECT_EQ(source.QueryInterface(iidOther, &pResult), E_NOINTERFACE);
    EXPECT_EQ(pResult, nullptr);
    // A null out pointer gives E_POINTER. After the one successful query above, the count reads 1.
    EXPECT_EQ(source.QueryInterface(IID_IUnknown, nullptr), E_POINTER);
    EXPECT_EQ(source.m_nRefCount, 1u);
}

TEST(AutoCompleteTest, Cp1252TextBecomesTheUtf16UnitsPythonGives)
{
    AutoComplete source;
    // The literal is split so that "e" is not read as part of the \xDF hex escape.
    source.AddString("Gr\xFC\xDF" "e");
    std::array<LPOLESTR, 4> out {};
    ULONG nFetched = 0;
    ASSERT_EQ(source.Next(1, out.data(), &nFetched), S_OK);
    const std::vector<std::u16string> strings = Collect(out, nFetched);
    ASSERT_EQ(strings.size(), 1u);
    std::string strHex;
    char szByte[3] = {};
    for (char16_t unit : strings[0]) {
        // Each UTF-16 unit is written low byte first, that is little-endian, two hex digits per
        // byte.
        for (unsigned nByte : {unit & 0xFFu, unsigned(unit) >> 8}) {
            std::snprintf(szByte, sizeof szByte, "%02x", nByte);
            strHex += szByte;
        }
    }
    // The argument is the string's five cp1252 bytes in hex, from which the oracle prints the
    // expected UTF-16 units.
    const auto result = test_support::run_python(std::string(SCRIVLO_TEST_DIR) + "/oracles/utf16_units.py",
                                                 {"4772fcdf65"});
    ASSERT_EQ(result.exit_status, 0) << result.err;
    EXPECT_EQ(strHex + "\n", result.out);
}

} // namespace auto_complete_test
} // namespace
