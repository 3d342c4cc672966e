"""Unix time of local wall-clock times, and the local fields of that instant.

Arguments: ZONE,YEAR,MONTH,DAY,HOUR,MINUTE,SECOND,FOLD ... (FOLD 0 picks the first of two
ambiguous times and the offset before a gap, 1 the second).
Prints one line per argument: UNIX_SECONDS YEAR MONTH DAY HOUR MINUTE SECOND WEEKDAY, the
weekday counted from Sunday = 1.
"""
import sys
from datetime import datetime
from zoneinfo import ZoneInfo

for argument in sys.argv[1:]:
    name, *numbers = argument.split(",")
    year, month, day, hour, minute, second, fold = map(int, numbers)
    zone = ZoneInfo(name)
    seconds = int(datetime(year, month, day, hour, minute, second, tzinfo=zone, fold=fold).timestamp())
    local = datetime.fromtimestamp(seconds, zone)
    print(seconds, local.year, local.month, local.day, local.hour, local.minute, local.second,
          (local.weekday() + 1) % 7 + 1)
