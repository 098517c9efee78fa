/*
 * Trims the line, then copies it character by character, turning '[' into the opening bold and
 * font tags and ']' into the closing ones; a null line gives just a line break.
 */
#include "game/shell/creditline.h"

#include <cstring>

str CreditLine(const char* line, str colour, int size) {
    str out;
    if (line) {
        size_t begin = 0, end = strlen(line);
        while (end > begin && (line[end - 1] == ' ' || line[end - 1] == '\t')) --end;
        while (begin < end && (line[begin] == ' ' || line[begin] == '\t')) ++begin;
        for (size_t i = begin; i < end; ++i) {
            if (line[i] == '[') out += str::getFormatted("<b><font color='%s'  size = '%d'>", colour.c_str(), size);
            else if (line[i] == ']') out += "</font></b>";
            else out += line[i];
        }
    }
    out += "\n";
    return out;
}
