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

    /// The start-up: the preparation, then the main window; "/version" ends it before anything
    /// touches the data.
    BOOL InitInstance() override;
    /// Key presses in the editor reach the frame's accelerators first, while the editor's window
    /// is active; every other message, and every key elsewhere, takes the usual way.
    BOOL PreTranslateMessage(MSG* pMsg) override;

    /// The settings "LastDocID", "RememberDoc" and "LastContactID".
    DWORD GetLastDocID();
    int GetRememberDoc();
    DWORD GetLastContactID();

    /// Whether a display can show the main window; main() sets it from the host it chose.
    /// Without one nobody could see or close the window, so the start-up ends once the data are
    /// prepared.
    BOOL m_bOnDesktop = FALSE;

    /// The switches of the command line, known once InitInstance parsed them.
    const StartupSwitches& GetSwitches() const { return m_switches; }

protected:
    /// Stores this program's icon, version and product-number strings, language file, short
    /// name and theme style into the product configuration, and reads the version number.
    static void StoreProductConfiguration();
    /// Offers French and Spanish besides the languages the framework offers by default.
    static void OfferMoreLanguages();
    /// Writes the version text into "version.htm" in the program folder and prints it. A file that
    /// cannot be written keeps what it held and is reported; the version is printed all the same.
    static void ReportVersion();
    /// Creates the data subfolders of the base folder that are missing; the first failure is
    /// reported, later ones would only repeat it.
    static void CreateDataFolders();
    /// Points the document store at "documents.vdt" in the data folder.
    static void OpenDocumentStore();
    /// The program's theme values, its command images and its colour scheme.
    static void ApplyProgramLook();
    /// Creates the main frame, loads the stationery and the catalogue, makes the remembered,
    /// handed-over or (with "/open") chosen document current, offers a recovery copy, shows the
    /// window on its first page and runs the framework's start-up sequence. FALSE when the main
    /// frame cannot be made, and when the open dialog of "/open" was not confirmed.
    BOOL OpenMainWindow();

private:
    StartupSwitches m_switches;
};
