/*
 * Appends formatted pieces to the shared failure log, opening and closing the file on each call,
 * and supplies the report date.
 */
#include "libs/update/UpdateErrorLog.h"

#include <cstdarg>
#include <cstdio>
#include <ctime>

void LogUpdateError(const char* aFormat, ...)
{
    FILE* file = std::fopen("update_errors.txt", "at");
    if (!file)
        return;
    char text[1024];
    va_list args;
    va_start(args, aFormat);
    int length = std::vsnprintf(text, sizeof(text), aFormat, args);
    va_end(args);
    if (length > 0)
        std::fputs(text, file);
    std::fclose(file);
}

QNVString UpdateReportDate()
{
    std::time_t now = std::time(nullptr);
    std::tm* local = std::localtime(&now);
    if (!local)
        return QNVString("00-00-0000");
    // tm_mon counts from 0 and tm_year from 1900, so 4 and 125 become "05" and "2025".
    return QNVString::Format("%02d-%02d-%04d", local->tm_mday, local->tm_mon + 1, local->tm_year + 1900);
}
