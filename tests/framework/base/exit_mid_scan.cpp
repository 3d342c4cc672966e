// The program of VarDataLifetimeTest.StaticRecordLeftMidScanEndsCleanly.
//
//   exit_mid_scan FILE
//
// Stores three records in the default store on FILE, starts a scan with a record that lives in a
// static, as iteration records of lists do, and leaves main while the scan still holds the store
// open: the destructors at exit must end it cleanly. Exit status 0, or 1 when the set-up fails.

#include <cstdio>

#include "framework/base/var_base.h"
#include "tests/framework/base/test_record.h"

namespace {

CTestRecord g_exitRecord;

} // namespace

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: exit_mid_scan FILE\n");
        return 2;
    }
    g_DefaultVarBase.SetFileName(argv[1]);
    for (int length : {10, 300, 10}) {
        CTestRecord record(1, length);
        if (!g_DefaultVarBase.InsertRecord(record, TRUE))
            return 1;
    }
    return g_exitRecord.ReadNext() && g_DefaultVarBase.IsOpen() ? 0 : 1;
}
