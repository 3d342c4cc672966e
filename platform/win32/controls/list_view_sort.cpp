/*
 * Merges sorted runs of width 1, 2, 4 and so on, each pass reading one vector and writing the
 * other, so the two pointers trade places after every pass. The sorted result ends in whichever
 * vector was written last, and it is moved into values only when that is the scratch buffer.
 */
#include "platform/win32/controls/list_view_sort.h"

#include <algorithm>

namespace platform::controls {

void tolerant_sort(std::vector<int>& values, const std::function<int(int, int)>& compare)
{
    const size_t count = values.size();
    std::vector<int> buffer(count);
    std::vector<int>* from = &values;
    std::vector<int>* to = &buffer;
    // Zero or one element skips every pass and leaves values untouched.
    for (size_t width = 1; width < count; width *= 2) {
        for (size_t left = 0; left < count; left += 2 * width) {
            const size_t middle = std::min(left + width, count);
            const size_t right_end = std::min(left + 2 * width, count);
            size_t i = left;
            size_t j = middle;
            size_t out = left;
            while (i < middle && j < right_end) {
                if (compare((*from)[i], (*from)[j]) > 0)
                    (*to)[out++] = (*from)[j++];
                else
                    (*to)[out++] = (*from)[i++];
            }
            while (i < middle)
                (*to)[out++] = (*from)[i++];
            while (j < right_end)
                (*to)[out++] = (*from)[j++];
        }
        std::swap(from, to);
    }
    if (from != &values)
        values = std::move(*from);
}

} // namespace platform::controls
