#pragma once

// What the main frame asks of the online services, which live above the framework. They install
// their implementation at start-up; until then, and in programs without them, the offline
// answers hold: no store, no live updates, no login, no cloud bar.

#include <memory>

#include "platform/mfc/mfc.h"

class XJsonValue;

/// The online services as the main frame sees them. Every call comes on the user-interface thread.
class OnlineFrameServices {
public:
    virtual ~OnlineFrameServices() = default;
    /// Whether the online record store is active.
    virtual bool IsStoreEnabled() const = 0;
    /// Whether live changes from the server are being applied at the moment.
    virtual bool IsLiveUpdateOn() const = 0;
    /// Applies one message of the live channel to the store's synced tables.
    virtual void ApplyLiveMessage(const XJsonValue& message) = 0;
    /// Whether the online connection is logged in (the frame's "Online" status pane).
    virtual bool IsSqlLoggedIn() const = 0;
    /// A new, not yet created cloud bar for the frame to own, or null for none.
    virtual std::unique_ptr<CDialogBar> NewCloudBar() = 0;
};

/// The installed services, the offline ones while none are.
OnlineFrameServices& GetOnlineFrameServices();

/// Installs pServices (null puts the offline ones back) and returns what was installed before,
/// never null. The caller keeps ownership and keeps the object alive while it is installed.
OnlineFrameServices* SetOnlineFrameServices(OnlineFrameServices* pServices);
