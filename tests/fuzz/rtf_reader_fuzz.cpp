// RTF from anywhere (bodies, backups, any program's clipboard): the reader must survive any bytes,
// and what it reads must write a text that reads back to the same document and writes the same
// bytes again. Pictures in the forms our own code decodes are decoded too.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "platform/win32/richedit/picture_decoder.h"
#include "platform/win32/richedit/rtf_reader.h"
#include "platform/win32/richedit/rtf_writer.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    using namespace platform::richedit;
    const std::string_view input(reinterpret_cast<const char*>(data), size);
    const CharacterFormat default_format;
    const DocumentContent content = read_rtf(input, default_format);
    const std::string written = write_rtf(content, default_format);
    const DocumentContent again = read_rtf(written, default_format);
    if (!again.same_content(content) || write_rtf(again, default_format) != written)
        std::abort();
    for (const Paragraph& paragraph : content.paragraphs) {
        for (const Run& run : paragraph.runs) {
            const PictureForm form = run.object ? run.object->picture.form : PictureForm::Png;
            if (form != PictureForm::Png && form != PictureForm::Jpeg)
                decode_picture(run.object->picture);
        }
    }
    return 0;
}
