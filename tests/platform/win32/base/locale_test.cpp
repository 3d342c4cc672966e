/*
 * Tests the layer's GetLocaleInfoA and GetUserDefaultLCID through a swappable locale source. The
 * LocaleTest fixture installs a FakeLocaleSource in SetUp and restores the previous source in
 * TearDown, so each test sets category names and installed values directly. The locale_info helper
 * reads values through the two-call size protocol. The last test runs outside the fixture against
 * the default source and controls the names through environment variables.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <map>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "platform/win32/base/errors.h"
#include "platform/win32/base/locale.h"
#include "tests/support/environment.h"
#include "tests/support/oracle.h"

namespace {
namespace locale_test {
namespace {

using platform::base::LocaleCategory;
using platform::base::LocaleValues;

/// A fixed set of locale names per category and of installed locales.
class FakeLocaleSource : public platform::base::LocaleSource {
public:
    // at() throws std::out_of_range for a category with no name, so every category a test reads
    // must have been named.
    std::string locale_name(LocaleCategory category) const override { return m_names.at(category); }
    // A name with no entry yields std::nullopt, which stands for a locale that is not installed.
    std::optional<LocaleValues> values(const std::string& name) const override
    {
        const auto found = m_installed.find(name);
        if (found == m_installed.end())
            return std::nullopt;
        return found->second;
    }

    /// The same locale for every category.
    void use(const std::string& name)
    {
        // The whole map is replaced, so any names set earlier for single categories are dropped.
        m_names = {{LocaleCategory::Time, name}, {LocaleCategory::Messages, name},
                   {LocaleCategory::Numeric, name}};
    }

    // These members are public so tests can assign names and installed locales directly.
    std::map<LocaleCategory, std::string> m_names;
    std::map<std::string, LocaleValues> m_installed;
};

class LocaleTest : public testing::Test {
protected:
    // set_locale_source returns the source it replaces, which is kept so TearDown can put it back.
    void SetUp() override { m_previous = platform::base::set_locale_source(&m_source); }
    void TearDown() override { platform::base::set_locale_source(m_previous); }

    /// Installs a locale with these values and makes it the one of every category.
    void install(const std::string& name, const std::string& date_format, int first_week = 4,
                 const std::string& decimal = ".")
    {
        // An entry with the same name is overwritten, so a loop can reinstall one name with
        // different values in each case.
        m_source.m_installed[name] = LocaleValues{date_format, first_week, decimal};
        m_source.use(name);
    }

    FakeLocaleSource m_source;
    platform::base::LocaleSource* m_previous = nullptr;
};

/// The value through the size protocol, or std::nullopt with the last error left as it was.
std::optional<std::string> locale_info(LCTYPE type)
{
    // A null buffer with size zero asks only for the needed size, which includes the terminating
    // null, as the size test shows.
    const int size = GetLocaleInfoA(LOCALE_USER_DEFAULT, type, nullptr, 0);
    if (size == 0)
        return std::nullopt;
    // A marker byte fills the buffer, so the last byte can only be a null if the second call wrote
    // it.
    std::string text(size_t(size), '\x7f');
    EXPECT_EQ(GetLocaleInfoA(LOCALE_USER_DEFAULT, type, text.data(), size), size);
    EXPECT_EQ(text.back(), '\0');
    // The null is dropped so the result compares equal to a plain string.
    text.pop_back();
    return text;
}

TEST_F(LocaleTest, ShortDatePatternFromTheDateFormat)
{
    // The cases show how patterns are built: "-" and the O/E modifiers are dropped, %e maps to d,
    // and %% gives "%". Text is turned from UTF-8 into cp1252, and characters cp1252 lacks become
    // "?". A format that uses month or weekday names, or ends in a lone "%", has no pattern.
    const struct {
        const char* date_format;
        const char* pattern; // null: the format has no Windows pattern
    } cases[] = {
        {"%d.%m.%Y", "dd.MM.yyyy"},
        {"%-m/%-d/%Y", "M/d/yyyy"},
        {"%Y-%m-%d", "yyyy-MM-dd"},
        {"%m/%d/%y", "MM/dd/yy"},
        {"%F", "yyyy-MM-dd"},
        {"%D", "MM/dd/yy"},
        {"%e.%m.%Y", "d.MM.yyyy"},
        {"%d/%-m/%-y", "dd/M/y"},
        {"%Y. %m. %d.", "yyyy. MM. dd."},
        {"%Od-%Om-%Ey %%", "dd-MM-yy %"},
        {"%Y\xE5\xB9\xB4%m\xE6\x9C\x88%d\xE6\x97\xA5", "yyyy?MM?dd?"}, // a CJK pattern in UTF-8
        {"%d\xC2\xB7%m\xC2\xB7%Y", "dd\xB7MM\xB7yyyy"},               // U+00B7 in cp1252
        {"%Y-%b-%d", nullptr},
        {"%a %d.%m.%Y", nullptr},
        {"%d.%m.%", nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.date_format);
        install("xx_XX.UTF-8", c.date_format);
        // The last error is cleared first, so a value left by an earlier case cannot satisfy the
        // error check.
        SetLastError(0);
        const std::optional<std::string> pattern = locale_info(LOCALE_SSHORTDATE);
        if (c.pattern == nullptr) {
            EXPECT_FALSE(pattern);
            EXPECT_EQ(GetLastError(), ERROR_INVALID_DATA);
        } else {
            EXPECT_EQ(pattern, std::optional<std::string>(c.pattern));
        }
    }
}

TEST_F(LocaleTest, FirstWeekRule)
{
    const struct {
        int days;
        const char* rule;
    } cases[] = {{1, "0"}, {7, "1"}, {4, "2"}, {5, nullptr}, {0, nullptr}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.days);
        install("xx_XX.UTF-8", "%d.%m.%Y", c.days);
        const std::optional<std::string> rule = locale_info(LOCALE_IFIRSTWEEKOFYEAR);
        if (c.rule == nullptr) {
            EXPECT_FALSE(rule);
            EXPECT_EQ(GetLastError(), ERROR_INVALID_DATA);
        } else {
            EXPECT_EQ(rule, std::optional<std::string>(c.rule));
        }
    }
}

TEST_F(LocaleTest, EachValueComesFromItsOwnCategory)
{
    m_source.m_installed["de_DE.UTF-8"] = LocaleValues{"%d.%m.%Y", 4, ","};
    m_source.m_installed["sr_RS.UTF-8@latin"] = LocaleValues{"%d.%m.%Y.", 1, ","};
    m_source.m_installed["en_US.UTF-8"] = LocaleValues{"%m/%d/%Y", 1, "."};
    m_source.m_installed["C"] = LocaleValues{"%m/%d/%y", 4, "."};
    // Each category names a different installed locale, so each value shows which category it was
    // read from. The short date and week rule come from Time (1 day gives "0"), the language from
    // Messages, and the decimal from Numeric. The id here matches the Time locale.
    m_source.m_names = {{LocaleCategory::Time, "en_US.UTF-8"},
                        {LocaleCategory::Messages, "sr_RS.UTF-8@latin"},
                        {LocaleCategory::Numeric, "de_DE.UTF-8"}};
    EXPECT_EQ(locale_info(LOCALE_SSHORTDATE), "MM/dd/yyyy");
    EXPECT_EQ(locale_info(LOCALE_IFIRSTWEEKOFYEAR), "0");
    EXPECT_EQ(locale_info(LOCALE_SISO639LANGNAME), "sr");
    EXPECT_EQ(locale_info(LOCALE_SDECIMAL), ",");
    EXPECT_EQ(GetUserDefaultLCID(), 1033u);

    // With Messages set to C, the language name becomes "en".
    m_source.m_names[LocaleCategory::Messages] = "C";
    EXPECT_EQ(locale_info(LOCALE_SISO639LANGNAME), "en");
}

TEST_F(LocaleTest, LocaleThatIsNotInstalledFails)
{
    // The name is used without being installed. Every value therefore fails with
    // ERROR_INVALID_PARAMETER, unlike the ERROR_INVALID_DATA of an installed locale whose value
    // has no Windows form.
    m_source.use("de_DE.UTF-8");
    for (LCTYPE type :
         {LOCALE_SSHORTDATE, LOCALE_SISO639LANGNAME, LOCALE_SDECIMAL, LOCALE_IFIRSTWEEKOFYEAR}) {
        SetLastError(0);
        char buffer[100] = {};
        EXPECT_EQ(GetLocaleInfoA(LOCALE_USER_DEFAULT, type, buffer, sizeof buffer), 0);
        EXPECT_EQ(GetLastError(), ERROR_INVALID_PARAMETER);
    }
    // The locale id needs only the name.
    EXPECT_EQ(GetUserDefaultLCID(), 1031u);
}

TEST_F(LocaleTest, SizeProtocolAndArguments)
{
    install("de_DE.UTF-8", "%d.%m.%Y", 4, ",");
    char buffer[16];
    std::memset(buffer, '#', sizeof buffer);
    // 11 is "dd.MM.yyyy" plus its null. A size of zero only measures and leaves the buffer
    // untouched, while 10 is one byte short and fails.
    EXPECT_EQ(GetLocaleInfoA(LOCALE_USER_DEFAULT, LOCALE_SSHORTDATE, buffer, 0), 11);
    EXPECT_EQ(buffer[0], '#');

    SetLastError(0);
    EXPECT_EQ(GetLocaleInfoA(LOCALE_USER_DEFAULT, LOCALE_SSHORTDATE, buffer, 10), 0);
    EXPECT_EQ(GetLastError(), ERROR_INSUFFICIENT_BUFFER);

    EXPECT_EQ(GetLocaleInfoA(LOCALE_USER_DEFAULT, LOCALE_SSHORTDATE, buffer, 11), 11);
    EXPECT_STREQ(buffer, "dd.MM.yyyy");

    // Only LOCALE_USER_DEFAULT is accepted. A null buffer with a non-zero size is rejected, and an
    // unsupported type is an ERROR_INVALID_FLAGS failure.
    EXPECT_EQ(GetLocaleInfoA(LOCALE_CUSTOM_DEFAULT, LOCALE_SSHORTDATE, buffer, 16), 0);
    EXPECT_EQ(GetLastError(), ERROR_INVALID_PARAMETER);
    EXPECT_EQ(GetLocaleInfoA(LOCALE_USER_DEFAULT, LOCALE_SSHORTDATE, nullptr, 16), 0);
    EXPECT_EQ(GetLastError(), ERROR_INVALID_PARAMETER);
    EXPECT_EQ(GetLocaleInfoA(LOCALE_USER_DEFAULT, 0x1E /* LOCALE_STIME, not kept here */, buffer, 16), 0);
    EXPECT_EQ(GetLastError(), ERROR_INVALID_FLAGS);
}

// Every locale id the program's country table names, with the locale name Python's table of
// Windows ids gives for it, where that table uses real territory codes.
TEST_F(LocaleTest, LocaleIdsMatchPythonsWindowsTable)
{
    const std::vector<LCID> ids = {1030, 1031, 1032, 1033, 1035, 1036, 1040, 1043, 1122, 1044, 2068,
                                   1045, 1053, 1055, 1134, 4103, 5132, 2055, 2064, 4108, 2057, 2060,
                                   2067, 3079, 3081, 3082, 3084, 4105, 5127, 5129, 6153, 7177, 10249,
                                   11273, 13321, 16393, 17417};
    std::vector<std::string> arguments;
    for (LCID id : ids)
        arguments.push_back(std::to_string(id));
    // The oracle prints whitespace-separated id and name pairs, which are read until the stream
    // runs out.
    std::istringstream lines(test_support::oracle_output("windows_locale.py", arguments));
    LCID id = 0;
    std::string name;
    size_t count = 0;
    while (lines >> id >> name) {
        SCOPED_TRACE(name);
        // The name gets a codeset, as full locale names carry one; the id should not depend on it.
        m_source.use(name + ".UTF-8");
        EXPECT_EQ(GetUserDefaultLCID(), id);
        ++count;
    }
    // Equal counts ensure that the oracle answered for every id.
    EXPECT_EQ(count, ids.size());
}

// The ids Python's table spells with made-up territories, or not at all, and the fallbacks.
TEST_F(LocaleTest, OtherLocaleIds)
{
    const struct {
        const char* name;
        LCID id;
    } cases[] = {
        {"en_JM.UTF-8", 8201},  {"en_AG.UTF-8", 9225}, {"en_SG.UTF-8", 18441},
        {"no_NO.ISO-8859-1", 1044}, {"es_ES@euro", 3082}, {"de_DE.UTF-8@euro", 1031},
        {"de_DE", 1031},        {"C", 1033},           {"POSIX", 1033},
        {"C.UTF-8", 1033},      {"de", LOCALE_CUSTOM_DEFAULT}, {"xx_YY.UTF-8", LOCALE_CUSTOM_DEFAULT},
        {"pt_BR.UTF-8", LOCALE_CUSTOM_DEFAULT},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        m_source.use(c.name);
        EXPECT_EQ(GetUserDefaultLCID(), c.id);
    }
}

// The system source reads the names from the layer's environment in POSIX order and opens them
// with the C library; only the C locales are sure to be installed.
TEST(SystemLocaleSource, NamesFromTheEnvironment)
{
    test_support::ScopedEnvironment environment;
    // All five variables are cleared first, so the results depend only on what this test sets.
    for (const char* name : {"LC_ALL", "LC_TIME", "LC_MESSAGES", "LC_NUMERIC", "LANG"})
        environment.set(name, nullptr);

    EXPECT_EQ(locale_info(LOCALE_SSHORTDATE), "MM/dd/yy");
    EXPECT_EQ(GetUserDefaultLCID(), 1033u);

    // LC_NUMERIC overrides LANG only for the decimal. Time still comes from LANG, whose locale is
    // not installed, so the short date fails and the unknown territory gives the custom id.
    environment.set("LANG", "xx_NOWHERE.UTF-8");
    environment.set("LC_NUMERIC", "C.UTF-8");
    EXPECT_EQ(locale_info(LOCALE_SDECIMAL), ".");
    EXPECT_FALSE(locale_info(LOCALE_SSHORTDATE));
    EXPECT_EQ(GetLastError(), ERROR_INVALID_PARAMETER);
    EXPECT_EQ(GetUserDefaultLCID(), LOCALE_CUSTOM_DEFAULT);

    // Setting LC_TIME alone changes the id, so the id follows the Time category.
    environment.set("LC_TIME", "de_AT.UTF-8");
    EXPECT_EQ(GetUserDefaultLCID(), 3079u);

    // An empty LC_ALL leaves the earlier names in force, while a non-empty one overrides every
    // category at once.
    environment.set("LC_ALL", "");
    EXPECT_EQ(GetUserDefaultLCID(), 3079u);
    environment.set("LC_ALL", "POSIX");
    EXPECT_EQ(locale_info(LOCALE_SSHORTDATE), "MM/dd/yy");
    EXPECT_EQ(locale_info(LOCALE_IFIRSTWEEKOFYEAR), "2");
    EXPECT_EQ(locale_info(LOCALE_SISO639LANGNAME), "en");
    EXPECT_EQ(GetUserDefaultLCID(), 1033u);
}

} // namespace

} // namespace locale_test
} // namespace
