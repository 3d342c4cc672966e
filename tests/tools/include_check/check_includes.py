#!/usr/bin/env python3
"""Fails on a layering fault, naming the file and line: an include that points up the folder order,
a model file of the program that includes a dialog or page of its folder, an outside library
included outside the folders that wrap it, or the system's own code reaching into the platform
layer's internals.

The folder order runs from the program down to the Win32 base:

    app/shell -> app/options -> app/catalogue -> app/manual -> app/output -> app/documents
        -> app/stationery -> app/contacts -> app/pages -> app/settings
        -> framework/online -> framework/ui -> framework/controls -> framework/base
        -> platform/mfc -> platform/win32 (windows.h) -> platform/win32/richedit
        -> platform/win32/controls -> platform/win32/user -> platform/win32/gdi
        -> platform/host -> platform/win32/base

A folder includes its own headers and those of the folders after it. The program's folders are
listed whether they exist yet or not, and a source of app/ outside them is a fault, so that a new
folder cannot slip past the order. The shell is the one folder that names every page; in every
other folder a model file (neither a dialog, a page nor a control: *_dlg, *_page, *_ctrl, or a
file that continues one, as text_dlg_commands.cpp continues text_dlg) includes no dialog or page
header of its folder, so that a page can go without touching its model. The host sits below the
window layer and below gdi/, whose printer device contexts draw into the host's print jobs.
platform/services stands beside the layers: the framework and the program call it, and of them it
includes only platform/win32/base, for errors and files. The concrete hosts (gtk/, headless/) are chosen by a program's entry point alone, and
test code under tests/ is never included by the product.

Cairo and Pango are seen only through gdi/, the document layout, the hosts and the PDF library
(platform/services/quick_pdf), the e-invoice library (platform/services/dyna_pdf) and their
drawing back end (platform/services/pdf_canvas); the
library's calling interface is the one services header gdi/ includes, to fill in the
device-context bridge; libcurl and Boost (HTTP and WebSocket) only through platform/services;
GTK, GDK and Xlib
belong to the desktop host alone, and Xlib also to the start-up benchmark, which reads its own
X server's screen; gdk-pixbuf only where picture files are decoded (platform/picture_file, which
links nothing of the layer, so that the PDF libraries take the same checks as gdi/). The system's own code
(framework/, app/) uses the Win32/MFC surface and never names platform:: except platform::services.
"""
import os
import re
import sys

SOURCE_SUFFIXES = ('.h', '.hpp', '.cpp', '.cc', '.c')
INCLUDE = re.compile(r'^\s*#\s*include\s*[<"]([^>"]+)[>"]')

# The folder order from the top; a file may include its own layer and the layers after it.
LAYERS = [
    ('app/shell', ('app/shell/',)),
    ('app/options', ('app/options/',)),
    ('app/catalogue', ('app/catalogue/',)),
    ('app/manual', ('app/manual/',)),
    ('app/output', ('app/output/',)),
    ('app/documents', ('app/documents/',)),
    ('app/stationery', ('app/stationery/',)),
    ('app/contacts', ('app/contacts/',)),
    ('app/pages', ('app/pages/',)),
    ('app/settings', ('app/settings/',)),
    ('framework/online', ('framework/online/',)),
    ('framework/ui', ('framework/ui/',)),
    ('framework/controls', ('framework/controls/',)),
    ('framework/base', ('framework/base/',)),
    ('platform/mfc', ('platform/mfc/',)),
    ('platform/win32', ('platform/win32/windows.h',)),
    ('platform/win32/richedit', ('platform/win32/richedit/',)),
    ('platform/win32/controls', ('platform/win32/controls/',)),
    ('platform/win32/user', ('platform/win32/user/',)),
    ('platform/win32/gdi', ('platform/win32/gdi/',)),
    ('platform/host', ('platform/host/',)),
    ('platform/win32/base', ('platform/win32/base/',)),
]
# The program: every source below it lies in one of its folders in the order above.
APP = 'app/'
# The folder that names every page, and so may include the pages of its own folder anywhere.
APP_PAGE_TABLE_FOLDER = 'app/shell/'
# A dialog's or page's header, as its class names it (CTextDlg, CMainChildDlg2).
PAGE_HEADER = re.compile(r'_(dlg|page)\d*\.h$')
# The end of a window's file name, or of the part that names the window a file continues.
WINDOW_NAME = re.compile(r'_(dlg|page|ctrl)\d*(?=_|$)')

# Beside the layers: only these call it, and it includes none of the layers.
SERVICES = 'platform/services/'
SERVICES_CALLERS = ('app/', 'framework/')
# The PDF library's calling interface, plain C types only, declares the device-context bridge that
# the drawing layer fills in.
DEVICE_CONTEXT_BRIDGE = 'platform/services/quick_pdf/quick_pdf_functions.h'
DEVICE_CONTEXT_BRIDGE_FILLERS = ('platform/win32/gdi/', 'tests/platform/win32/gdi/')

# (what the include names, the files and folders that may include it)
RULES = [
    (re.compile(r'^(cairo|pango)'),
     ('platform/win32/gdi/', 'platform/win32/richedit/', 'platform/host/', 'tools/rc/',
      'platform/services/quick_pdf/', 'tests/platform/services/quick_pdf/', 'platform/services/dyna_pdf/',
      'platform/services/pdf_canvas/', 'tests/platform/services/pdf_canvas/',
      'tests/platform/win32/gdi/', 'tests/platform/win32/richedit/', 'tests/platform/host/',
      'bench/platform/win32/gdi/', 'bench/platform/win32/richedit/')),
    (re.compile(r'^(curl|boost)/'),
     ('platform/services/', 'tests/platform/services/', 'bench/platform/services/')),
    (re.compile(r'^(gtk/|gdk/|X11/)'),
     ('platform/host/gtk/', 'tests/platform/host/gtk/', 'bench/app/shell/')),
    (re.compile(r'^gdk-pixbuf/'),
     ('platform/picture_file/image_decoder.',)),
    (re.compile(r'^platform/host/(gtk|headless)/'),
     ('platform/host/', 'platform/mfc/desktop/', 'tests/', 'bench/')),
    (re.compile(r'^tests/'),
     ('tests/', 'bench/')),
]

# Folders of the system's own code, which sees the layer only through its Win32/MFC surface.
OWN_CODE = ('framework/', 'app/')
LAYER_INTERNAL = re.compile(r'\bplatform::(?!services\b)\w*')


def source_files(root):
    for folder, subfolders, files in os.walk(root):
        relative_folder = os.path.relpath(folder, root)
        # Build trees and hidden folders hold no sources of ours.
        subfolders[:] = [name for name in subfolders
                         if not name.startswith('.')
                         and not (relative_folder == '.' and name == 'build')]
        for name in files:
            if name.endswith(SOURCE_SUFFIXES):
                yield os.path.relpath(os.path.join(folder, name), root).replace(os.sep, '/')


def layer_of(path):
    """The position of the layer a repository path belongs to, or None outside the order."""
    for position, (_, prefixes) in enumerate(LAYERS):
        if path.startswith(prefixes):
            return position
    return None


def order_fault(path, header):
    """Why including `header` from `path` breaks the folder order, or None."""
    if header == DEVICE_CONTEXT_BRIDGE and path.startswith(DEVICE_CONTEXT_BRIDGE_FILLERS):
        return None
    if header.startswith(SERVICES):
        if path.startswith((SERVICES,) + SERVICES_CALLERS) or layer_of(path) is None:
            return None
        return f'includes {header}: only the framework and the program call platform/services'
    if path.startswith(SERVICES):
        if layer_of(header) is not None and not header.startswith('platform/win32/base/'):
            return f'includes {header}: platform/services includes no layer above platform/win32/base'
        return None
    source, target = layer_of(path), layer_of(header)
    if source is None or target is None or target >= source:
        return None
    return f'includes {header}, which lies above {LAYERS[source][0]}'


def folder_and_stem(path):
    folder, name = path.rsplit('/', 1)
    return folder, name.rsplit('.', 1)[0]


def is_window_file(path, sources):
    """Whether a source is a dialog, page or control, or continues one (text_dlg_commands.cpp)."""
    folder, stem = folder_and_stem(path)
    for match in WINDOW_NAME.finditer(stem):
        if match.end() == len(stem) or f'{folder}/{stem[:match.end()]}.h' in sources:
            return True
    return False


def page_fault(path, header, sources):
    """Why including `header` from `path` ties a model to a page of its folder, or None."""
    if not path.startswith(APP) or path.startswith(APP_PAGE_TABLE_FOLDER):
        return None
    folder, _ = folder_and_stem(path)
    if not header.startswith(folder + '/') or not PAGE_HEADER.search(header) or is_window_file(path, sources):
        return None
    return f'includes {header}: a model file includes no dialog or page of its folder'


def code_of(line):
    """The line without its // comment."""
    return line.split('//', 1)[0]


def include_violations(path, lines, sources):
    for number, line in enumerate(lines, 1):
        match = INCLUDE.match(line)
        if not match:
            continue
        header = match.group(1)
        for pattern, allowed in RULES:
            if pattern.match(header) and not path.startswith(allowed):
                yield f'{path}:{number}: includes {header}'
        for fault in (order_fault(path, header), page_fault(path, header, sources)):
            if fault:
                yield f'{path}:{number}: {fault}'


def internal_name_violations(path, lines):
    if not path.startswith(OWN_CODE):
        return
    for number, line in enumerate(lines, 1):
        for match in LAYER_INTERNAL.finditer(code_of(line)):
            name = re.match(r'[\w:]+', line[match.start():]).group(0)
            yield f'{path}:{number}: names {name}; the system\'s own code uses the Win32/MFC surface'


def violations(root):
    paths = sorted(source_files(root))
    sources = set(paths)
    for path in paths:
        if path.startswith(APP) and layer_of(path) is None:
            yield f'{path}: lies in no folder of the order of app/'
        with open(os.path.join(root, path), encoding='utf-8', errors='replace') as source:
            lines = source.readlines()
        yield from include_violations(path, lines, sources)
        yield from internal_name_violations(path, lines)


def main():
    root = sys.argv[1] if len(sys.argv) > 1 else os.getcwd()
    found = list(violations(root))
    for line in found:
        print(line)
    return 1 if found else 0


if __name__ == '__main__':
    sys.exit(main())
