// c_fb_tactic: one formation, two position tables (table 1 while the side holds the ball,
// table 0 otherwise) of a point per sector, player and variant (the side's play direction).
#pragma once

#include "libs/match_engine/formation/fb_formation_file.h"
#include "libs/match_engine/objects/CAppRC.h"

#include "libs/foundation/text/QNVString.h"

struct fb_data_source;

class c_fb_tactic : public CAppRC
{
public:
    static const int TABLE_COUNT = 2;

    c_fb_tactic(const QNVString& formation_name, int index);

    // Reads one formation file (a name under the data folder) into table 0 or 1.
    int load_table(const fb_data_source& source, const QNVString& file_name, int table);
    // Maps the file coordinates of both tables onto the pitch.
    void fit_to_field(float width, float negative_length, float min_x, float max_y);

    // The point of (table, sector, player, variant); false outside the tables.
    bool get_point(int table, int sector, int player, int variant, fb_formation_point& point) const;

    const QNVString& get_formation_name() const { return m_formation_name; }
    int get_index() const { return m_index; }

private:
    QNVString m_formation_name;
    int m_index;
    fb_formation_point m_tables[TABLE_COUNT][FB_TABLE_POINTS];
};
