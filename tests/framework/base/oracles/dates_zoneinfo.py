#!/usr/bin/python3
"""Prints what the tz database says about instants in time zones.

Arguments: pairs of a zone name and a UTC time "YYYY-MM-DD HH:MM:SS". One line per pair: the Unix
time in seconds, the zone's offset from UTC in minutes at that instant and the local time
"YYYY-MM-DD HH:MM:SS", separated by tabs.
"""
import datetime
import sys
import zoneinfo

args = sys.argv[1:]
for zone, utc_text in zip(args[0::2], args[1::2]):
    utc = datetime.datetime.strptime(utc_text, "%Y-%m-%d %H:%M:%S").replace(tzinfo=datetime.timezone.utc)
    local = utc.astimezone(zoneinfo.ZoneInfo(zone))
    offset = int(local.utcoffset().total_seconds()) // 60
    print(f"{int(utc.timestamp())}\t{offset}\t{local:%Y-%m-%d %H:%M:%S}")
