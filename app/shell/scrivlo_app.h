#pragma once

// The program's application object. It fills the product configuration, lets the framework's
// application base open the profile, handles the command line and prepares the data folders and
// the document store. Each step is a function of its own, called by InitInstance in order, so that
// the steps around the main window join the sequence where they belong.

#include "app/shell/startup_switches.h"
#include "framework/ui/uni_app.h"

class CscrivloApp : public CUniApp {
public:
    CscrivloApp() = default;

    /// The start-up. The main window is not part of the program yet, so after the preparation
    /// the start-up ends with FALSE and the program exits with status 0; "/version" ends it
    /// before anything touches the data.
    BOOL InitInstance() override;

    /// The settings "LastDocID", "RememberDoc" and "LastContactID".
    DWORD GetLastDocID();
    int GetRememberDoc();
    DWORD GetLastContactID();

    /// The switches of the command line, known once InitInstance parsed them.
    const StartupSwitches& GetSwitches() const { return m_switches; }

protected:
    /// Stores this program's icon, version and product-number strings, language file, short
    /// name and theme style into the product configuration, and reads the version number.
    static void StoreProductConfiguration();
    /// Offers French and Spanish besides the languages the framework offers by default.
    static void OfferMoreLanguages();
    /// Writes the version text into "version.htm" in the program folder and prints it.
    static void ReportVersion();
    /// Creates the data subfolders of the base folder that are missing; the first failure is
    /// reported, later ones would only repeat it.
    static void CreateDataFolders();
    /// Points the document store at "documents.vdt" in the data folder.
    static void OpenDocumentStore();

private:
    StartupSwitches m_switches;
};
