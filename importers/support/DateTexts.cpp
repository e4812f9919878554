/*
 * Turns times into the readers' date texts: a day, month abbreviation, four-digit year and time,
 * in two layouts. The time can come from a broken-down time, from a time_t read as local time,
 * from the clock, from an open file's modification time or from a path's. The file variants clear
 * the date and return false when the file cannot be examined.
 */
#include "importers/support/DateTexts.h"

#include "platform/core/FileIO.h"
#include "platform/core/Numbers.h"

#include <sys/stat.h>
#include <unistd.h>

namespace rg {

namespace {

const char* MonthName(const std::tm& t) {
    static const char* const kMonths[12] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                            "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
    // A month index outside 0 to 11 gives "Jan" rather than reading past the table.
    return kMonths[(t.tm_mon >= 0 && t.tm_mon < 12) ? t.tm_mon : 0];
}

} // namespace

std::string FormatDateText(const std::tm& t) {
    // Two blanks separate date and time here; the written layout uses " - " and blanks within the
    // date instead of dashes.
    return FormatC("%02d-%s-%04d  %02d:%02d:%02d", t.tm_mday, MonthName(t), t.tm_year + 1900, t.tm_hour, t.tm_min,
                   t.tm_sec);
}

std::string FormatWrittenDateText(const std::tm& t) {
    return FormatC("%02d %s %04d - %02d:%02d:%02d", t.tm_mday, MonthName(t), t.tm_year + 1900, t.tm_hour, t.tm_min,
                   t.tm_sec);
}

std::string FormatDateText(std::time_t when) {
    std::tm local{};
    localtime_r(&when, &local);
    return FormatDateText(local);
}

bool CurrentDateText(std::string& date) {
    date = FormatDateText(std::time(nullptr));
    return true;
}

bool FileDateTextFromHandle(std::FILE* file, std::string& date) {
    struct stat st {};
    if (!file || ::fstat(fileno(file), &st) != 0) {
        date.clear();
        return false;
    }
    date = FormatDateText(st.st_mtime);
    return true;
}

bool FileDateText(std::filesystem::path path, std::string& date) {
    date.clear();
    // Opened as the readers open the file, so that the date is the very file's that was read.
    struct stat st {};
    // The descriptor only serves to fill st; it is closed at once and the modification time taken.
    const int fd = OpenFileForReading(path, st);
    if (fd < 0) return false;
    ::close(fd);
    date = FormatDateText(st.st_mtime);
    return true;
}

} // namespace rg
