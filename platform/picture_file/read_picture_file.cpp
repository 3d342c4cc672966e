/*
 * Reads a whole picture file into memory after checking, on the opened descriptor itself, that it
 * is a regular file within the size limit.
 */
#include "platform/picture_file/read_picture_file.h"

#include <fcntl.h>
#include <unistd.h>

namespace platform::picture_file {

bool read_picture_file(const std::string& path, struct stat& status, std::string& bytes)
{
    const int fd = open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        return false;
    // fstat on the descriptor checks the file actually opened, not whatever the path names
    // afterwards.
    bool ok = fstat(fd, &status) == 0 && S_ISREG(status.st_mode) && status.st_size <= k_max_file_bytes;
    if (ok) {
        bytes.resize(static_cast<std::size_t>(status.st_size));
        std::size_t done = 0;
        while (ok && done < bytes.size()) {
            const ssize_t got = read(fd, bytes.data() + done, bytes.size() - done);
            // Short reads continue the loop; a read of 0 or an error, such as a file that shrank,
            // fails the whole read.
            ok = got > 0;
            if (ok)
                done += static_cast<std::size_t>(got);
        }
    }
    close(fd);
    return ok;
}

} // namespace platform::picture_file
