/*
 * Reads points from an ini file by splitting the value at its commas, with the fallback passed
 * through the same text form.
 */
#include "libs/match_engine/field/fb_ini_points.h"

#include "libs/foundation/tables/QNVIniFile.h"
#include "libs/foundation/text/QNVStringParser.h"

fb_point2 read_ini_point2(const QNVIniFile& ini, const char* section, const char* key, fb_point2 fallback)
{
    // The fallback is written with two decimals and parsed back, so for an absent key a fallback
    // of 7.324 comes back as 7.32.
    const QNVString text =
        ini.ReadString(section, key, QNVString::Format("%5.2f,%5.2f", fallback.x, fallback.y));
    QNVStringParser parser(text, ',');
    fb_point2 point = {parser.FieldAsFloat(0), parser.FieldAsFloat(1)};
    return point;
}

NiPoint3 read_ini_point3(const QNVIniFile& ini, const char* section, const char* key,
                         const NiPoint3& fallback)
{
    const QNVString text = ini.ReadString(
        section, key, QNVString::Format("%5.2f,%5.2f,%5.2f", fallback.x, fallback.y, fallback.z));
    QNVStringParser parser(text, ',');
    return NiPoint3(parser.FieldAsFloat(0), parser.FieldAsFloat(1), parser.FieldAsFloat(2));
}

int ini_value_field_count(const QNVIniFile& ini, const char* section, const char* key)
{
    // The count lets a caller tell "3,4" (2) from "3,4,5" (3) before choosing a reader.
    if (!ini.KeyExists(section, key))
        return 0;
    return QNVStringParser::CountFieldsOf(ini.ReadString(section, key, ""), ',');
}
