"""Lists a zip file as Python's zipfile reads it, one line per entry:
<name as UTF-8, hex> <compression method> <data, hex>
Exits with 1 when an entry fails its CRC check."""
import sys
import zipfile

with zipfile.ZipFile(sys.argv[1]) as archive:
    if archive.testzip() is not None:
        sys.exit(1)
    for info in archive.infolist():
        data = archive.read(info)
        print(info.filename.encode("utf-8").hex(), info.compress_type, data.hex())
