#pragma once

// What the contact tests share: a sibling program's folder in a temporary folder, configured as
// the folder of one contact source, and the outside model of the sibling records
// (tests/app/oracles/sibling_records.py).

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "app/contacts/sibling_folders.h"
#include "app/settings/stammdaten.h"
#include "framework/base/var_base.h"
#include "framework/base/var_data.h"
#include "tests/support/oracle.h"
#include "tests/support/temp_dir.h"

namespace contacts_test {

/// Looks the folder of every source up anew, so that changed settings take effect.
inline void RereadSiblingFolders()
{
    for (auto pfnFolder : {GetDomivar2Path, GetBelvano3Path, GetBelvano4Path, GetDomivar3Path, GetBelvano5Path,
                           GetBelvano6Path, GetBelvano7Path, GetBelvano8Path, GetBelvano9Path, GetGremvoPath})
        pfnFolder("", TRUE);
    const int nTyp = g_ContactTyp;
    for (const int nVersion : {11, 12}) {
        g_ContactTyp = nVersion;
        GetBelvano10Path("", TRUE);
    }
    g_ContactTyp = nTyp;
}

/// Gives back what a test changes to point the contact sources elsewhere when the scope ends: the
/// settings file, the current source and the client numbers; then every source's folder is
/// looked up again with them. Declared before what it must outlive, such as the test's HOME.
class ContactSourcesRestored {
public:
    ContactSourcesRestored() = default;
    ~ContactSourcesRestored()
    {
        m_settings.restore();
        g_ContactTyp = m_nContactTyp;
        g_Mandant = m_mandant;
        RereadSiblingFolders();
    }
    ContactSourcesRestored(const ContactSourcesRestored&) = delete;
    ContactSourcesRestored& operator=(const ContactSourcesRestored&) = delete;

private:
    test_support::RestoredAtScopeEnd m_settings {static_cast<const char*>(CStammdaten().GetIniPath())};
    int m_nContactTyp = g_ContactTyp;
    CMandantNumbers m_mandant = g_Mandant;
};

/// A temporary folder set as the folder of contact source nType, which becomes the current
/// source; on destruction the sources are as they were.
class SiblingFolder {
public:
    explicit SiblingFolder(int nType)
    {
        CStammdaten().SetSourcePath(nType, 1, m_dir.path().c_str());
        g_ContactTyp = nType;
        RereadSiblingFolders();
    }
    SiblingFolder(const SiblingFolder&) = delete;
    SiblingFolder& operator=(const SiblingFolder&) = delete;

    std::string path() const { return m_dir.path(); }
    /// A path below the folder, creating its folders.
    std::string file(const std::string& relative) const
    {
        const std::string path = m_dir.file(relative);
        std::filesystem::create_directories(std::filesystem::path(path).parent_path());
        return path;
    }

private:
    ContactSourcesRestored m_sources;
    test_support::TempDir m_dir;
};

/// Stores the records through their own Serialize with a writable store on the path, as new
/// records with the ids 1, 2, ... in order.
inline void WriteRecords(const std::string& path, const std::vector<CVarData*>& records)
{
    CVarBase writer;
    writer.SetFileName(path.c_str());
    for (CVarData* pRecord : records)
        ASSERT_TRUE(writer.InsertRecord(*pRecord, TRUE));
}

/// The outside model of a layout: the invoicing 10/11 customer and the club member have one of
/// their own.
inline std::string OracleScript(const std::string& layout)
{
    return layout == "kunden10" || layout == "gremvo" ? "online_records.py" : "sibling_records.py";
}

/// Has the outside model write the records (a JSON list) in a layout to the path.
inline void OracleWrite(const std::string& path, const std::string& layout, const std::string& json)
{
    test_support::oracle_output(OracleScript(layout), {"write", path, layout}, json);
}

/// The outside model's reading of every record of the layout in the file, one JSON object each.
inline std::vector<std::string> OracleRead(const std::string& path, const std::string& layout)
{
    return test_support::oracle_lines(OracleScript(layout), {"read", path, layout});
}

} // namespace contacts_test
