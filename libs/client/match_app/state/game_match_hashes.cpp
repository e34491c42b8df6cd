/*
 * Logs one hash for each checkpoint the watch returns after a frame, computed at the checkpoint's
 * own time, not the frame's.
 */
#include "libs/client/match_app/state/game_match_hashes.h"

#include "libs/foundation/log/c_xni_log.h"
#include "libs/match_engine/sim/fb_match_state_hash.h"

#include <cstdint>

void game_match_hashes::frame(c_fb_match& match, float t)
{
    // m_last starts at -1, so a first frame at 0 clears nothing; an equal time does not either.
    if (t < m_last)
        m_watch.clear();
    m_last = t;
    for (const fb_checkpoint& c : m_watch.after_frame(match, t))
    {
        const uint64_t hash = fb_match_parts_hash(fb_match_state_parts(match, c.time));
        // Two halves: the Windows runtime's printf may not know the 64-bit length modifier.
        xni_debug_msg("match hash at %.3f: %08x%08x (%s)\n", static_cast<double>(c.time),
                      static_cast<unsigned>(hash >> 32), static_cast<unsigned>(hash & 0xffffffffu), c.name.c_str());
    }
}
