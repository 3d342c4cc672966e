#!/usr/bin/env python3
"""The layering check on small trees: each case writes its files and expects the faults reported."""
import os
import sys
import tempfile
import unittest

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import check_includes  # noqa: E402


def tree_faults(files):
    """The faults reported on a tree of the given files (path: text)."""
    with tempfile.TemporaryDirectory() as root:
        for path, text in files.items():
            os.makedirs(os.path.join(root, os.path.dirname(path)), exist_ok=True)
            with open(os.path.join(root, path), 'w', encoding='utf-8') as source:
                source.write(text)
        return list(check_includes.violations(root))


def faults(path, text):
    return tree_faults({path: text})


class CheckIncludesTest(unittest.TestCase):
    def test_reports_each_fault_with_file_and_line(self):
        cases = [
            # (name, file, text, expected report or None)
            ('down the order', 'platform/win32/user/a.cpp', '#include "platform/win32/gdi/gdi.h"\n', None),
            ('up the order', 'platform/win32/gdi/a.cpp', '\n#include "platform/win32/user/window.h"\n',
             'platform/win32/gdi/a.cpp:2: includes platform/win32/user/window.h, which lies above platform/win32/gdi'),
            ('framework up', 'framework/base/a.h', '#include "framework/ui/b.h"\n',
             'framework/base/a.h:1: includes framework/ui/b.h, which lies above framework/base'),
            ('the window layer on the host', 'platform/win32/user/a.cpp', '#include "platform/host/host.h"\n', None),
            ('the host on the window layer', 'platform/host/a.cpp', '#include "platform/win32/user/window.h"\n',
             'platform/host/a.cpp:1: includes platform/win32/user/window.h, which lies above platform/host'),
            ('services on the base layer', 'platform/services/a.cpp', '#include "platform/win32/base/files.h"\n', None),
            ('services on the window layer', 'platform/services/a.cpp', '#include "platform/win32/user/window.h"\n',
             'platform/services/a.cpp:1: includes platform/win32/user/window.h: platform/services includes no layer '
             'above platform/win32/base'),
            ('the framework on services', 'framework/base/a.cpp', '#include "platform/services/zip.h"\n', None),
            ('the layer on services', 'platform/mfc/a.cpp', '#include "platform/services/zip.h"\n',
             'platform/mfc/a.cpp:1: includes platform/services/zip.h: only the framework and the program call '
             'platform/services'),
            ('gdi on the PDF calling interface', 'platform/win32/gdi/a.cpp',
             '#include "platform/services/quick_pdf/quick_pdf_functions.h"\n', None),
            ('the window layer on the PDF calling interface', 'platform/win32/user/a.cpp',
             '#include "platform/services/quick_pdf/quick_pdf_functions.h"\n',
             'platform/win32/user/a.cpp:1: includes platform/services/quick_pdf/quick_pdf_functions.h: only the '
             'framework and the program call platform/services'),
            ('Cairo in the PDF library', 'platform/services/quick_pdf/a.cpp', '#include <cairo-pdf.h>\n', None),
            ('Cairo in other services', 'platform/services/a.cpp', '#include <cairo.h>\n',
             'platform/services/a.cpp:1: includes cairo.h'),
            ('libcurl in services', 'platform/services/a.cpp', '#include <curl/curl.h>\n', None),
            ('Boost in the services tests', 'tests/platform/services/a_test.cpp', '#include <boost/beast.hpp>\n', None),
            ('libcurl in the framework', 'framework/online/a.cpp', '#include <curl/curl.h>\n',
             'framework/online/a.cpp:1: includes curl/curl.h'),
            ('Boost in the framework tests', 'tests/framework/online/a_test.cpp', '#include <boost/asio.hpp>\n',
             'tests/framework/online/a_test.cpp:1: includes boost/asio.hpp'),
            ('a concrete host in the window layer', 'platform/win32/user/a.cpp',
             '#include "platform/host/headless/headless_host.h"\n',
             'platform/win32/user/a.cpp:1: includes platform/host/headless/headless_host.h'),
            ('test code in the product', 'platform/mfc/a.cpp', '#include "tests/support/temp_dir.h"\n',
             'platform/mfc/a.cpp:1: includes tests/support/temp_dir.h'),
            ('gdk-pixbuf in the image decoder', 'platform/picture_file/image_decoder.cpp',
             '#include <gdk-pixbuf/gdk-pixbuf.h>\n', None),
            ('gdk-pixbuf in the rich edit', 'platform/win32/richedit/picture_decoder.cpp',
             '#include <gdk-pixbuf/gdk-pixbuf.h>\n',
             'platform/win32/richedit/picture_decoder.cpp:1: includes gdk-pixbuf/gdk-pixbuf.h'),
            ('gdk-pixbuf elsewhere', 'platform/win32/richedit/rtf_reader.cpp', '#include <gdk-pixbuf/gdk-pixbuf.h>\n',
             'platform/win32/richedit/rtf_reader.cpp:1: includes gdk-pixbuf/gdk-pixbuf.h'),
            ('a layer internal in the framework', 'framework/ui/a.cpp', 'int n = platform::user::count();\n',
             "framework/ui/a.cpp:1: names platform::user::count; the system's own code uses the Win32/MFC surface"),
            ('services in the framework', 'framework/base/a.cpp', 'auto d = platform::services::sha256_hex(s);\n', None),
            ('a layer internal in a comment', 'app/shell/a.cpp', '// not platform::host::install_host\n', None),
            ('a layer internal in the layer', 'platform/mfc/a.cpp', 'platform::base::wall_time_ms();\n', None),
        ]
        for name, path, text, expected in cases:
            with self.subTest(name):
                self.assertEqual(faults(path, text), [expected] if expected else [])

    def test_the_program_folders_point_down_and_models_know_no_page_of_their_folder(self):
        def include(header):
            return f'// A first line.\n#include "{header}"\n'

        cases = [
            # (name, files, expected reports)
            ('a page on the folders below', {'app/output/preview_dlg.cpp': include('app/documents/paper_link.h')}, []),
            ('a page that includes the shell', {'app/contacts/liste_dlg.cpp': include('app/shell/main_frame.h')},
             ['app/contacts/liste_dlg.cpp:2: includes app/shell/main_frame.h, which lies above app/contacts']),
            ('a folder out of order', {'app/settings/stammdaten.cpp': include('app/contacts/sibling_folders.h')},
             ['app/settings/stammdaten.cpp:2: includes app/contacts/sibling_folders.h, which lies above '
              'app/settings']),
            ('a folder that does not exist yet', {'app/output/a.cpp': include('app/options/options_dlg.h')},
             ['app/output/a.cpp:2: includes app/options/options_dlg.h, which lies above app/output']),
            ('the program on the framework', {'app/settings/a.cpp': include('framework/base/var_base.h')}, []),
            ('the framework on the program', {'framework/online/a.cpp': include('app/settings/stammdaten.h')},
             ['framework/online/a.cpp:2: includes app/settings/stammdaten.h, which lies above framework/online']),
            ('a source outside the folders', {'app/misc/a.cpp': include('app/shell/main_frame.h')},
             ["app/misc/a.cpp: lies in no folder of the order of app/"]),
            ('a model file on a page of its folder',
             {'app/documents/text_document.cpp': include('app/documents/text_dlg.h')},
             ['app/documents/text_document.cpp:2: includes app/documents/text_dlg.h: a model file includes no '
              'dialog or page of its folder']),
            ('a model file on the page base', {'app/pages/page_ids.h': include('app/pages/main_child_dlg2.h')},
             ['app/pages/page_ids.h:2: includes app/pages/main_child_dlg2.h: a model file includes no dialog or '
              'page of its folder']),
            ('a model file on a page of a folder below', {'app/output/a.cpp': include('app/contacts/liste_dlg.h')},
             []),
            ('a page on a dialog of its folder',
             {'app/documents/text_dlg.cpp': include('app/documents/absatz_dlg.h')}, []),
            ('a control on a dialog of its folder',
             {'app/documents/my_rich_edit_ctrl.cpp': include('app/documents/absatz_dlg.h')}, []),
            ('a file that continues a page',
             {'app/documents/text_dlg.h': '',
              'app/documents/text_dlg_commands.cpp': include('app/documents/text_suchen_dlg.h')},
             []),
            ('a model file named like a page it does not continue',
             {'app/documents/editor_page_setup.cpp': include('app/documents/absatz_dlg.h')},
             ['app/documents/editor_page_setup.cpp:2: includes app/documents/absatz_dlg.h: a model file includes '
              'no dialog or page of its folder']),
            ('a model file on a header named like a page',
             {'app/documents/a.cpp': include('app/documents/fit_page_rect.h')}, []),
            ('the shell, which names every page',
             {'app/shell/page_table.cpp': include('app/shell/placeholder_page.h')}, []),
        ]
        for name, files, expected in cases:
            with self.subTest(name):
                self.assertEqual(tree_faults(files), expected)


if __name__ == '__main__':
    unittest.main()
