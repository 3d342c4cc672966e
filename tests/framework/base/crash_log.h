#pragma once

// The acknowledgement log of one writer of the crash campaign (store_crash_writer), and what it
// says about the writer's records. One line per event, appended as it happens:
//
//   begin insert LENGTH        an insert is about to be called
//   begin save ID LENGTH       a save of a live record with a new length
//   begin delete ID
//   ack insert ID LENGTH       the call returned TRUE; the line is on disk before the next call
//   ack save ID LENGTH
//   ack delete ID
//   seen ID LENGTH             after a restart: what a save or delete cut off by the kill left,
//   seen ID deleted            found by loading the record
//
// A test record's content follows from its id and length (test_record.h), so the length is the
// content.

#include <fstream>
#include <map>
#include <optional>
#include <set>
#include <sstream>
#include <string>

#include "platform/mfc/mfc.h"

namespace crash_campaign {

/// A call that began and has no acknowledgement (yet).
struct PendingCall {
    std::string op; ///< "insert", "save" or "delete"
    DWORD id = 0;   ///< 0 for an insert
    int length = 0;
};

struct CrashLog {
    std::map<DWORD, int> live; ///< every record whose last acknowledged state is live: its length
    std::set<DWORD> deleted;   ///< records whose last acknowledged state is deleted
    int acknowledged = 0;      ///< "ack" lines
    int cutInserts = 0;        ///< inserts that began and were never acknowledged
    std::optional<PendingCall> pending;

    /// Reads the log at `path`; a missing log is an empty one. A last line without its line end
    /// (a kill in the middle of the write) is ignored.
    static CrashLog Read(const std::string& path)
    {
        CrashLog log;
        std::ifstream in(path);
        std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        std::istringstream lines(text.substr(0, text.rfind('\n') + 1));
        std::string line;
        while (std::getline(lines, line))
            log.Apply(line);
        if (log.pending && log.pending->op == "insert")
            ++log.cutInserts;
        return log;
    }

    void Apply(const std::string& line)
    {
        std::istringstream words(line);
        std::string kind, op;
        words >> kind;
        if (kind == "seen") {
            DWORD id = 0;
            std::string state;
            words >> id >> state;
            SetState(id, state == "deleted" ? -1 : std::stoi(state));
            pending.reset();
            return;
        }
        words >> op;
        PendingCall call{op, 0, 0};
        if (kind == "ack" || op != "insert")
            words >> call.id;
        if (op != "delete")
            words >> call.length;
        if (kind == "begin") {
            if (pending && pending->op == "insert")
                ++cutInserts;
            pending = call;
        } else if (kind == "ack") {
            ++acknowledged;
            SetState(call.id, op == "delete" ? -1 : call.length);
            pending.reset();
        }
    }

private:
    /// A length, or -1 for deleted.
    void SetState(DWORD id, int length)
    {
        if (length < 0) {
            live.erase(id);
            deleted.insert(id);
        } else {
            live[id] = length;
            deleted.erase(id);
        }
    }
};

} // namespace crash_campaign
