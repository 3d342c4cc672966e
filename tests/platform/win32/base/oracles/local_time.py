"""Local times of instants around every offset change of the given zones and years.

Arguments: ZONE:YEAR[,YEAR...] ...
Prints one line per instant: ZONE UNIX_SECONDS YEAR MONTH DAY HOUR MINUTE SECOND WEEKDAY,
the weekday counted from Sunday = 0.
"""
import sys
from datetime import datetime, timezone
from zoneinfo import ZoneInfo


def offset(zone, seconds):
    return datetime.fromtimestamp(seconds, zone).utcoffset()


def instants(zone, year):
    start = int(datetime(year, 1, 1, tzinfo=timezone.utc).timestamp())
    end = int(datetime(year + 1, 1, 1, tzinfo=timezone.utc).timestamp())
    found = {start, start + 182 * 86400 + 43200}
    step = 6 * 3600
    for low in range(start, end, step):
        high = min(low + step, end)
        if offset(zone, low) == offset(zone, high):
            continue
        # The first second with the new offset.
        while high - low > 1:
            middle = (low + high) // 2
            if offset(zone, middle) == offset(zone, low):
                low = middle
            else:
                high = middle
        found.update({high - 1, high})
    return sorted(found)


for argument in sys.argv[1:]:
    name, years = argument.split(":")
    zone = ZoneInfo(name)
    for year in years.split(","):
        for seconds in instants(zone, int(year)):
            local = datetime.fromtimestamp(seconds, zone)
            weekday = (local.weekday() + 1) % 7
            print(name, seconds, local.year, local.month, local.day, local.hour, local.minute,
                  local.second, weekday)
