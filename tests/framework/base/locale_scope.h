#pragma once

// A locale of the test's choosing in place of the system's, for the code that reads the user's
// locale.

#include <optional>
#include <string>

#include "platform/win32/base/locale.h"

/// One installed locale that every category names; an empty name installs none.
class FakeLocaleSource : public platform::base::LocaleSource {
public:
    std::string locale_name(platform::base::LocaleCategory) const override { return m_name; }
    std::optional<platform::base::LocaleValues> values(const std::string& name) const override
    {
        if (name != m_name || m_values.date_format.empty())
            return std::nullopt;
        return m_values;
    }
    void use(const std::string& name, const std::string& date_format, int first_week = 4,
             const std::string& decimal = ",")
    {
        m_name = name;
        m_values = platform::base::LocaleValues{date_format, first_week, decimal};
    }

    std::string m_name = "C";
    platform::base::LocaleValues m_values;
};

/// Installs the fake locale for the test.
class LocaleScope {
public:
    LocaleScope() { m_previous = platform::base::set_locale_source(&m_source); }
    ~LocaleScope() { platform::base::set_locale_source(m_previous); }
    FakeLocaleSource m_source;

private:
    platform::base::LocaleSource* m_previous = nullptr;
};
